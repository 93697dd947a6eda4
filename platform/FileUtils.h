// File routines: existence, folder searches, and the parts of a path ("/" and "\" both separate folders).
#pragma once

#include <memory>
#include <string>

namespace vorn {

// Attribute of a folder entry found by FindFirst/FindNext.
constexpr int faDirectory = 0x10;
// Every attribute: hidden and system entries are found too.
constexpr int faAnyFile = 0x3F;

struct FindState;

// One entry of a folder search.
struct TSearchRec {
    std::string Name;                 // entry name without folder
    int Attr = 0;                     // faDirectory for a folder, else 0
    std::shared_ptr<FindState> Find;  // the running search; FindClose releases it
};

// True when fileName names an existing entry that is not a folder.
bool FileExists(const std::string& fileName);
// Starts a search of the folder of pattern for names matching its last part ("*" and "?", case-blind); 0 when one was found.
int FindFirst(const std::string& pattern, int attr, TSearchRec& rec);
// The next match of the search into rec; 0 when one was found, nonzero at the end.
int FindNext(TSearchRec& rec);
// Ends the search.
void FindClose(TSearchRec& rec);

// The folder of a path with its trailing separator ("" when there is none).
std::string ExtractFilePath(const std::string& path);
// The folder of a path without its trailing separator.
std::string ExtractFileDir(const std::string& path);
// The part after the last separator.
std::string ExtractFileName(const std::string& path);
// From the last "." of the name on, dot included; "" when the name has no dot.
std::string ExtractFileExt(const std::string& path);

} // namespace vorn

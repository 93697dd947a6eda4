/*
 * Path helpers split names at the last "/" or "\", and a folder search lists the whole folder once
 * in FindFirst. FindFirst keeps the matching names in a FindState that the record shares.
 * FindFirst and FindNext then hand these out one at a time through takeNext, and FindClose drops
 * the list. Names are matched as a glob after the mask and each entry name are lower-cased.
 */
#include "platform/FileUtils.h"

#include "platform/SysUtils.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace vorn {

// The matches gathered by FindFirst, and the index of the next one that takeNext hands out.
struct FindState {
    std::vector<TSearchRec> matches;
    std::size_t next = 0;
};

namespace {

std::size_t lastSeparator(const std::string& path)
{
    return path.find_last_of("/\\");
}

// Glob match of '*' and '?' over lower-cased names.
bool matches(std::string_view pattern, std::string_view name)
{
    // star is the position of the last '*' seen, and mark is the name position that star currently
    // covers up to; on a mismatch the '*' swallows one more character and matching resumes. For
    // "*.txt" against "a.txt", 'a' fails against '.', so the star takes 'a' and the rest matches.
    std::size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    // Trailing stars match an empty rest, so "a*" matches "a".
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

int takeNext(TSearchRec& rec)
{
    // 1 means no search is running or the list is used up; callers treat any nonzero result as the
    // end.
    if (!rec.Find || rec.Find->next >= rec.Find->matches.size())
        return 1;
    // Only Name and Attr are copied, so rec.Find keeps pointing at the running search.
    const TSearchRec& found = rec.Find->matches[rec.Find->next++];
    rec.Name = found.Name;
    rec.Attr = found.Attr;
    return 0;
}

} // namespace

bool FileExists(const std::string& fileName)
{
    std::error_code ec;
    const auto status = std::filesystem::status(fileName, ec);
    return !ec && std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

int FindFirst(const std::string& pattern, int attr, TSearchRec& rec)
{
    rec.Find = std::make_shared<FindState>();
    std::string folder = ExtractFilePath(pattern);
    const std::string mask = LowerCase(ExtractFileName(pattern));
    std::error_code ec;
    // A pattern without a folder searches the current folder. A folder that cannot be opened sets
    // ec, so the loop adds nothing and FindFirst returns 1.
    std::filesystem::directory_iterator it(folder.empty() ? "." : folder, ec);
    // increment with an error code stops the listing on a read error instead of throwing.
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!matches(mask, LowerCase(name)))
            continue;
        std::error_code typeError;
        // If the entry type cannot be read, is_directory gives false and the entry counts as a
        // file.
        const bool isFolder = it->is_directory(typeError);
        // Folders are kept only when attr has faDirectory; no other attr bit is tested, so files
        // are always kept.
        if (isFolder && !(attr & faDirectory))
            continue;
        rec.Find->matches.push_back({name, isFolder ? faDirectory : 0, nullptr});
    }
    return takeNext(rec);
}

int FindNext(TSearchRec& rec)
{
    return takeNext(rec);
}

void FindClose(TSearchRec& rec)
{
    rec.Find.reset();
}

std::string ExtractFilePath(const std::string& path)
{
    const std::size_t sep = lastSeparator(path);
    // The separator is kept: "a/b.txt" gives "a/".
    return sep == std::string::npos ? std::string() : path.substr(0, sep + 1);
}

std::string ExtractFileDir(const std::string& path)
{
    // "a/b" gives "a", and "/etc" (separator at 0) gives "/".
    const std::size_t sep = lastSeparator(path);
    if (sep == std::string::npos)
        return std::string();
    // The root folder keeps its separator.
    return path.substr(0, sep == 0 ? 1 : sep);
}

std::string ExtractFileName(const std::string& path)
{
    const std::size_t sep = lastSeparator(path);
    return sep == std::string::npos ? path : path.substr(sep + 1);
}

std::string ExtractFileExt(const std::string& path)
{
    const std::size_t dot = path.find_last_of('.');
    const std::size_t sep = lastSeparator(path);
    // A dot before the last separator belongs to a folder name: "a.b/c" has its dot at 1 and its
    // separator at 3, so the result is "".
    if (dot == std::string::npos || (sep != std::string::npos && dot < sep))
        return std::string();
    return path.substr(dot);
}

} // namespace vorn

// Reader and writer of the text form: a text file to a configuration tree and back.
#pragma once

#include "engine/Unparser.h"
#include "engine/unkParser.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

class unArray;
class unItem;
class unBuff;
class unClass;
class unEnums;
class unRecord;

class cppParser : public unkParser {
public:
    unToken Token;                 // the token consumed last
    std::int32_t ErrorLine = 0;    // 0: no error; else the line of the last error, counted from 1
    std::string WarningLog;        // "Line %d: %s\r\n" lines
    std::string ErrorLog;          // "Line %d(): %s\r\n" lines

    cppParser();
    ~cppParser() override;

    // Writes banner, enum block and the root's children; 1 for a complete file, 0 otherwise
    // (the old file then stays as it was).
    std::int32_t Save(std::string_view fileName, unClass* root, unEnums* enums) override;
    // Closes the file; logs, ErrorLine and ClassCount stay.
    void Reset() override;

    // Reads text as items of a class body and appends them to target; errors go to the logs,
    // which are not emptied, and nothing read before an error is rolled back. Nesting counts from
    // levelsAbove, the containers above target where the items will stand (-1: target's own).
    unClass* ParseText(const char* text, std::int32_t length, unClass* target, std::int32_t levelsAbove = -1);
    // One new, unnamed entry, detached and the caller's: an integer or float for a lone number token, else a
    // string holding the text unchanged. Never fails.
    std::unique_ptr<unRecord> MakeSimpleRecord(const char* text, std::int32_t length);
    // The same entry made as target's newest child; target, which must be given, owns it.
    unRecord* MakeSimpleRecord(const char* text, std::int32_t length, unClass* target);

    // The recursive-descent steps; each leaves Token on the last token of what it read.
    void ParseClassBody(unClass* cls, unBuff* text);
    void ParseClass(unClass* parent, unBuff* text);
    void ParseRecord(unClass* cls, unBuff* text);
    void ParseArray(unArray* arr, unBuff* text);
    // Whether Token spells "class" in any letter case.
    bool IsClassKeyword(const unBuff* text) const;
    void AddError(std::string_view message);
    void AddWarning(std::string_view message);

protected:
    // A new root named after the file without its folder, also after an error (see ErrorLine);
    // none when the file is missing or cannot be read. Enum blocks of the root's body go to Enums.
    unClass* Load(std::string_view fileName) override;
    // The error log after an error, and the warning log.
    void describeLoad(LoadResult& result) const override;

private:
    void next(const unBuff* text);
    // Reads text into top, the body that may end with the text or with a last "}".
    void ParseBody(unClass* top, unBuff* text);
    void endTopBody(const unClass* cls, const unToken& brace, unBuff* text);
    void wrongClassEnd(const unClass* cls, const unBuff* text);
    void unexpectedEndInArray(const unArray* arr);
    std::int32_t lastTokenLine() const;
    void parseEnumBlock(unBuff* text);
    // One more open body or array below container; false with an error past the limit, naming the class
    // className of container, or container itself for an array.
    [[nodiscard]] bool enterLevel(const unRecord* container, std::string_view className);
    void reportClassProgress(const unBuff* text) const;
    std::unique_ptr<unRecord> makeSimpleRecord(const char* text, std::int32_t length, unClass* parent);

    void WriteEnums(const unEnums* enums);
    void WriteChildren(const unClass* cls, std::int32_t depth);
    // Writes the class's header; true when its body follows.
    [[nodiscard]] bool WriteClass(const unClass* cls, std::int32_t depth);
    void WriteArray(const unArray* arr, std::int32_t depth);
    void WriteInlineArray(const unArray* arr);
    void WriteValue(const unRecord* rec, std::int32_t depth);
    void WriteElement(const unItem& item);
    void putValueText(const unRecord* rec);
    void putString(std::string_view value);
    void putIndent(std::int32_t depth);
    void put(std::string_view bytes);
    void flushOut();

    const unClass* m_enumRoot = nullptr;  // the body in which enum blocks are read, during a load
    bool m_enumsMade = false;
    const unClass* m_top = nullptr;       // the body the read started in
    const unBuff* m_text = nullptr;       // the text being read
    std::int32_t m_depth = 0;             // open class bodies and arrays above the one being read
    std::string m_out;                    // pending output of a save
    bool m_writeFailed = false;
    std::vector<std::string_view> m_enumNames;  // sorted names that make a string value bare
};

} // namespace vorn

// The reader half of the text form: file loading, class bodies, entries, arrays and the logs.
#include "engine/Uncpppars.h"

#include "engine/LoadResult.h"
#include "engine/UncppparsScan.h"
#include "engine/Unfile.h"
#include "engine/unBuff.h"
#include "engine/unEnums.h"
#include "engine/unRecord.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace vorn {

namespace {

void appendLogLine(std::string& log, std::int32_t line, std::string_view tail, std::string_view message)
{
    // The message is inserted as by "%s": it ends at a zero byte.
    message = message.substr(0, message.find('\0'));
    char number[16];
    const auto res = std::to_chars(number, number + sizeof number, line);
    log += "Line ";
    log.append(number, res.ptr);
    log += tail;
    log += message;
    log += "\r\n";
}

const unClass* owningClass(const unRecord* node)
{
    while (node && node->Type != rtClass)
        node = node->Parent;
    return static_cast<const unClass*>(node);
}

} // namespace

cppParser::cppParser() = default;

cppParser::~cppParser()
{
    cppParser::Reset();
}

void cppParser::Reset()
{
    File->Discard(); // a save cut short publishes nothing
}

void cppParser::AddError(std::string_view message)
{
    // An error at the end of the text belongs to the text's last line that holds a token, so it counts.
    const std::int32_t line = Token.IsEnd() ? lastTokenLine() : Token.Line;
    appendLogLine(ErrorLog, line, "(): ", message);
    ErrorLine = line + 1;
}

std::int32_t cppParser::lastTokenLine() const
{
    if (!m_text)
        return 0;
    unToken probe;
    std::int32_t line = 0;
    for (NextToken(m_text->Data, m_text->Size, probe); !probe.IsEnd(); NextToken(m_text->Data, m_text->Size, probe))
        line = probe.Line;
    return line;
}

void cppParser::AddWarning(std::string_view message)
{
    appendLogLine(WarningLog, Token.Line, ": ", message);
}

void cppParser::next(const unBuff* text)
{
    NextToken(text->Data, text->Size, Token);
}

bool cppParser::IsClassKeyword(const unBuff* text) const
{
    if (Token.Length != 5 || Token.Start < 0 || Token.Start > text->Size - 5)
        return false;
    static constexpr char kKeyword[] = "class";
    for (int i = 0; i < 5; ++i) {
        char c = text->Data[Token.Start + i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != kKeyword[i])
            return false;
    }
    return true;
}

unClass* cppParser::Load(std::string_view fileName)
{
    ErrorLog.clear();
    WarningLog.clear();
    ErrorLine = 0;
    // A list from an earlier load or handed to a save belongs to someone else.
    Enums = nullptr;
    Outcome = LoadStatus::Failed;
    // A file error is reported on line 0 even when this parser was used before.
    Token.Clear();
    if (OnProgress)
        OnProgress(0);
    if (!unFile::Exists(fileName)) {
        AddError("File not exist");
        return nullptr;
    }
    auto root = std::make_unique<unClass>(nullptr);
    root->Name = BaseName(fileName);
    if (!File->Open(fileName, unFile::kRead)) {
        AddError("Can`t open file");
        return nullptr;
    }

    // One read of the whole file; the byte-order mark is skipped by viewing past it.
    unBuff whole;
    const std::int64_t size = File->Size();
    bool ok = size >= 0 && size <= std::numeric_limits<std::int32_t>::max();
    char* bytes = ok ? whole.Allocate(static_cast<std::int32_t>(size)) : nullptr;
    ok = bytes && File->Read(bytes, static_cast<std::uint32_t>(size)) == size;
    File->Close();
    if (!ok) {
        AddError("Can`t open file");
        return nullptr;
    }
    const bool bom = size >= 3 && static_cast<unsigned char>(bytes[0]) == 0xEF &&
                     static_cast<unsigned char>(bytes[1]) == 0xBB && static_cast<unsigned char>(bytes[2]) == 0xBF;
    const std::int32_t skip = bom ? 3 : 0;
    unBuff text;
    text.Attach(bytes + skip, static_cast<std::int32_t>(size) - skip);

    Token.Clear();
    // A zero byte would cut a name or value short without a word, so such a text is not read at all.
    const void* zero = text.Size > 0 ? std::memchr(text.Data, 0, static_cast<std::size_t>(text.Size)) : nullptr;
    if (zero) {
        const auto* first = static_cast<const char*>(zero);
        Token.Line = static_cast<std::int32_t>(std::count(text.Data, first, '\n'));
        AddError("Zero byte in text " + RecordPath(root.get(), {}));
    } else {
        m_enumRoot = root.get();
        m_enumsMade = false;
        m_depth = 0;
        // Real files make at least one and a half bytes of tree per byte of text.
        const ExpectedNodeBytes expected(static_cast<std::size_t>(text.Size) / 2 * 3);
        ParseBody(root.get(), &text);
        m_enumRoot = nullptr;
    }
    if (OnProgress)
        OnProgress(0);
    Outcome = ErrorLine == 0 ? LoadStatus::Complete : LoadStatus::Failed;
    return root.release();
}

void cppParser::ParseBody(unClass* top, unBuff* text)
{
    const unClass* const outerTop = m_top;
    const unBuff* const outerText = m_text;
    m_top = top;
    m_text = text;
    ParseClassBody(top, text);
    m_top = outerTop;
    m_text = outerText;
}

void cppParser::ParseClassBody(unClass* cls, unBuff* text)
{
    next(text);
    while (Token.Line > -1 && ErrorLine == 0) {
        if (Token.Kind == tkIdent) {
            if (IsClassKeyword(text)) {
                ParseClass(cls, text);
                if (ErrorLine != 0)
                    return;
            } else if (cls == m_enumRoot && isEnumStart(Token, text->Data, text->Size)) {
                next(text);
                parseEnumBlock(text);
            } else {
                ParseRecord(cls, text);
            }
        } else if (Token.Kind == tkRBrace) {
            const unToken brace = Token;
            next(text);
            if (cls == m_top) {
                endTopBody(cls, brace, text);
                return;
            }
            if (Token.Kind == tkSemicolon)
                return;
            AddWarning(RecordPath(cls, {}) + " After '}' missing ';'");
            // The token after the "}" belongs to the enclosing body.
            Token = brace;
            return;
        } else {
            wrongClassEnd(cls, text);
            return;
        }
        next(text);
    }
    // Only the body the read started in may end with the text.
    if (ErrorLine == 0 && cls != m_top)
        AddError("Unexpected end of text " + RecordPath(cls, {}));
}

void cppParser::endTopBody(const unClass* cls, const unToken& brace, unBuff* text)
{
    const bool semicolon = Token.Kind == tkSemicolon;
    if (semicolon)
        next(text);
    if (!Token.IsEnd()) {
        // Nothing after this "}" would be read, so it may not pass as the end.
        Token = brace;
        wrongClassEnd(cls, text);
        return;
    }
    if (!semicolon)
        AddWarning(RecordPath(cls, {}) + " After '}' missing ';'");
    Token = brace;
}

void cppParser::wrongClassEnd(const unClass* cls, const unBuff* text)
{
    std::string message = "Wrong 'Class end' " + RecordPath(cls, {});
    message += ' ';
    if (cls->Head)
        message += cls->Head->Name;
    message += ' ';
    message += TokenText(Token, text->Data);
    AddError(message);
}

void cppParser::reportClassProgress(const unBuff* text) const
{
    if (!OnProgress || text->Size <= 0)
        return;
    const double percent = static_cast<double>(Token.Start) / static_cast<double>(text->Size) * 100.0;
    OnProgress(static_cast<std::int32_t>(std::trunc(percent)));
}

bool cppParser::enterLevel(const unRecord* container, std::string_view className)
{
    if (m_depth >= kMaxNesting) {
        // A class is named by its own path, an array by its container's.
        std::string path = RecordPath(container, className);
        if (!className.empty())
            path += '/';
        AddError("Too deep nesting " + path);
        return false;
    }
    ++m_depth;
    return true;
}

void cppParser::ParseClass(unClass* parent, unBuff* text)
{
    next(text);
    ++ClassCount;
    reportClassProgress(text);
    if (Token.Kind != tkIdent) {
        AddError("Wrong child-class declaration inside " + RecordPath(parent, {}));
        return;
    }
    const std::string_view name = TokenTextView(Token, text->Data);
    std::string_view inherits;
    next(text);
    if (Token.Kind == tkColon) {
        next(text);
        // At the end of the text there is no parent name, only the end token.
        if (!Token.IsEnd())
            inherits = TokenTextView(Token, text->Data);
        next(text);
    }
    // A body past the nesting limit would not read back, so its class is not made.
    if (Token.Kind == tkLBrace && !enterLevel(parent, name))
        return;
    auto owned = std::make_unique<unClass>(nullptr);
    unClass* cls = owned.get();
    const OpenContainer open(parent, owned.release());
    cls->Name = name;
    if (!inherits.empty())
        cls->Inherits = inherits;
    if (Token.Kind == tkSemicolon) {
        cls->IsVirtual = true;
        return;
    }
    if (Token.Kind == tkLBrace) {
        ParseClassBody(cls, text);
        --m_depth;
        return;
    }
    AddError("Wrong declaration " + RecordPath(cls, {}));
}

void cppParser::ParseRecord(unClass* cls, unBuff* text)
{
    const char* data = text->Data;
    const std::string_view name = TokenTextView(Token, data);
    next(text);

    if (Token.Kind == tkBrackets) {
        // An array entry whose "=" or "{" is missing stays, empty; one past the nesting limit is not made.
        const auto makeArray = [&] {
            auto arr = std::make_unique<unArray>(nullptr);
            arr->Name = name;
            return arr;
        };
        next(text);
        if (Token.Kind != tkAssign) {
            AdoptFinished(cls, makeArray().release());
            AddError(RecordPath(cls, name) + "[] missing '='");
            return;
        }
        next(text);
        if (Token.Kind != tkLBrace) {
            AdoptFinished(cls, makeArray().release());
            AddError(RecordPath(cls, name) + "[]= missing '{'");
            return;
        }
        if (!enterLevel(cls, {}))
            return;
        auto owned = makeArray();
        unArray* arr = owned.get();
        const OpenContainer open(cls, owned.release());
        next(text);
        ParseArray(arr, text);
        arr->FitStorage();
        --m_depth;
        return;
    }

    if (Token.Kind != tkAssign) {
        AddError(RecordPath(cls, {}) + " hmmm...");
        return;
    }

    next(text);
    const unToken first = Token;
    if (first.IsEnd()) {
        AddError("Unexpected end of text " + RecordPath(cls, name));
        return;
    }
    if (first.Kind == tkSemicolon) {
        auto str = std::make_unique<unStr>(nullptr);
        str->Name = name;
        AdoptFinished(cls, str.release());
        return;
    }
    ValueScan scan = scanValue(first, data, text->Size);
    if (scan.runaway) {
        Token = scan.stop;
        AddError("Unexpected end of text " + RecordPath(cls, name));
        return;
    }
    if (scan.count == 0 && isNumberKind(first.Kind)) {
        std::unique_ptr<unRecord> number = makeNumber(first, data, nullptr);
        number->Name = name;
        AdoptFinished(cls, number.release());
        // A number may end at its line end; then the next line is read whole.
        if (scan.stop.Kind == tkSemicolon)
            Token = scan.stop;
        return;
    }
    if (first.Kind == tkString || first.Kind == tkIdent || scan.count > 0) {
        auto str = std::make_unique<unStr>(nullptr);
        str->Name = name;
        str->Value = scan.value.view();
        AdoptFinished(cls, str.release());
        // The token that ended the value is consumed, also when it starts the next line.
        Token = scan.stop;
    }
}

void cppParser::unexpectedEndInArray(const unArray* arr)
{
    // An element reports the path of its top-level array entry.
    const unRecord* entry = arr;
    while (entry->Parent && entry->Parent->Type == rtArray)
        entry = entry->Parent;
    AddError("Unexpected end of text " + RecordPath(entry->Parent, entry->Name));
}

void cppParser::ParseArray(unArray* arr, unBuff* text)
{
    const char* data = text->Data;
    while (ErrorLine == 0) {
        const unToken element = Token;
        bool scanned = false; // the element's scan already read the token after it
        unToken after;
        if (element.IsEnd()) {
            unexpectedEndInArray(arr);
            return;
        }
        if (element.Kind == tkLBrace) {
            if (!enterLevel(owningClass(arr), {}))
                return;
            auto nested = std::make_unique<unArray>(nullptr);
            unArray* inner = nested.get();
            {
                const OpenContainer open(arr, nested.release());
                next(text);
                ParseArray(inner, text);
                inner->FitStorage();
            }
            --m_depth;
            if (ErrorLine != 0)
                return;
        } else if (element.Kind != tkRBrace) {
            ElementScan scan = scanElement(element, data, text->Size);
            if (scan.runaway) {
                Token = scan.next;
                unexpectedEndInArray(arr);
                return;
            }
            if (scan.count == 1 && isNumberKind(element.Kind)) {
                appendNumber(arr, element, data);
            } else if (element.Kind == tkString || element.Kind == tkIdent || scan.count > 1) {
                arr->AppendString(scan.value.view());
                Token = scan.last;
            }
            scanned = scan.count > 0;
            after = scan.next;
        }
        if (element.Kind != tkRBrace) {
            if (scanned)
                Token = after;
            else
                next(text);
            if (Token.IsEnd()) {
                unexpectedEndInArray(arr);
                return;
            }
            if (Token.Kind == tkComma) {
                next(text);
                continue;
            }
            if (Token.Kind != tkRBrace) {
                AddWarning("wrong array");
                return;
            }
        }
        const unToken brace = Token;
        next(text);
        if (Token.Kind == tkSemicolon)
            return;
        AddWarning(" After '}' missing ';'");
        Token = brace;
        return;
    }
}

void cppParser::parseEnumBlock(unBuff* text)
{
    // Token is the "{" after "enum".
    if (!m_enumsMade) {
        Enums = new unEnums(); // handed to the caller, as a binary load does
        m_enumsMade = true;
    }
    const auto fail = [&] { AddError("Wrong enum block " + RecordPath(m_enumRoot, {})); };
    next(text);
    for (;;) {
        if (Token.Kind == tkRBrace) {
            next(text);
            if (Token.Kind != tkSemicolon)
                fail();
            return;
        }
        if (Token.Kind != tkIdent) {
            fail();
            return;
        }
        std::string name = TokenText(Token, text->Data);
        next(text);
        if (Token.Kind != tkAssign) {
            fail();
            return;
        }
        next(text);
        std::int32_t value;
        if (Token.Kind == tkInt)
            value = TokenToInt(Token, text->Data);
        else if (Token.Kind == tkHex)
            value = static_cast<std::int32_t>(TokenHexToInt(Token, text->Data));
        else {
            fail();
            return;
        }
        Enums->AddPair(name, value);
        next(text);
        if (Token.Kind == tkComma)
            next(text);
        else if (Token.Kind != tkRBrace) {
            fail();
            return;
        }
    }
}

void cppParser::describeLoad(LoadResult& result) const
{
    if (ErrorLine != 0)
        result.Errors = ErrorLog;
    result.Warnings = WarningLog;
}

} // namespace vorn

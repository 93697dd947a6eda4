#include "engine/UncppparsScan.h"

#include "engine/Unparstypes.h"
#include "engine/unRecord.h"

#include <cstring>

namespace vorn {

namespace {

// The token's text as TokenText gives it (cut at a zero byte), without a copy.
std::string_view tokenView(const unToken& token, const char* data)
{
    if (static_cast<std::int64_t>(token.Start) + token.Length < 1)
        return "0";
    const char* p = data + token.Start;
    const auto length = static_cast<std::size_t>(token.Length);
    const void* zero = std::memchr(p, '\0', length);
    return std::string_view(p, zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - p) : length);
}

void appendJoined(std::string& value, const unToken& token, const char* data)
{
    if (token.Kind == tkNewLine)
        value += "\r\n";
    else
        value += UnquoteString(tokenView(token, data));
}

} // namespace

ValueScan scanValue(const unToken& first, const char* data, std::int32_t size)
{
    ValueScan scan;
    scan.value = UnquoteString(tokenView(first, data));
    unToken probe = first;
    std::int32_t line = first.Line;
    std::uint8_t lastKind = first.Kind;
    for (;;) {
        NextToken(data, size, probe);
        if (probe.IsEnd() || probe.Kind == tkSemicolon)
            break;
        if (probe.Line != line) {
            if (lastKind != tkNewLine)
                break;
            line = probe.Line;
        }
        ++scan.count;
        lastKind = probe.Kind;
        appendJoined(scan.value, probe, data);
    }
    scan.stop = probe;
    return scan;
}

ElementScan scanElement(const unToken& first, const char* data, std::int32_t size)
{
    ElementScan scan;
    scan.last = first;
    unToken probe = first;
    std::int32_t line = first.Line;
    std::uint8_t lastKind = tkOther;
    while (!probe.IsEnd() && probe.Kind != tkComma && probe.Kind != tkRBrace) {
        if (probe.Line != line) {
            if (scan.count == 0 || lastKind != tkNewLine)
                break;
            line = probe.Line;
        }
        if (scan.count == 0)
            scan.value = UnquoteString(tokenView(probe, data));
        else
            appendJoined(scan.value, probe, data);
        ++scan.count;
        lastKind = probe.Kind;
        scan.last = probe;
        NextToken(data, size, probe);
    }
    return scan;
}

std::unique_ptr<unRecord> makeNumber(const unToken& token, const char* data, unRecord* parent)
{
    if (token.Kind == tkFloat) {
        auto number = std::make_unique<unFloat>(parent);
        number->Value = TokenToFloat(token, data);
        return number;
    }
    auto number = std::make_unique<unInt>(parent);
    number->Value = token.Kind == tkHex ? static_cast<std::int32_t>(TokenHexToInt(token, data))
                                        : TokenToInt(token, data);
    return number;
}

void appendNumber(unArray* arr, const unToken& token, const char* data)
{
    if (token.Kind == tkFloat)
        arr->AppendFloat(TokenToFloat(token, data));
    else
        arr->AppendInt(token.Kind == tkHex ? static_cast<std::int32_t>(TokenHexToInt(token, data))
                                           : TokenToInt(token, data));
}

bool isEnumStart(const unToken& token, const char* data, std::int32_t size)
{
    if (token.Kind != tkIdent || token.Length != 4 || std::memcmp(data + token.Start, "enum", 4) != 0)
        return false;
    unToken probe = token;
    NextToken(data, size, probe);
    return probe.Kind == tkLBrace;
}

} // namespace vorn

/*
 * Looks ahead from the first token of a value or array element to find where it ends, collects the
 * unquoted text of its tokens, and turns number tokens into records or array elements. scanValue
 * and scanElement walk a copy of the token, so the caller's position stays put and the caller
 * moves on with the returned stop or next token. Both fill a ScannedText: start and append build a
 * joined copy once a second token appears, while setSingle handles a lone non-number token.
 */
#include "engine/UncppparsScan.h"

#include "engine/Unparstypes.h"
#include "engine/unRecord.h"

#include <cstring>

namespace vorn {

namespace {

// An integer token's value, decimal or hexadecimal.
std::int32_t tokenInt(const unToken& token, const char* data)
{
    return token.Kind == tkHex ? static_cast<std::int32_t>(TokenHexToInt(token, data)) : TokenToInt(token, data);
}

} // namespace

void ScannedText::setSingle(const unToken& first, const char* data)
{
    const std::string_view text = TokenTextView(first, data);
    // UnquoteInPlace decides whether the token's text can be viewed inside the input; otherwise
    // the unquoted copy is kept and view returns that.
    m_inPlace = UnquoteInPlace(text, m_piece);
    if (!m_inPlace)
        m_joined = UnquoteString(text);
}

void ScannedText::start(const unToken& first, const char* data)
{
    m_joined = UnquoteString(TokenTextView(first, data));
    m_inPlace = false;
}

void ScannedText::append(const unToken& token, const char* data)
{
    // A continuation mark adds a CRLF line break instead of its own text, so a value that spans
    // lines keeps its breaks.
    if (token.Kind == tkNewLine)
        m_joined += "\r\n";
    else
        m_joined += UnquoteString(TokenTextView(token, data));
}

ValueScan scanValue(const unToken& first, const char* data, std::int32_t size)
{
    ValueScan scan;
    unToken probe = first;
    std::int32_t line = first.Line;
    std::uint8_t lastKind = first.Kind;
    scan.runaway = isRunawayString(first, size);
    for (;;) {
        NextToken(data, size, probe);
        // Also as the token that ends the value: the reader passes over that one.
        scan.runaway = scan.runaway || isRunawayString(probe, size);
        if (probe.IsEnd() || probe.Kind == tkSemicolon)
            break;
        // A token on a later line ends the value unless the token before it was the continuation
        // mark; lastKind starts as the first token's kind, so the mark may come right after it.
        if (probe.Line != line) {
            if (lastKind != tkNewLine)
                break;
            line = probe.Line;
        }
        // Example: for "x" "y"; the second string starts the copy with x and appends y, which
        // gives count 1 and text xy, with stop at ";".
        if (scan.count == 0)
            scan.value.start(first, data);
        ++scan.count;
        lastKind = probe.Kind;
        scan.value.append(probe, data);
    }
    // A lone number needs no text: it is read from its token.
    if (scan.count == 0 && !isNumberKind(first.Kind))
        scan.value.setSingle(first, data);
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
    // Unlike scanValue, the loop starts with first itself, so count includes it; a first token
    // that is "," or "}" leaves count at 0.
    while (!probe.IsEnd() && probe.Kind != tkComma && probe.Kind != tkRBrace) {
        if (probe.Line != line) {
            if (scan.count == 0 || lastKind != tkNewLine)
                break;
            line = probe.Line;
        }
        // The joined copy starts only at a second token, so a single-token element is not copied.
        if (scan.count == 1)
            scan.value.start(first, data);
        if (scan.count >= 1)
            scan.value.append(probe, data);
        ++scan.count;
        lastKind = probe.Kind;
        scan.last = probe;
        NextToken(data, size, probe);
    }
    // A lone number needs no text: it is read from its token.
    if (scan.count == 1 && !isNumberKind(first.Kind))
        scan.value.setSingle(first, data);
    // The first, last and following tokens are each checked, because a literal cut off by the end
    // of the text can be at any of these places.
    scan.runaway = isRunawayString(first, size) || isRunawayString(scan.last, size) || isRunawayString(probe, size);
    scan.next = probe;
    return scan;
}

std::unique_ptr<unRecord> makeNumber(const unToken& token, const char* data, unRecord* parent)
{
    // Any kind other than tkFloat becomes an unInt, so callers pass only kinds that isNumberKind
    // accepts.
    if (token.Kind == tkFloat) {
        auto number = std::make_unique<unFloat>(parent);
        number->Value = TokenToFloat(token, data);
        return number;
    }
    auto number = std::make_unique<unInt>(parent);
    number->Value = tokenInt(token, data);
    return number;
}

void appendNumber(unArray* arr, const unToken& token, const char* data)
{
    if (token.Kind == tkFloat)
        arr->AppendFloat(TokenToFloat(token, data));
    else
        arr->AppendInt(tokenInt(token, data));
}

bool isEnumStart(const unToken& token, const char* data, std::int32_t size)
{
    // The length test comes first, so memcmp reads only the token's four bytes; the next token is
    // fetched on a copy, which leaves the caller's token in place.
    if (token.Kind != tkIdent || token.Length != 4 || std::memcmp(data + token.Start, "enum", 4) != 0)
        return false;
    unToken probe = token;
    NextToken(data, size, probe);
    return probe.Kind == tkLBrace;
}

} // namespace vorn

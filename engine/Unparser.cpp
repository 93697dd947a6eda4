/*
 * Splits the text form into tokens and turns token text into numbers. NextToken is the only
 * scanner. The caller keeps one unToken, and each call uses its Start plus Length to know where to
 * go on and its Line to know which line it is at, so tokens must be read in order from a cleared
 * record. TokenToInt, TokenToFloat and TokenHexToInt view a token's bytes and pass them to
 * TextToInt, TextToFloat and HexToInt. IsIdentifierName runs NextToken over the name itself, so a
 * name is accepted exactly when the scanner reads it as one identifier.
 */
#include "engine/Unparser.h"
#include "engine/Unparstypes.h"

#include <cstring>

#include <algorithm>
#include <charconv>
#include <limits>

namespace vorn {

namespace {

// One table look-up per byte in the loops that run over every byte of a file.
enum : std::uint8_t { ccSpace = 1, ccLetter = 2, ccDigit = 4, ccUnderscore = 8 };

struct CharClasses {
    std::uint8_t of[256] = {};
    constexpr CharClasses()
    {
        of[' '] = of['\t'] = of['\r'] = of['\n'] = ccSpace;
        for (int c = 'a'; c <= 'z'; ++c)
            of[c] = of[c - 'a' + 'A'] = ccLetter;
        for (int c = '0'; c <= '9'; ++c)
            of[c] = ccDigit;
        of['_'] = ccUnderscore;
    }
};
constexpr CharClasses kClasses;

std::uint8_t classOf(char c) { return kClasses.of[static_cast<unsigned char>(c)]; }
bool isSpace(char c) { return classOf(c) & ccSpace; }
bool isLetter(char c) { return classOf(c) & ccLetter; }
bool isDigit(char c) { return classOf(c) & ccDigit; }
bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool isIdentTail(char c) { return classOf(c) & (ccLetter | ccDigit | ccUnderscore); }

// 0xFF means the byte is not a one-byte token, so the caller goes on to the other cases; '-' is
// absent because it starts a number.
std::uint8_t singleKind(char c)
{
    switch (c) {
    case '=': return tkAssign;
    case '{': return tkLBrace;
    case '}': return tkRBrace;
    case ';': return tkSemicolon;
    case ',': return tkComma;
    case '+': return tkSign;
    case ':': return tkColon;
    case '(': return tkLParen;
    case ')': return tkRParen;
    case '#': return tkHash;
    default: return 0xFF;
    }
}

// Scans a number starting at s; returns its end and sets kind.
std::int32_t scanNumber(const char* t, std::int32_t size, std::int32_t s, std::uint8_t& kind)
{
    // Callers enter with t[s] a digit, '.' or '-'; a lone such byte at the end is a one-byte
    // number, "." a float and "-" an int.
    const char c = t[s];
    kind = c == '.' ? tkFloat : tkInt;
    if (s + 1 >= size)
        return s + 1;
    // Only "0x" starts hexadecimal. "1x" stops after the '1' as an int, and "0x" with no digits is
    // still a two-byte tkHex, which TokenHexToInt reads as 0.
    if (t[s + 1] == 'x') {
        if (c != '0')
            return s + 1;
        std::int32_t p = s + 2;
        while (p < size && isHexDigit(t[p]))
            ++p;
        kind = tkHex;
        return p;
    }
    // dotMark blocks a second point in the same part, while sawDot remembers any point for the
    // kind. Clearing dotMark after an exponent lets a point follow again, so "1e5.2" is one float,
    // while "1.2.3" stops at "1.2".
    bool dotMark = c == '.';
    bool sawDot = dotMark;
    bool sawExp = false;
    std::int32_t p = s + 1;
    while (p < size) {
        const char b = t[p];
        if (isDigit(b)) {
            ++p;
        } else if (b == '.' && !dotMark) {
            dotMark = sawDot = true;
            ++p;
        } else if ((b == 'e' || b == 'E') && !sawExp) {
            sawExp = true;
            dotMark = false;
            ++p;
            if (p < size)
                ++p; // the byte after the exponent mark belongs to the number, whatever it is
        } else if (isLetter(b) || b == '_') {
            while (p < size && isIdentTail(t[p]))
                ++p;
            kind = tkIdent;
            return p;
        } else {
            break;
        }
    }
    kind = (sawDot || sawExp) ? tkFloat : tkInt;
    return p;
}

} // namespace

void SetTokenEnd(unToken& token)
{
    token.Start = token.Length = token.Line = -1;
    token.Kind = tkOther;
}

void NextToken(const char* t, std::int32_t size, unToken& token)
{
    const std::int64_t after = static_cast<std::int64_t>(token.Start) + token.Length;
    if (after > size || after < 0) {
        SetTokenEnd(token);
        return;
    }
    token.Kind = tkOther;
    std::int32_t s = static_cast<std::int32_t>(after);
    std::int32_t line = token.Line;
    for (;;) {
        while (s < size && isSpace(t[s])) {
            line += t[s] == '\n';
            ++s;
        }
        if (s >= size) {
            SetTokenEnd(token);
            return;
        }
        if (t[s] != '/' || s + 1 >= size)
            break;
        if (t[s + 1] == '/') {
            s += 2;
            while (s < size && t[s] != '\r' && t[s] != '\n')
                ++s;
            continue;
        }
        if (t[s + 1] != '*')
            break;
        std::int32_t p = s + 2;
        while (p + 1 < size && !(t[p] == '*' && t[p + 1] == '/')) {
            if (t[p] == '\n')
                ++line;
            ++p;
        }
        // The next call starts at size and only then returns the end token, so an unclosed block
        // comment yields one extra empty tkOther token first.
        if (p + 1 >= size) {
            if (p < size && t[p] == '\n')
                ++line;
            // Unterminated: an empty token at the end carries the lines of the comment.
            token.Start = size;
            token.Length = 0;
            token.Line = line;
            token.Kind = tkOther;
            return;
        }
        s = p + 2;
    }

    token.Start = s;
    token.Line = line;
    const char c = t[s];
    std::int32_t end = s + 1;
    std::uint8_t kind = tkOther;
    if (isLetter(c) || c == '_' || c == '$') {
        while (end < size && isIdentTail(t[end]))
            ++end;
        kind = tkIdent;
    } else if (c == '"') {
        kind = tkBrokenString;
        end = size;
        for (std::int32_t p = s + 1; p < size; ++p) {
            if (t[p] == '"') {
                if (p + 1 < size && t[p + 1] == '"') {
                    ++p;
                    continue;
                }
                kind = tkString;
                end = p + 1;
                break;
            }
            if (t[p] == '\n') {
                // This line feed lies inside the token, so the next call would not count it.
                // Adding it here keeps the count right, and the broken string's own Line already
                // includes it.
                ++token.Line;
                end = p + 1;
                break;
            }
        }
    } else if (isDigit(c) || c == '.' || c == '-') {
        end = scanNumber(t, size, s, kind);
    } else if (const std::uint8_t k = singleKind(c); k != 0xFF) {
        kind = k;
    } else if (c == '[') {
        if (s + 1 < size && t[s + 1] == ']') {
            kind = tkBrackets;
            end = s + 2;
        }
    } else if (c == '\\') {
        if (s + 1 < size && t[s + 1] == 'n') {
            kind = tkNewLine;
            end = s + 2;
        } else {
            kind = tkBackslash;
        }
    }
    token.Length = end - s;
    token.Kind = kind;
}

std::string TokenText(const unToken& token, const char* text)
{
    return std::string(TokenTextView(token, text));
}

namespace {

// Unlike TokenTextView, the end token or an empty token gives an empty view rather than "0", and
// zero bytes are not cut, so converting the end token yields 0.
std::string_view tokenView(const unToken& token, const char* text)
{
    if (token.Start < 0 || token.Length <= 0)
        return {};
    return std::string_view(text + token.Start, static_cast<std::size_t>(token.Length));
}

// Moves i past leading white space and one sign, as the C library's number readers do; true for a minus.
bool skipBlanksAndSign(std::string_view text, std::size_t& i)
{
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        return text[i++] == '-';
    return false;
}

} // namespace

// Accumulating in unsigned keeps overflow defined: "4294967297" wraps to 1, and "-2147483648"
// negates 2147483648 to the lowest int32. Reading stops at the first non-digit, so "12ab" gives
// 12.
std::int32_t TextToInt(std::string_view text)
{
    std::size_t i = 0;
    const bool negative = skipBlanksAndSign(text, i);
    std::uint32_t v = 0;
    for (; i < text.size() && isDigit(text[i]); ++i)
        v = v * 10u + static_cast<std::uint32_t>(text[i] - '0');
    if (negative)
        v = 0u - v;
    return static_cast<std::int32_t>(v);
}

float TextToFloat(std::string_view text)
{
    std::size_t i = 0;
    const bool negative = skipBlanksAndSign(text, i);
    const std::size_t begin = i;
    std::size_t digits = 0;
    while (i < text.size() && isDigit(text[i]))
        ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return negative ? -0.0f : 0.0f;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        if (j < text.size() && isDigit(text[j])) {
            while (j < text.size() && isDigit(text[j]))
                ++j;
            i = j;
        }
    }
    const std::string_view number = text.substr(begin, i - begin);
    double value = 0.0;
    const auto res = std::from_chars(number.data(), number.data() + number.size(), value);
    // On this error from_chars leaves value at 0.0, so the result is chosen here. scale places the
    // first significant digit against the point, and adding the exponent tells huge from tiny:
    // "1e400" gives 1 + 400 > 0, infinity; "0.001e-400" gives -2 - 400, zero. The exponent stops
    // growing past 100000 so it cannot overflow.
    if (res.ec == std::errc::result_out_of_range) {
        // Too large or too small for a double: decide by the decimal exponent.
        long exponent = 0;
        std::size_t k = 0;
        while (k < number.size() && (number[k] == '0'))
            ++k;
        long intDigits = 0;
        while (k < number.size() && isDigit(number[k]))
            ++k, ++intDigits;
        long scale = intDigits;
        if (intDigits == 0 && k < number.size() && number[k] == '.') {
            ++k;
            long zeros = 0;
            while (k < number.size() && number[k] == '0')
                ++k, ++zeros;
            scale = -zeros;
        }
        const auto e = number.find_first_of("eE");
        if (e != std::string_view::npos) {
            std::size_t q = e + 1;
            bool eneg = false;
            if (q < number.size() && (number[q] == '+' || number[q] == '-'))
                eneg = number[q++] == '-';
            for (; q < number.size() && isDigit(number[q]) && exponent < 100000; ++q)
                exponent = exponent * 10 + (number[q] - '0');
            if (eneg)
                exponent = -exponent;
        }
        value = (scale + exponent > 0) ? std::numeric_limits<double>::infinity() : 0.0;
    }
    const float f = static_cast<float>(value);
    return negative ? -f : f;
}

std::int32_t TokenToInt(const unToken& token, const char* text)
{
    return TextToInt(tokenView(token, text));
}

float TokenToFloat(const unToken& token, const char* text)
{
    return TextToFloat(tokenView(token, text));
}

// Reading from the last byte, digit i lands at bit 4 * (i % 8). "1F" gives 0x1F, while a ninth
// digit wraps onto the lowest nibble, so "100000001" gives 1.
std::uint32_t HexToInt(const char* text, std::uint32_t dflt, std::int32_t count)
{
    if (count <= 0)
        return 0;
    std::uint32_t result = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        const char c = text[count - 1 - i];
        std::uint32_t v;
        if (isDigit(c))
            v = static_cast<std::uint32_t>(c - '0');
        else if (c >= 'a' && c <= 'f')
            v = static_cast<std::uint32_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            v = static_cast<std::uint32_t>(c - 'A' + 10);
        else
            return dflt;
        result |= v << (4 * (i % 8));
    }
    return result;
}

std::uint32_t TokenHexToInt(const unToken& token, const char* text)
{
    if (token.Start < 0 || token.Length < 2)
        return 0;
    return HexToInt(text + token.Start + 2, 0, token.Length - 2);
}

bool IsIdentifierName(std::string_view name)
{
    // Nearly every name is a letter and a run of name bytes: that is the token whole.
    if (!name.empty() && (isLetter(name[0]) || name[0] == '_' || name[0] == '$') &&
        std::all_of(name.begin() + 1, name.end(), isIdentTail))
        return true;
    // The slow path also accepts names that scanNumber reads whole as an identifier, such as
    // "12ab". Leading or trailing blanks fail, because the token must start at 0 and span the
    // whole name.
    const auto size = static_cast<std::int32_t>(name.size());
    unToken token;
    token.Clear();
    NextToken(name.data(), size, token);
    if (token.IsEnd() || token.Kind != tkIdent || token.Start != 0 || token.Length != size)
        return false;
    NextToken(name.data(), size, token);
    return token.IsEnd();
}

} // namespace vorn

// Tokenizer of the text form: one token per call, blanks and comments skipped, line feeds counted.
#pragma once

#include "engine/Unparstypes.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vorn {

enum : std::uint8_t {
    tkOther = 0,
    tkInt = 1,
    tkFloat = 2,
    tkHex = 3,
    tkString = 4,
    tkIdent = 5,
    tkBrackets = 6,
    tkAssign = 7,
    tkLBrace = 8,
    tkLParen = 9,
    tkRBrace = 10,
    tkRParen = 11,
    tkNewLine = 12,
    tkBackslash = 13,
    tkSemicolon = 14,
    tkColon = 15,
    tkComma = 16,
    tkSign = 17,
    tkBrokenString = 18,
    tkHash = 19,
};

struct unToken {
    std::int32_t Start = 0;
    std::int32_t Length = 0;
    std::int32_t Line = 0;   // line feeds before the token; -1 in the end token
    std::uint8_t Kind = tkOther;

    void Clear() { *this = unToken{}; }
    bool IsEnd() const { return Line == -1; }
};

void SetTokenEnd(unToken& token);
inline void CopyToken(unToken& destination, const unToken& source) { destination = source; }

// Replaces token by the one that follows it in text (the first one after Clear); the end token stays the end token.
void NextToken(const char* text, std::int32_t size, unToken& token);

// Whether the whole name is one identifier token and nothing else: what the reader takes as a name.
bool IsIdentifierName(std::string_view name);
// The token's bytes (up to a zero byte); "0" for the end token or a cleared record.
std::string TokenText(const unToken& token, const char* text);
// The same text where it lies in text.
inline std::string_view TokenTextView(const unToken& token, const char* text)
{
    if (static_cast<std::int64_t>(token.Start) + token.Length < 1)
        return "0";
    return BeforeZero(std::string_view(text + token.Start, static_cast<std::size_t>(token.Length)));
}
// Decimal conversion that wraps modulo 2^32; no digits give 0.
std::int32_t TokenToInt(const unToken& token, const char* text);
// The longest leading decimal number, read as a double and rounded to float; none gives 0.
float TokenToFloat(const unToken& token, const char* text);
// The hexadecimal digits after "0x"; 0 when there are none or one is not hexadecimal.
std::uint32_t TokenHexToInt(const unToken& token, const char* text);
// count bytes read from the last: each digit OR-ed in at 4 * (i mod 8); a non-digit gives dflt; count <= 0 gives 0.
std::uint32_t HexToInt(const char* text, std::uint32_t dflt, std::int32_t count);

// Locale-independent cores of the conversions above, on plain text.
std::int32_t TextToInt(std::string_view text);
float TextToFloat(std::string_view text);

} // namespace vorn

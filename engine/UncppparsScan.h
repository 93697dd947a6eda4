// Look-ahead over the tokens of one value or array element, shared by the text reader and the
// parsing of typed values. Internal to the text form.
#pragma once

#include "engine/Unparser.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace vorn {

class unArray;
class unRecord;

// The text of a value or element read from its tokens: most are one token whose text is a piece of
// the input, taken in place; only joined tokens and literals with doubled quotes are copied.
class ScannedText {
public:
    // The text; valid while the input is and this stays where it is.
    std::string_view view() const { return m_inPlace ? m_piece : std::string_view(m_joined); }
    // The text of the first token alone.
    void setSingle(const unToken& first, const char* data);
    // The first token's text, to which further tokens are appended.
    void start(const unToken& first, const char* data);
    void append(const unToken& token, const char* data);

private:
    std::string_view m_piece;
    std::string m_joined;
    bool m_inPlace = true;
};

struct ValueScan {
    std::int32_t count = 0;  // tokens after the first one that belong to the value
    unToken stop;            // the token that ended the value (";", next line or the end)
    ScannedText value;       // the joined text of the value's tokens; empty for a lone number
    bool runaway = false;    // a string literal of the value runs to the end of the text
};

struct ElementScan {
    std::int32_t count = 0;  // tokens of the element, the first one included
    unToken last;            // the element's last token
    unToken next;            // the token after last, when count > 0
    ScannedText value;       // the joined text of the element's tokens; empty for a lone number
    bool runaway = false;    // a string literal of the element runs to the end of the text
};

inline bool isNumberKind(std::uint8_t kind)
{
    return kind == tkInt || kind == tkFloat || kind == tkHex;
}

// Whether token is a string literal that the end of the text cut off.
inline bool isRunawayString(const unToken& token, std::int32_t size)
{
    return token.Kind == tkBrokenString && token.Start + token.Length >= size;
}

// The tokens of a value from first on: up to ";", a token on another line, or the end.
// A line ending in the mark \n continues on the next line.
ValueScan scanValue(const unToken& first, const char* data, std::int32_t size);

// The tokens of an array element from first on: up to ",", "}", a token on another line, or the end.
ElementScan scanElement(const unToken& first, const char* data, std::int32_t size);

// An unInt or unFloat under parent from a number token; not yet added to parent.
std::unique_ptr<unRecord> makeNumber(const unToken& token, const char* data, unRecord* parent);
// The same number kept as the newest element of arr.
void appendNumber(unArray* arr, const unToken& token, const char* data);

// Whether token is "enum" followed by "{".
bool isEnumStart(const unToken& token, const char* data, std::int32_t size);

} // namespace vorn

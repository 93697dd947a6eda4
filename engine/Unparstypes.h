// String literals of the text form: a value to its double-quoted literal and back.
#pragma once

#include <string>
#include <string_view>

namespace vorn {

// The bytes before the first zero byte, all of text when it holds none.
inline std::string_view BeforeZero(std::string_view text)
{
    // Most texts are short names; a call to memchr would cost more than the loop.
    if (text.size() <= 16) {
        std::size_t n = 0;
        while (n < text.size() && text[n] != '\0')
            ++n;
        return text.substr(0, n);
    }
    return text.substr(0, text.find('\0'));
}

// The literal for a value: inner quotes doubled, line breaks written as "…" \n "…" joins.
std::string QuoteString(std::string_view value);
// The same literal added to the end of out.
void AppendQuoted(std::string& out, std::string_view value);

// The value of one or more joined literals; text that is no literal comes back unchanged.
std::string UnquoteString(std::string_view text);
// The same value where it lies in text, when it is one piece of it: text that is no literal, or one
// closed literal without a doubled quote. False for any other text, out then unchanged.
inline bool UnquoteInPlace(std::string_view text, std::string_view& out)
{
    if (text.size() < 2 || text[0] != '"') {
        out = text;
        return true;
    }
    const std::string_view inner = text.substr(1, text.size() - 2);
    if (text.back() != '"' || inner.find('"') != std::string_view::npos)
        return false;
    out = inner;
    return true;
}

} // namespace vorn

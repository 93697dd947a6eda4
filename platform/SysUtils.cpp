/*
 * Byte-wise text routines. Case mapping touches only ASCII letters, number parsing is written by
 * hand with explicit range checks, and the code-page conversions copy bytes unchanged. Format
 * measures the output with one vsnprintf pass and writes it with a second.
 */
#include "platform/SysUtils.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace vorn {

std::string LowerCase(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string UpperCase(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

namespace {

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

bool TryStrToInt(std::string_view text, std::int32_t& value)
{
    // The hex form needs at least one character after the prefix. "0x" alone falls through to
    // decimal and fails at the 'x', and "-0x10" also fails there.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        std::uint64_t v = 0;
        for (char c : text.substr(2)) {
            const int d = hexDigit(c);
            if (d < 0)
                return false;
            v = v * 16 + static_cast<unsigned>(d);
            // The limit is checked after each digit, so v never exceeds 32 bits. The result is a
            // bit pattern: "0xFFFFFFFF" gives -1.
            if (v > 0xFFFFFFFFu)
                return false;
        }
        value = static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
        return true;
    }
    const bool negative = !text.empty() && text[0] == '-';
    const std::string_view digits = negative ? text.substr(1) : text;
    if (digits.empty())
        return false;
    std::int64_t v = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
        // 2147483648 is let through the loop so that "-2147483648" parses; after the sign is
        // applied, the check below rejects a positive "2147483648".
        if (v > 2147483648LL)
            return false;
    }
    if (negative)
        v = -v;
    if (v > 2147483647LL)
        return false;
    value = static_cast<std::int32_t>(v);
    return true;
}

std::string AnsiToUtf8(std::string_view text) { return std::string(text); }

std::string Utf8ToAnsi(std::string_view text) { return std::string(text); }

std::string Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list again;
    // The first vsnprintf uses up args, so the second pass needs its own copy.
    va_copy(again, args);
    const int size = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string out;
    // A size of 0 or below, meaning empty output or a formatting error, gives an empty string.
    if (size > 0) {
        std::vector<char> buffer(static_cast<std::size_t>(size) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, again);
        out.assign(buffer.data(), static_cast<std::size_t>(size));
    }
    va_end(again);
    return out;
}

} // namespace vorn

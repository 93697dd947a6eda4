// Text routines on 8-bit strings (std::string holds bytes; this platform's 8-bit code page is UTF-8).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vorn {

// A to Z become a to z; every other byte is kept.
std::string LowerCase(std::string_view text);
// a to z become A to Z; every other byte is kept.
std::string UpperCase(std::string_view text);
// Decimal with an optional "-", or "0x"/"0X" and hex digits read as a 32-bit pattern; false (value untouched) otherwise.
bool TryStrToInt(std::string_view text, std::int32_t& value);
// ANSI code page to UTF-8: the identity here, because the 8-bit code page is UTF-8.
std::string AnsiToUtf8(std::string_view text);
// UTF-8 to the ANSI code page: the identity here.
std::string Utf8ToAnsi(std::string_view text);
// printf-style formatting into a string.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace vorn

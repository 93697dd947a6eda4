// Text routines and the one 8-bit <-> Qt string conversion.
#include "platform/SysUtils.h"
#include "platform/qt/QtText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

namespace vorn {
namespace {

// Only 'A' to 'Z' and 'a' to 'z' change. Digits, punctuation, DEL and every byte at or above 0x80
// pass through, so multi-byte text keeps its bytes.
TEST(SysUtils, CaseMappingTouchesOnlyAsciiLetters)
{
    const std::string bytes = "aZ09_$ \xC3\xA4\xE9\x7F";
    EXPECT_EQ(LowerCase("MiXeD Case [Z]"), "mixed case [z]");
    EXPECT_EQ(UpperCase("MiXeD Case {a}"), "MIXED CASE {A}");
    EXPECT_EQ(LowerCase(bytes), "az09_$ \xC3\xA4\xE9\x7F");
    EXPECT_EQ(UpperCase(bytes), "AZ09_$ \xC3\xA4\xE9\x7F");
}

TEST(SysUtils, TryStrToIntTakesDecimalAndHexOnly)
{
    struct Case {
        const char* text;
        bool ok;
        std::int32_t value;
    };
    // Decimal with an optional '-' within the 32-bit range, or "0x"/"0X" with hex digits in either
    // case. Hex is read as an unsigned 32-bit pattern, so 0xFFFFFFFF gives -1. Leading zeros do
    // not count toward the limit, so 0x000000010 is 16, while 0x100000000 fails. No spaces, no
    // '+', and no sign before hex are accepted.
    const Case cases[] = {
        {"0", true, 0},
        {"42", true, 42},
        {"-5", true, -5},
        {"007", true, 7},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, INT32_MIN},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"0x10", true, 16},
        {"0XfF", true, 255},
        {"0xFFFFFFFF", true, -1},
        {"0x000000010", true, 16},
        {"0x100000000", false, 0},
        {"0x", false, 0},
        {"-", false, 0},
        {"", false, 0},
        {"1.5", false, 0},
        {" 1", false, 0},
        {"1 ", false, 0},
        {"+1", false, 0},
        {"0xG", false, 0},
        {"-0x10", false, 0},
        {"12a", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The sentinel 12345 shows that a failed parse leaves value untouched.
        std::int32_t value = 12345;
        EXPECT_EQ(TryStrToInt(c.text, value), c.ok);
        EXPECT_EQ(value, c.ok ? c.value : 12345);
    }
}

// All 256 byte values pass through both ways unchanged: no code-page conversion takes place.
TEST(SysUtils, AnsiConversionsAreTheIdentity)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(AnsiToUtf8(all), all);
    EXPECT_EQ(Utf8ToAnsi(all), all);
}

TEST(SysUtils, FormatIsPrintfStyle)
{
    EXPECT_EQ(Format("%s (%d)", "a.cpp", 14), "a.cpp (14)");
    EXPECT_EQ(Format("%s=%d", "X", -1), "X=-1");
    EXPECT_EQ(Format("%s", ""), "");
    const std::string longText(5000, 'x');
    // A 5000-character argument checks that the result is not cut to any buffer size.
    EXPECT_EQ(Format("<%s>", longText.c_str()), "<" + longText + ">");
}

// Round trip for all 256 single bytes and all 65536 pairs, which covers every combination of two
// bytes.
TEST(QtText, EveryByteAndEveryPairOfBytesComesBackUnchanged)
{
    for (int a = 0; a < 256; ++a) {
        const std::string one(1, static_cast<char>(a));
        ASSERT_EQ(qt::fromQt(qt::toQt(one)), one) << "byte " << a;
        for (int b = 0; b < 256; ++b) {
            const std::string two{static_cast<char>(a), static_cast<char>(b)};
            ASSERT_EQ(qt::fromQt(qt::toQt(two)), two) << "bytes " << a << " " << b;
        }
    }
}

TEST(QtText, RandomByteStringsComeBackUnchanged)
{
    // The fixed seed makes runs repeatable. About half the bytes are forced into 0x80 to 0xBF, so
    // misplaced continuation bytes are frequent; lengths range from 0 to 11.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int i = 0; i < 2000; ++i) {
        std::string s(static_cast<std::size_t>(byte(random) % 12), '\0');
        for (char& c : s)
            c = static_cast<char>(byte(random) < 128 ? 0x80 + byte(random) % 64 : byte(random));
        ASSERT_EQ(qt::fromQt(qt::toQt(s)), s);
    }
}

TEST(QtText, ValidUtf8IsDecodedAndOtherBytesAreEscaped)
{
    EXPECT_EQ(qt::toQt("Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC \xF0\x9F\x98\x80"), QString::fromUtf8("Grüße € 😀"));
    EXPECT_EQ(qt::fromQt(QString::fromUtf8("Grüße € 😀")), "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC \xF0\x9F\x98\x80");
    // ANSI "é", a lone continuation byte, an overlong "/", a surrogate, a cut-off sequence: one character per byte.
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"latin-1 e-acute", "caf\xE9"},
        {"lone continuation", "\x80"},
        {"overlong slash", "\xC0\xAF"},
        {"surrogate", "\xED\xA0\x80"},
        {"cut off", "\xE2\x82"},
        {"above U+10FFFF", "\xF4\x90\x80\x80"},
    };
    // Each offending byte at or above 0x80 becomes one character in U+F780 to U+F7FF, so the count
    // of those characters equals the count of high bytes, and the round trip restores the exact
    // bytes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString q = qt::toQt(c.bytes);
        std::size_t escaped = 0;
        for (QChar ch : q)
            escaped += ch.unicode() >= 0xF780 && ch.unicode() <= 0xF7FF;
        std::size_t high = 0;
        for (char b : c.bytes)
            high += static_cast<unsigned char>(b) >= 0x80;
        EXPECT_EQ(escaped, high);
        EXPECT_EQ(qt::fromQt(q), c.bytes);
    }
}

TEST(QtText, TheEscapeCharactersThemselvesSurviveAsBytes)
{
    // U+F780 written in UTF-8 would decode to an escape character; its three bytes are escaped instead.
    const std::string bytes = "\xEF\x9E\x80";
    // Three characters, one escaped per byte: decoding the sequence would yield a character inside
    // the escape range, which fromQt would turn back into a single byte.
    EXPECT_EQ(qt::toQt(bytes).size(), 3);
    EXPECT_EQ(qt::fromQt(qt::toQt(bytes)), bytes);
    // Just below and above the escape range decode normally.
    EXPECT_EQ(qt::toQt("\xEF\x9D\xBF").size(), 1);
    EXPECT_EQ(qt::toQt("\xEF\xA0\x80").size(), 1);
}

} // namespace
} // namespace vorn

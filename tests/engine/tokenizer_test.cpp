/*
 * Tests the text tokenizer and its number conversions. Each string is fed to NextToken until it
 * reports the end, and every token's text, kind and line is compared with a table of expected
 * tokens. Further tests check that the end token stays the end, how a whole string is accepted as
 * one identifier, and the wraparound and overflow results of the integer, hex and float
 * conversions. A last test switches the process to a decimal-comma locale to show that number
 * parsing and formatting do not follow it.
 */
#include "engine/Unparser.h"
#include "engine/unRecord.h"

#include <gtest/gtest.h>

#include <clocale>
#include <vector>

using namespace vorn;

namespace {

// A token reduced to its text, kind and line; the defaulted equality lets whole token vectors be
// compared in one EXPECT_EQ.
struct Tok {
    std::string text;
    std::uint8_t kind;
    std::int32_t line;
    bool operator==(const Tok&) const = default;
};

// Lets gtest print tokens in failure messages; the kind goes through int because a uint8_t would
// otherwise stream as a raw character.
std::ostream& operator<<(std::ostream& os, const Tok& t)
{
    return os << "{" << t.text << " k" << int(t.kind) << " l" << t.line << "}";
}

// One unToken is cleared once and then handed back to NextToken on every round, so it carries the
// scan position between calls; each token's text is cut from the input by Start and Length.
std::vector<Tok> tokens(const std::string& text)
{
    std::vector<Tok> out;
    unToken t;
    t.Clear();
    for (;;) {
        NextToken(text.data(), static_cast<std::int32_t>(text.size()), t);
        if (t.IsEnd())
            break;
        out.push_back({std::string(text, t.Start, t.Length), t.Kind, t.Line});
        // Caps the loop at the input length plus two tokens, so a tokenizer that stops advancing
        // ends the test with a mismatch instead of looping forever.
        if (out.size() > text.size() + 2)
            break;
    }
    return out;
}

} // namespace

TEST(Tokenizer, KindsOfTheExamples)
{
    struct Case {
        const char* text;
        std::vector<Tok> want;
    };
    const Case cases[] = {
        {"x = -2.5e-3;", {{"x", tkIdent, 0}, {"=", tkAssign, 0}, {"-2.5e-3", tkFloat, 0}, {";", tkSemicolon, 0}}},
        {"12x 1x 0x 0X1 3d -abc 1.5f",
         {{"12x", tkIdent, 0}, {"1", tkInt, 0}, {"x", tkIdent, 0}, {"0x", tkHex, 0}, {"0X1", tkIdent, 0},
          {"3d", tkIdent, 0}, {"-abc", tkIdent, 0}, {"1.5f", tkIdent, 0}}},
        {"1.2.3", {{"1.2", tkFloat, 0}, {".3", tkFloat, 0}}},
        {"1.5e3.2", {{"1.5e3.2", tkFloat, 0}}},
        {"1e5e", {{"1e5e", tkIdent, 0}}},
        {"x = 1e;", {{"x", tkIdent, 0}, {"=", tkAssign, 0}, {"1e;", tkFloat, 0}}},
        {"a/b", {{"a", tkIdent, 0}, {"/", tkOther, 0}, {"b", tkIdent, 0}}},
        {"arr[]", {{"arr", tkIdent, 0}, {"[]", tkBrackets, 0}}},
        {"[a", {{"[", tkOther, 0}, {"a", tkIdent, 0}}},
        {"0xFFa9 0x", {{"0xFFa9", tkHex, 0}, {"0x", tkHex, 0}}},
        {"- . 7", {{"-", tkInt, 0}, {".", tkFloat, 0}, {"7", tkInt, 0}}},
        {"-x", {{"-", tkInt, 0}, {"x", tkIdent, 0}}},
        {"$a_1 _b", {{"$a_1", tkIdent, 0}, {"_b", tkIdent, 0}}},
        {"{}();:,+#=\\n\\x",
         {{"{", tkLBrace, 0}, {"}", tkRBrace, 0}, {"(", tkLParen, 0}, {")", tkRParen, 0}, {";", tkSemicolon, 0},
          {":", tkColon, 0}, {",", tkComma, 0}, {"+", tkSign, 0}, {"#", tkHash, 0}, {"=", tkAssign, 0},
          {"\\n", tkNewLine, 0}, {"\\", tkBackslash, 0}, {"x", tkIdent, 0}}},
        {"\"ab\"\"cd\"", {{"\"ab\"\"cd\"", tkString, 0}}},
        {"\"abc", {{"\"abc", tkBrokenString, 0}}},
        {"\"ab\ncd", {{"\"ab\n", tkBrokenString, 1}, {"cd", tkIdent, 1}}},
        {"\"a\r\"", {{"\"a\r\"", tkString, 0}}},
        {"\"", {{"\"", tkBrokenString, 0}}},
        {"\x80\xFF", {{"\x80", tkOther, 0}, {"\xFF", tkOther, 0}}},
        {"a /", {{"a", tkIdent, 0}, {"/", tkOther, 0}}},
        {"1e\n2", {{"1e\n2", tkFloat, 0}}},
        {"1e\n a", {{"1e\n", tkFloat, 0}, {"a", tkIdent, 0}}},
    };
    // SCOPED_TRACE tags any failure with the input text, so a mismatch points at its row in the
    // table.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(tokens(c.text), c.want);
    }
}

TEST(Tokenizer, LinesAndComments)
{
    struct Case {
        const char* name;
        std::string text;
        std::vector<Tok> want;
    };
    const Case cases[] = {
        {"empty", "", {}},
        {"blanks only", " \t\r\n\n ", {}},
        {"LF LF", "a\n\nb", {{"a", tkIdent, 0}, {"b", tkIdent, 2}}},
        {"CR LF", "a\r\nb", {{"a", tkIdent, 0}, {"b", tkIdent, 1}}},
        {"CR alone counts nothing", "a\rb", {{"a", tkIdent, 0}, {"b", tkIdent, 0}}},
        {"line comment CR LF", "// c\r\nb", {{"b", tkIdent, 1}}},
        {"line comment LF", "a // c\nb", {{"a", tkIdent, 0}, {"b", tkIdent, 1}}},
        {"line comment at end", "a // c", {{"a", tkIdent, 0}}},
        {"tight block", "/***/x", {{"x", tkIdent, 0}}},
        {"star star slash", "/* x **/ b */ c",
         {{"b", tkIdent, 0}, {"*", tkOther, 0}, {"/", tkOther, 0}, {"c", tkIdent, 0}}},
        {"slash after opening does not close", "/*/ a */b", {{"b", tkIdent, 0}}},
        {"block counts lines", "/*\n\n*/b", {{"b", tkIdent, 2}}},
        {"unterminated block", "a /* \n x", {{"a", tkIdent, 0}, {"", tkOther, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tokens(c.text), c.want);
    }
}

// Asking again after the end keeps giving the end token, with Start and Length -1 and kind
// tkOther; TokenText of it, and of a never-used token, is "0".
TEST(Tokenizer, EndTokenStaysTheEnd)
{
    const std::string text = "a";
    unToken t;
    NextToken(text.data(), 1, t);
    NextToken(text.data(), 1, t);
    EXPECT_TRUE(t.IsEnd());
    EXPECT_EQ(t.Start, -1);
    EXPECT_EQ(t.Length, -1);
    EXPECT_EQ(t.Kind, tkOther);
    NextToken(text.data(), 1, t);
    EXPECT_TRUE(t.IsEnd());
    EXPECT_EQ(TokenText(t, text.data()), "0");
    unToken cleared;
    EXPECT_EQ(TokenText(cleared, text.data()), "0");
}

TEST(Tokenizer, KeyFilterAcceptsOnlyWholeIdentifiers)
{
    // A string passes only if its first token spans all of it and is an identifier, so "ab " fails
    // because the token stops at the blank.
    auto oneIdent = [](const std::string& s) {
        unToken t;
        NextToken(s.data(), static_cast<std::int32_t>(s.size()), t);
        return !t.IsEnd() && t.Length == static_cast<std::int32_t>(s.size()) && t.Kind == tkIdent;
    };
    EXPECT_TRUE(oneIdent("ab"));
    EXPECT_FALSE(oneIdent("ab "));
    EXPECT_FALSE(oneIdent("1"));
}

namespace {

unToken firstToken(const std::string& s)
{
    unToken t;
    NextToken(s.data(), static_cast<std::int32_t>(s.size()), t);
    return t;
}

} // namespace

TEST(Tokenizer, Conversions)
{
    struct IntCase {
        const char* text;
        std::int32_t value;
    };
    // Integers wrap to 32 bits: "4294967296" gives 0, "2147483648" gives INT32_MIN and
    // "4294967295" gives -1. A bare "-" gives 0, and leading zeros still read as decimal.
    for (const IntCase& c : {IntCase{"4294967296", 0}, {"2147483648", -2147483648}, {"-", 0}, {"-12", -12},
                             {"4294967295", -1}, {"007", 7}}) {
        SCOPED_TRACE(c.text);
        const std::string s = c.text;
        EXPECT_EQ(TokenToInt(firstToken(s), s.data()), c.value);
    }
    struct HexCase {
        const char* text;
        std::uint32_t value;
    };
    // Hex keeps only the low 32 bits, so "0x123456789" gives 0x23456789; the "| 1u" leaves that
    // unchanged because its low bit is already set. A bare "0x" reads as 0.
    for (const HexCase& c : {HexCase{"0x", 0}, {"0xFFFFFFFF", 4294967295u}, {"0x1a", 26}, {"0x123456789", 0x23456789u | 1u}}) {
        SCOPED_TRACE(c.text);
        const std::string s = c.text;
        EXPECT_EQ(TokenHexToInt(firstToken(s), s.data()), c.value);
    }
    // When the first three characters include a non-hex one, the result is the second argument,
    // 77; with a count of zero the result is 0, not 77.
    EXPECT_EQ(HexToInt("12g", 77, 3), 77u);
    EXPECT_EQ(HexToInt("12", 77, 0), 0u);
    struct FloatCase {
        const char* text;
        float value;
    };
    // "1e;" reads as 1 because the exponent has no digits, and "1.5e3.2" stops at the second dot,
    // giving 1500. Too large a value, including "3.4028236e38", gives infinity, and too small a
    // value gives 0.
    for (const FloatCase& c : {FloatCase{".", 0.0f}, {"1e;", 1.0f}, {"-2.5e-3", -2.5e-3f}, {"1.5e3.2", 1500.0f},
                               {"0.1", 0.1f}, {"1e400", std::numeric_limits<float>::infinity()}, {"1e-400", 0.0f},
                               {"3.4028236e38", std::numeric_limits<float>::infinity()}}) {
        SCOPED_TRACE(c.text);
        const std::string s = c.text;
        EXPECT_EQ(TokenToFloat(firstToken(s), s.data()), c.value);
    }
}

TEST(Tokenizer, NumbersIgnoreTheProcessLocale)
{
    // A locale with a decimal comma must change neither parsing nor formatting.
    const char* chosen = nullptr;
    // Tries two common spellings of the same locale name; the ASSERT ends the test if neither is
    // installed.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8"})
        if ((chosen = std::setlocale(LC_ALL, name)))
            break;
    ASSERT_NE(chosen, nullptr) << "scripts/deps.sh generates de_DE.UTF-8";
    EXPECT_EQ(TextToFloat("0.5"), 0.5f);
    // The comma is not taken as a decimal point, so reading stops after the 0.
    EXPECT_EQ(TextToFloat("0,5"), 0.0f);
    EXPECT_EQ(FloatText(0.5f), "0.500000");
    EXPECT_EQ(FloatText(1e-7f), "1e-07");
    EXPECT_EQ(TextToInt("-42"), -42);
    // Puts the C locale back so later tests in the process parse and print as usual.
    std::setlocale(LC_ALL, "C");
}

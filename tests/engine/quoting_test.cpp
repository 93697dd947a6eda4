/*
 * Table tests for QuoteString and UnquoteString. Quoting wraps a value in double quotes, doubles
 * inner quotes and turns each line break into a \n mark between two literals. Unquoting joins
 * literals back together. The round trip shows that every line break returns as CR LF.
 */
#include "engine/Unparstypes.h"

#include <gtest/gtest.h>

using namespace vorn;

TEST(Quoting, QuoteString)
{
    struct Case {
        const char* name;
        std::string value;
        std::string literal;
    };
    // CR LF, a lone CR and a lone LF each become one mark. Backslashes and bytes above 0x7F pass
    // through unchanged.
    const Case cases[] = {
        {"empty", "", "\"\""},
        {"inner quote doubled", "a\"b", "\"a\"\"b\""},
        {"CR LF becomes a join", "a\r\nb", "\"a\" \\n \"b\""},
        {"lone CR becomes a join", "a\rb", "\"a\" \\n \"b\""},
        {"lone LF becomes a join", "a\nb", "\"a\" \\n \"b\""},
        {"LF at the start", "\nb", "\"\" \\n \"b\""},
        {"backslashes stay single", "a\\b", "\"a\\b\""},
        {"high bytes unchanged", "\xE4\xFF", "\"\xE4\xFF\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QuoteString(c.value), c.literal);
    }
}

TEST(Quoting, UnquoteString)
{
    struct Case {
        const char* name;
        std::string text;
        std::string value;
    };
    // Text that does not start with a quote comes back as it is. An unclosed literal loses its
    // last byte, so "\"abc" gives "ab". Bytes after the last closing quote are dropped.
    const Case cases[] = {
        {"empty literal", "\"\"", ""},
        {"doubled quote", "\"a\"\"b\"", "a\"b"},
        {"no literal: word", "abc", "abc"},
        {"no literal: number", "12", "12"},
        {"one byte", "\"", "\""},
        {"two literals joined by a blank", "\"ab\" \"cd\"", "abcd"},
        {"line-break mark", "\"a\" \\n \"b\"", "a\r\nb"},
        {"unclosed", "\"abc", "ab"},
        {"unclosed with LF", "\"ab\n", "ab"},
        {"bytes after the last literal", "\"a\"x", "a"},
        {"four quotes", "\"\"\"\"", "\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UnquoteString(c.text), c.value);
    }
}

TEST(Quoting, RoundTripKeepsLineBreaksAsCrLf)
{
    struct Case {
        std::string value;
        std::string back;
    };
    // A lone CR or LF comes back as CR LF. "\n\n" becomes two marks and reads back as "\r\n\r\n".
    const Case cases[] = {
        {"a\r\nb", "a\r\nb"},
        {"a\nb", "a\r\nb"},
        {"a\rb", "a\r\nb"},
        {"x\"\"y", "x\"\"y"},
        {"plain", "plain"},
        {"\n\n", "\r\n\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(UnquoteString(QuoteString(c.value)), c.back);
    }
}

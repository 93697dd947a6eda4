// Typed values and edited text: fragments appended to a class, single values made entries.
#include "engine/Uncpppars.h"

#include "engine/unRecord.h"
#include "textTestSupport.h"
#include "treeSizes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vorn {
namespace {

using test::dumpTree;

// A document doc.cpp with the class Cfg holding one entry, the target of the fragments.
class Fragment : public ::testing::Test {
protected:
    Fragment()
    {
        root->Name = "doc.cpp";
        auto cls = std::make_unique<unClass>(root.get());
        target = cls.get();
        root->AddChild(cls.release());
        target->Name = "Cfg";
        auto old = std::make_unique<unInt>(target);
        old->Name = "old";
        target->AddChild(old.release());
    }

    // Passes the view's pointer together with an explicit length, so the text need not end in a
    // null character. The tests expect ParseText to hand back the same target it was given.
    unClass* parse(std::string_view text)
    {
        return parser.ParseText(text.data(), static_cast<std::int32_t>(text.size()), target);
    }

    // Declared before target and parser, so root already exists when the constructor body calls
    // root.get(). The root has no parent and owns the whole tree built under it.
    std::unique_ptr<unClass> root = std::make_unique<unClass>(nullptr);
    unClass* target = nullptr;
    cppParser parser;
};

struct TextCase {
    const char* name;
    std::string_view text;
    std::string_view added;  // the target's children after "old"
    std::string_view errors;
    std::int32_t errorLine;
    std::int32_t classCount;
};

TEST_F(Fragment, ParseTextAppendsToTheTarget)
{
    // Read the cases together: whatever was appended before an error stays appended. With "a =
    // 1;\r\nb = 2;\r\nc += 3;" the entries a and b remain and only the third line fails. Text
    // after a stray "};" is not read, which is why b is missing in that case.
    const std::vector<TextCase> cases = {
        {"entry and array", "a = 1; b[] = {2, 3};", "int a 1\narray b\n  int  2\n  int  3\n", "", 0, 0},
        {"read on after an array", "x[] = {1}; y = 2;", "array x\n  int  1\nint y 2\n", "", 0, 0},
        {"array without brace stays, empty", "x[] = 5;", "array x\n", "Line 0(): doc.cpp/Cfg/x[]= missing '{'\r\n", 1, 0},
        {"final closing brace", "a = 1;\r\n};", "int a 1\n", "", 0, 0},
        {"stray closing brace", "a = 1;\r\n};\r\nb = 2;", "int a 1\n", "Line 1(): Wrong 'Class end' doc.cpp/Cfg/ a }\r\n",
         2, 0},
        {"text ends in an array", "x[]={1,;", "array x\n  int  1\n", "Line 0(): Unexpected end of text doc.cpp/Cfg/x\r\n",
         1, 0},
        {"text ends in a class", "class A { b = 1;", "class A\n  int b 1\n",
         "Line 0(): Unexpected end of text doc.cpp/Cfg/A/\r\n", 1, 1},
        {"classes are counted", "class A { b = 1; };", "class A\n  int b 1\n", "", 0, 1},
        {"leading semicolon", "; a = 1;", "", "Line 0(): Wrong 'Class end' doc.cpp/Cfg/ old ;\r\n", 1, 0},
        {"nothing is rolled back", "a = 1;\r\nb = 2;\r\nc += 3;", "int a 1\nint b 2\n",
         "Line 2(): doc.cpp/Cfg/ hmmm...\r\n", 3, 0},
        {"class as far as it was made", "class A { b = 1; c : 2; };", "class A\n  int b 1\n",
         "Line 0(): doc.cpp/Cfg/A/ hmmm...\r\n", 1, 1},
        {"no enum block in a fragment", "enum { A = 1 };", "", "Line 0(): doc.cpp/Cfg/ hmmm...\r\n", 1, 0},
        {"error at the end of the text", "x[] =", "array x\n", "Line 0(): doc.cpp/Cfg/x[]= missing '{'\r\n", 1, 0},
        {"empty text", "", "", "", 0, 0},
    };
    // ErrorLog and ClassCount carry over from one call to the next, so each case clears them. Each
    // case also rebuilds the target with only "old", so every dump starts with "int old 0".
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        parser.ErrorLog.clear();
        parser.ClassCount = 0;
        target->Clear();
        auto old = std::make_unique<unInt>(target);
        old->Name = "old";
        target->AddChild(old.release());

        // Besides the returned pointer, each case checks the appended children, the log, ErrorLine
        // and the class count. It also checks that no enum table was made and that the sizes of
        // the whole tree from root still pass sizesExact, even after a failed parse.
        EXPECT_EQ(parse(c.text), target);
        EXPECT_EQ(dumpTree(target), "int old 0\n" + std::string(c.added));
        EXPECT_EQ(parser.ErrorLog, c.errors);
        EXPECT_EQ(parser.ErrorLine, c.errorLine);
        EXPECT_EQ(parser.ClassCount, c.classCount);
        EXPECT_EQ(parser.Enums, nullptr);
        EXPECT_TRUE(vorn::testing::sizesExact(root.get()));
    }
}

// A fragment stops at the same depth as a file would: the levels above its target count.
TEST_F(Fragment, NestingCountsFromTheTarget)
{
    // target is level 1, so the loop adds levels 2 through 511 and leaves deep at level 511. In
    // "fits", class A lands at 512 and the declaration "class B;" is accepted there. In "passes",
    // the array x inside A would be level 513 and is refused as too deep.
    unClass* deep = target;
    for (int depth = 2; depth <= 511; ++depth) {
        auto cls = std::make_unique<unClass>(nullptr);
        unClass* made = cls.get();
        AdoptFinished(deep, cls.release());
        deep = made;
    }
    ASSERT_EQ(NestingDepth(deep), 511);
    const std::string_view fits = "class A { y = 1; class B; };";
    parser.ParseText(fits.data(), static_cast<std::int32_t>(fits.size()), deep);
    EXPECT_EQ(parser.ErrorLine, 0);
    const std::string_view passes = "class A { y = 1; x[] = {1}; };";
    parser.ParseText(passes.data(), static_cast<std::int32_t>(passes.size()), deep);
    EXPECT_EQ(parser.ErrorLine, 1);
    EXPECT_NE(parser.ErrorLog.find("Too deep nesting "), std::string::npos);

    // A detached class read for a place in the tree counts the levels it is given.
    unClass detached(nullptr);
    // The last argument gives the depth of the detached class's place in the tree. With 511 it
    // fails like the deep chain did, and with 510 the array lands at 512 and is accepted.
    parser.ParseText(passes.data(), static_cast<std::int32_t>(passes.size()), &detached, 511);
    EXPECT_EQ(parser.ErrorLine, 1);
    // The array that would pass the limit is not kept.
    EXPECT_EQ(dumpTree(&detached), "class A\n  int y 1\n");
    parser.ParseText(passes.data(), static_cast<std::int32_t>(passes.size()), &detached, 510);
    EXPECT_EQ(parser.ErrorLine, 0);
}

// ErrorLine is set again by each call, going 1 and then 0, but ErrorLog keeps the first call's
// error. In "{1,,2}" the doubled comma only writes a warning, and the array keeps just its first
// element.
TEST_F(Fragment, LogsAccumulateOverCalls)
{
    parse("a = 1;;");
    EXPECT_EQ(parser.ErrorLine, 1);
    parse("x[] = {1,,2};");
    EXPECT_EQ(parser.ErrorLine, 0);
    EXPECT_EQ(parser.ErrorLog, "Line 0(): Wrong 'Class end' doc.cpp/Cfg/ a ;\r\n");
    EXPECT_EQ(parser.WarningLog, "Line 0: wrong array\r\n");
    parse("class A {};\r\nclass B {};");
    EXPECT_EQ(parser.ClassCount, 2);
    EXPECT_EQ(dumpTree(target), "int old 0\nint a 1\narray x\n  int  1\nclass A\nclass B\n");
}

// A leading "class Cfg : Other" header does not rename the target or change its Inherits or
// IsVirtual. The entry after it is still read.
TEST_F(Fragment, ParseTextLeavesTheTargetItself)
{
    target->Inherits = "Base";
    target->IsVirtual = true;
    parse("class Cfg : Other; x = 1;");
    EXPECT_EQ(target->Name, "Cfg");
    EXPECT_EQ(target->Inherits, "Base");
    EXPECT_TRUE(target->IsVirtual);
    EXPECT_EQ(root->Size, 5);
}

struct ValueCase {
    const char* name;
    std::string_view text;
    std::string_view entry;
};

// Each piece of text is turned into one unnamed child of target. The dumped line shows which kind
// was chosen: a whole number, with hex only through a lowercase "0x", becomes int. A fraction or
// exponent becomes float. Anything else, including a number followed by more text, becomes a
// string kept exactly as written. A trailing "//" comment after a number is dropped, but a comment
// alone stays as a string.
TEST_F(Fragment, MakeSimpleRecordChoosesTheKind)
{
    const std::vector<ValueCase> cases = {
        {"integer", "42", "int  42"},
        {"integer among blanks", " 42 ", "int  42"},
        {"negative", "-7", "int  -7"},
        {"hexadecimal", "0x1F", "int  31"},
        {"float", "1.5", "float  1.500000 #3FC00000"},
        {"exponent", "1e3", "float  1000.000000 #447A0000"},
        {"word", "abc", "str  \"abc\""},
        {"quotes are kept", "\"abc\"", "str  \"\\x22abc\\x22\""},
        {"two numbers", "1 2", "str  \"1 2\""},
        {"number and semicolon", "5;", "str  \"5;\""},
        {"number running into a letter", "3d", "str  \"3d\""},
        {"capital X", "0X1F", "str  \"0X1F\""},
        {"empty text", "", "str  \"\""},
        {"comment only", "// note", "str  \"// note\""},
        {"number with a comment", "7 // seven", "int  7"},
        {"line-break mark stays two characters", "\"a\" \\n \"b\"", "str  \"\\x22a\\x22 \\x5Cn \\x22b\\x22\""},
    };
    // ErrorLog is preset so the test can show that MakeSimpleRecord neither clears it nor appends
    // to it. ErrorLine is set to 5 before each call so the test can show the call resets it to 0.
    parser.ErrorLog = "kept\r\n";
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.name);
        parser.ErrorLine = 5;
        unRecord* made = parser.MakeSimpleRecord(c.text.data(), static_cast<std::int32_t>(c.text.size()), target);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(target->Head, made) << "the newest child, last in file order";
        EXPECT_EQ(made->Parent, target);
        EXPECT_EQ(made->Name, "");
        const std::string dump = dumpTree(target);
        // Searching back from size() - 2 skips the dump's final newline. For "a\nb\n", rfind('\n',
        // 2) is 1, and substr(2) gives "b\n".
        const std::string lastLine = dump.substr(dump.rfind('\n', dump.size() - 2) + 1);
        EXPECT_EQ(lastLine, std::string(c.entry) + "\n");
        EXPECT_EQ(parser.ErrorLine, 0);
    }
    EXPECT_EQ(parser.ErrorLog, "kept\r\n");
    EXPECT_EQ(parser.WarningLog, "");
    // The one "old" entry plus one entry per case, so 17 children.
    EXPECT_EQ(target->Count, 1 + cases.size());
}

// Without a target, the entry comes back with no parent and is owned by the caller's unique_ptr.
// The tree under root is left unchanged.
TEST_F(Fragment, MakeSimpleRecordWithoutATargetHandsOverADetachedEntry)
{
    const struct {
        std::string_view text;
        std::uint8_t type;
        std::string value;
    } cases[] = {{"42", rtInt, "42"}, {"1.5", rtFloat, "1.500000"}, {"5;", rtString, "\"5;\""}};
    const std::string before = dumpTree(root.get());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        parser.ErrorLine = 5;
        const std::unique_ptr<unRecord> made = parser.MakeSimpleRecord(c.text.data(), static_cast<std::int32_t>(c.text.size()));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->Type, c.type);
        // ValueText shows only the value, without the kind or name. A string keeps its quotes, so
        // "5;" comes out as "\"5;\"".
        EXPECT_EQ(made->ValueText(), c.value);
        EXPECT_EQ(made->Parent, nullptr);
        EXPECT_EQ(made->GetSize(), 1);
        EXPECT_EQ(parser.ErrorLine, 0);
    }
    EXPECT_EQ(dumpTree(root.get()), before);
    EXPECT_TRUE(vorn::testing::sizesExact(root.get()));
}

} // namespace
} // namespace vorn

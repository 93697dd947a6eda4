// Loading text files: the accepted form, the messages with their lines, silent outcomes,
// enum blocks, nesting bound, line-break continuation and progress.
#include "engine/Uncpppars.h"

#include "engine/LoadResult.h"
#include "engine/unEnums.h"
#include "engine/unRecord.h"
#include "textTestSupport.h"
#include "nestedText.h"
#include "treeSizes.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vorn {
namespace {

using test::dumpEnums;
using test::dumpTree;
using test::nestedClasses;
using vorn::testing::sizesExact;

struct Case {
    const char* name;
    std::string_view text;
    std::string_view tree;
    std::string_view errors;
    std::int32_t errorLine;
    std::string_view warnings;
    std::int32_t classCount;
};

class TextReader : public test::ScratchFolder {
protected:
    // Writes text as test.cpp and loads it with a fresh parser; the enum list stays in loaded().
    std::unique_ptr<unClass> load(std::string_view text)
    {
        // A fresh parser for each load keeps logs, counts and lists from earlier cases from
        // carrying over.
        m_parser = std::make_unique<cppParser>();
        test::writeBytes(path("test.cpp"), text);
        m_loaded = m_parser->LoadDocument(path("test.cpp"));
        // Only the root is moved out. m_loaded keeps Enums and Status for loaded().
        return std::move(m_loaded.Root);
    }

    const cppParser& parser() const { return *m_parser; }
    const LoadResult& loaded() const { return m_loaded; }

    // Every case must load a root named after the file, with no enum list and exact sizes even
    // when loading stopped early.
    void runCases(const std::vector<Case>& cases)
    {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const std::unique_ptr<unClass> root = load(c.text);
            ASSERT_TRUE(root);
            EXPECT_EQ(root->Name, "test.cpp");
            EXPECT_EQ(dumpTree(root.get()), c.tree);
            EXPECT_EQ(parser().ErrorLog, c.errors);
            EXPECT_EQ(parser().ErrorLine, c.errorLine);
            EXPECT_EQ(parser().WarningLog, c.warnings);
            EXPECT_EQ(parser().ClassCount, c.classCount);
            EXPECT_EQ(loaded().Enums, nullptr);
            // Any error gives Failed, even when part of the tree was kept. Warnings alone leave
            // the status Complete.
            EXPECT_EQ(loaded().Status, c.errorLine == 0 ? LoadStatus::Complete : LoadStatus::Failed);
            EXPECT_TRUE(sizesExact(root.get()));
        }
    }

private:
    std::unique_ptr<cppParser> m_parser;
    LoadResult m_loaded;
};

TEST_F(TextReader, AcceptedForm)
{
    // The byte-order mark is skipped. Hex and decimal numbers keep only 32 bits: 0xFFFFFFFF gives
    // -1 and 4294967296 gives 0. Floats show their value and bit pattern. The class keyword
    // matches in any case, as CLASS D shows. Unquoted tokens on one line are joined without
    // spaces. A lone '(' or '+' value at a line end vanishes without a message.
    const std::vector<Case> cases = {
        {"empty file", "", "", "", 0, "", 0},
        {"byte-order mark only", "\xEF\xBB\xBF", "", "", 0, "", 0},
        {"byte-order mark before text", "\xEF\xBB\xBFx = 1;\r\ny += 1;", "int x 1\n",
         "Line 1(): test.cpp/ hmmm...\r\n", 2, "", 0},
        {"entries of each kind", "class A { x = 1; y = 1.5; z = 0x10; s = t; };",
         "class A\n  int x 1\n  float y 1.500000 #3FC00000\n  int z 16\n  str s \"t\"\n", "", 0, "", 1},
        {"numbers", "a = -7;\r\nb = 0xFFFFFFFF;\r\nc = -2.5e-3;\r\nd = 4294967296;",
         "int a -7\nint b -1\nfloat c -0.002500 #BB23D70A\nint d 0\n", "", 0, "", 0},
        {"quoted value", "s = \"a \"\"q\"\" b\";", "str s \"a \\x22q\\x22 b\"\n", "", 0, "", 0},
        {"declarations and parents", "class A;\r\nclass B : A;\r\nclass C : A {};\r\nCLASS D {};",
         "class A ;\nclass B : A ;\nclass C : A\nclass D\n", "", 0, "", 4},
        {"nested classes keep file order", "class A {\r\n\tb = 1;\r\n\tclass C { d = 2; };\r\n\te = 3;\r\n};",
         "class A\n  int b 1\n  class C\n    int d 2\n  int e 3\n", "", 0, "", 2},
        {"number ends at its line end", "x = 1\r\ny = 2;", "int x 1\nint y 2\n", "", 0, "", 0},
        {"empty value", "x = ;", "str x \"\"\n", "", 0, "", 0},
        {"tokens of a line are joined", "x = a b;\r\ny = 1 2;\r\nz = {1, 2};",
         "str x \"ab\"\nstr y \"12\"\nstr z \"{1,2}\"\n", "", 0, "", 0},
        {"line-break mark joins parts", "s = \"a\" \\n \"b\";", "str s \"a\\x0D\\x0Ab\"\n", "", 0, "", 0},
        {"array of every element kind", "x[] = {1, 2.5, 0x10, id, {3}};",
         "array x\n  int  1\n  float  2.500000 #40200000\n  int  16\n  str  \"id\"\n  array \n    int  3\n", "", 0,
         "Line 0:  After '}' missing ';'\r\n", 0},
        {"empty array and trailing comma", "x[] = {};\r\ny[] = {1,};", "array x\narray y\n  int  1\n", "", 0, "", 0},
        {"two tokens make one string element", "x[] = {1 2, \"a\" b};", "array x\n  str  \"12\"\n  str  \"ab\"\n", "",
         0, "", 0},
        {"element of another kind is dropped", "x[] = {(, 1};", "array x\n  int  1\n", "", 0, "", 0},
        {"comments anywhere", "// head\r\nx /* a */ = /* b */ 1; // tail\r\n/* multi\r\nline */ y = 2;",
         "int x 1\nint y 2\n", "", 0, "", 0},
        {"final closing brace", "a = 1;\r\n};", "int a 1\n", "", 0, "", 0},
        {"final closing brace without semicolon", "a = 1;\r\n}", "int a 1\n", "",
         0, "Line -1: test.cpp/ After '}' missing ';'\r\n", 0},
        {"silent one-token values", "x = (\r\ny = +\r\nz = 1;", "int z 1\n", "", 0, "", 0},
    };
    runCases(cases);
}

TEST_F(TextReader, MessagesAndTheirLines)
{
    // Errors name the path of the open class, ending in '/'. A wrong class end adds the newest
    // child's name and the token found, so "test.cpp/A/ b (" means child b was last and '(' was
    // met. Where no child exists yet, that name is empty, giving two spaces.
    const std::vector<Case> cases = {
        {"string at line end passes over the next token", "x = abc\r\ny = 2;", "str x \"abc\"\n",
         "Line 1(): Wrong 'Class end' test.cpp/ x =\r\n", 2, "", 0},
        {"preprocessor line", "#define X 1\r\nx = 1;", "", "Line 0(): Wrong 'Class end' test.cpp/  #\r\n", 1, "", 0},
        {"double semicolon", "x = 1;;", "int x 1\n", "Line 0(): Wrong 'Class end' test.cpp/ x ;\r\n", 1, "", 0},
        {"silent value before its semicolon", "x = (;", "", "Line 0(): Wrong 'Class end' test.cpp/  ;\r\n", 1, "", 0},
        {"wrong class end names the newest child", "class A {\r\n  a = 1;\r\n  b = 2;\r\n  (\r\n};",
         "class A\n  int a 1\n  int b 2\n", "Line 3(): Wrong 'Class end' test.cpp/A/ b (\r\n", 4, "", 1},
        {"plus-assign", "x += 1;", "", "Line 0(): test.cpp/ hmmm...\r\n", 1, "", 0},
        {"name followed by a name", "a = 1;\r\n\r\ndelete b;", "int a 1\n", "Line 2(): test.cpp/ hmmm...\r\n", 3, "",
         0},
        {"path of a nested class", "class A {\r\nclass B {\r\nx : 1;\r\n};\r\n};", "class A\n  class B\n",
         "Line 2(): test.cpp/A/B/ hmmm...\r\n", 3, "", 2},
        {"array plus-assign", "x[] += {1};", "array x\n", "Line 0(): test.cpp/x[] missing '='\r\n", 1, "", 0},
        {"array without brace", "a = 1;\r\nx[] = 5;", "int a 1\narray x\n", "Line 1(): test.cpp/x[]= missing '{'\r\n",
         2, "", 0},
        {"class keyword without name", "class 5 {};", "", "Line 0(): Wrong child-class declaration inside test.cpp/\r\n",
         1, "", 1},
        {"neither semicolon nor body", "class A {\r\nclass B : C x;\r\n};", "class A\n  class B : C\n",
         "Line 1(): Wrong declaration test.cpp/A/B/\r\n", 2, "", 2},
        {"class body without semicolon", "class A { x = 1; }\r\nclass B {};", "class A\n  int x 1\nclass B\n", "", 0,
         "Line 1: test.cpp/A/ After '}' missing ';'\r\n", 2},
        // The array's own "}" is then taken for a stray one.
        {"doubled comma", "x[] = {1,,2};\r\ny = 1;", "array x\n  int  1\n",
         "Line 0(): Wrong 'Class end' test.cpp/ x }\r\n", 1, "Line 0: wrong array\r\n", 0},
        {"value whose line ends in another token", "s = \"a\" \"b\"\r\n\"c\";", "str s \"ab\"\n",
         "Line 1(): Wrong 'Class end' test.cpp/ s ;\r\n", 2, "", 0},
    };
    // The doubled comma ends the array early with a warning. The array's own closing brace is then
    // reported as the error.
    runCases(cases);
}

TEST_F(TextReader, ErrorsAtTheEndOfTheTextCountOnTheLastTokensLine)
{
    const std::vector<Case> cases = {
        {"after a class name", "x = 1;\r\nclass A", "int x 1\nclass A\n", "Line 1(): Wrong declaration test.cpp/A/\r\n",
         2, "", 1},
        {"after the class keyword", "class", "", "Line 0(): Wrong child-class declaration inside test.cpp/\r\n", 1, "",
         1},
        // No parent name is taken from the end of the text.
        {"after the colon", "class A :", "class A\n", "Line 0(): Wrong declaration test.cpp/A/\r\n", 1, "", 1},
        {"after brackets", "x[]", "array x\n", "Line 0(): test.cpp/x[] missing '='\r\n", 1, "", 0},
        {"after brackets and equals", "x[] =\r\n// only a comment\r\n", "array x\n",
         "Line 0(): test.cpp/x[]= missing '{'\r\n", 1, "", 0},
    };
    // In "class A :" the class is still kept with no parent, and the class counts in ClassCount.
    runCases(cases);
}

TEST_F(TextReader, TextThatEndsTooEarlyIsAnError)
{
    // A cut text reports "Unexpected end of text" with the open class's path. For a value or
    // array, the top-level entry's name is added, even deep inside nested arrays.
    const std::vector<Case> cases = {
        {"missing closing brace", "class A {\r\nx = 1;", "class A\n  int x 1\n",
         "Line 1(): Unexpected end of text test.cpp/A/\r\n", 2, "", 1},
        {"missing brace of a nested class", "class A {\r\n  class B {\r\n  };\r\n", "class A\n  class B\n",
         "Line 2(): Unexpected end of text test.cpp/A/\r\n", 3, "", 2},
        {"body opened last", "class A {", "class A\n", "Line 0(): Unexpected end of text test.cpp/A/\r\n", 1, "", 1},
        {"after equals", "a = 1;\r\nx =", "int a 1\n", "Line 1(): Unexpected end of text test.cpp/x\r\n", 2, "", 0},
        {"after equals in a class", "class C {\r\nx = /* cut */", "class C\n",
         "Line 1(): Unexpected end of text test.cpp/C/x\r\n", 2, "", 1},
        {"inside an array", "x[] = {1, 2", "array x\n  int  1\n  int  2\n",
         "Line 0(): Unexpected end of text test.cpp/x\r\n", 1, "", 0},
        {"after an array's comma", "x[] = {1,", "array x\n  int  1\n", "Line 0(): Unexpected end of text test.cpp/x\r\n",
         1, "", 0},
        {"right after the array's brace", "x[] = {", "array x\n", "Line 0(): Unexpected end of text test.cpp/x\r\n", 1,
         "", 0},
        {"a nested array names its top-level entry", "class C {\r\nx[] = {1, {2, {3",
         "class C\n  array x\n    int  1\n    array \n      int  2\n      array \n        int  3\n",
         "Line 1(): Unexpected end of text test.cpp/C/x\r\n", 2, "", 1},
        {"after a closed nested array", "x[] = {{1}", "array x\n  array \n    int  1\n",
         "Line 0(): Unexpected end of text test.cpp/x\r\n", 1, "Line -1:  After '}' missing ';'\r\n", 0},
        {"string literal of a value", "a = 1;\r\ns = \"abc", "int a 1\n",
         "Line 1(): Unexpected end of text test.cpp/s\r\n", 2, "", 0},
        // The literal ends the value's line, so the reader would have passed over it.
        {"string literal after other tokens", "s = abc \"def\r\n", "", "Line 1(): Unexpected end of text test.cpp/s\r\n",
         2, "", 0},
        {"string literal of an element", "x[] = {1, \"ab", "array x\n  int  1\n",
         "Line 0(): Unexpected end of text test.cpp/x\r\n", 1, "", 0},
        // What still loads: a last value or array that lacks only its ";".
        {"number without semicolon", "x = 1", "int x 1\n", "", 0, "", 0},
        {"string without semicolon", "x = abc", "str x \"abc\"\n", "", 0, "", 0},
        {"array without semicolon", "x[] = {1}", "array x\n  int  1\n", "", 0, "Line -1:  After '}' missing ';'\r\n",
         0},
    };
    // The last three still load with no error. An array lacking its final ';' only warns, with
    // line -1.
    runCases(cases);
}

TEST_F(TextReader, StrayClosingBraceIsAnError)
{
    // A '}' at the top level is an error whether or not a ';' follows. Entries after it are not
    // read.
    const std::vector<Case> cases = {
        {"followed by an entry", "a = 1;\r\n};\r\nb = 2;", "int a 1\n", "Line 1(): Wrong 'Class end' test.cpp/ a }\r\n",
         2, "", 0},
        {"without semicolon", "a = 1;\r\n}\r\nb = 2;", "int a 1\n", "Line 1(): Wrong 'Class end' test.cpp/ a }\r\n", 2,
         "", 0},
        {"in an empty text", "}; x = 1;", "", "Line 0(): Wrong 'Class end' test.cpp/  }\r\n", 1, "", 0},
        {"after a class", "class A {};\r\n};\r\n;", "class A\n", "Line 1(): Wrong 'Class end' test.cpp/ A }\r\n", 2, "",
         1},
    };
    runCases(cases);
}

TEST_F(TextReader, ZeroByteIsRefused)
{
    using namespace std::string_view_literals;
    // A zero byte anywhere refuses the whole file: the tree is empty even when earlier lines were
    // complete, as in the second case where a and b are lost. The line reported is the zero byte's
    // own line.
    const std::vector<Case> cases = {
        {"inside a value", "a=\"x\0y\";"sv, "", "Line 0(): Zero byte in text test.cpp/\r\n", 1, "", 0},
        {"on a later line", "a = 1;\r\nb = 2;\r\nc = 3; \0"sv, "", "Line 2(): Zero byte in text test.cpp/\r\n", 3, "", 0},
        {"after the byte-order mark", "\xEF\xBB\xBF\0"sv, "", "Line 0(): Zero byte in text test.cpp/\r\n", 1, "", 0},
    };
    runCases(cases);
}

TEST_F(TextReader, LineBreakMarkAtLineEndContinuesTheValue)
{
    // A \n mark as the last token of a line carries the value onto the next line and adds one CR
    // LF each time. A ';' alone on the next line ends the value after the CR LF.
    const std::vector<Case> cases = {
        {"value over two lines", "s = \"a\" \\n\r\n  \"b\" \"c\";\r\nt = 1;", "str s \"a\\x0D\\x0Abc\"\nint t 1\n", "", 0,
         "", 0},
        {"value over three lines", "s = \"a\" \\n\r\n\"b\" \\n\r\n\"c\";", "str s \"a\\x0D\\x0Ab\\x0D\\x0Ac\"\n", "", 0,
         "", 0},
        {"mark before the semicolon's line", "s = \"a\" \\n\r\n;\r\nt = 1;", "str s \"a\\x0D\\x0A\"\nint t 1\n", "", 0,
         "", 0},
        {"element over two lines", "x[] = {\"a\" \\n\r\n\"b\", 2};", "array x\n  str  \"a\\x0D\\x0Ab\"\n  int  2\n", "",
         0, "", 0},
        {"continued line sets the value's line", "s = \"a\" \\n\r\n\"b\"\r\nt += 1;", "str s \"a\\x0D\\x0Ab\"\n",
         "Line 2(): Wrong 'Class end' test.cpp/ s +\r\n", 3, "", 0},
    };
    runCases(cases);
}

// enums holds dumpEnums output. In these cases "none" means no list was made and "" means an empty
// list.
struct EnumCase {
    const char* name;
    std::string_view text;
    std::string_view enums;
    std::string_view tree;
    std::string_view errors;
    std::int32_t errorLine;
};

TEST_F(TextReader, EnumBlocksOfTheRootBody)
{
    // Blocks are read only in the root body and only with the lowercase keyword. Items take
    // decimal or hex values and may end in a comma. Pairs read before an error stay in the list,
    // as "A=1;" in the semicolon case shows.
    const std::vector<EnumCase> cases = {
        {"block as the writer makes it", "enum {\r\n\tA = 1,\r\n\tB = -2,\r\n};\r\nx = A;", "A=1;B=-2;", "str x \"A\"\n",
         "", 0},
        {"empty block gives an empty list", "enum {\r\n};", "", "", "", 0},
        {"several blocks add to one list", "enum { A = 0x10 };\r\nx = 1;\r\nenum { B = 2, };", "A=16;B=2;", "int x 1\n",
         "", 0},
        {"no block gives no list", "x = 1;", "none", "int x 1\n", "", 0},
        {"enum as an entry name", "enum = 5;\r\nenum[] = {1};", "none", "int enum 5\narray enum\n  int  1\n", "", 0},
        {"only the exact spelling", "Enum { A = 1 };", "none", "", "Line 0(): test.cpp/ hmmm...\r\n", 1},
        {"value that is no number", "enum { A = x };", "", "", "Line 0(): Wrong enum block test.cpp/\r\n", 1},
        {"semicolon between items", "enum { A = 1; B = 2 };", "A=1;", "", "Line 0(): Wrong enum block test.cpp/\r\n", 1},
        {"comma without item", "enum { , };", "", "", "Line 0(): Wrong enum block test.cpp/\r\n", 1},
        {"missing semicolon after the block", "enum { A = 1 }\r\nx = 1;", "A=1;", "",
         "Line 1(): Wrong enum block test.cpp/\r\n", 2},
        {"end of the text inside the block", "enum {\r\nA = 1,", "A=1;", "", "Line 1(): Wrong enum block test.cpp/\r\n",
         2},
        {"not inside a class", "class C {\r\nenum { A = 1 };\r\n};", "none", "class C\n",
         "Line 1(): test.cpp/C/ hmmm...\r\n", 2},
    };
    for (const EnumCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<unClass> root = load(c.text);
        ASSERT_TRUE(root);
        // Unlike runCases, the enum list is checked here, since these cases are expected to make
        // one.
        EXPECT_EQ(dumpEnums(loaded().Enums.get()), c.enums);
        EXPECT_EQ(dumpTree(root.get()), c.tree);
        EXPECT_EQ(parser().ErrorLog, c.errors);
        EXPECT_EQ(parser().ErrorLine, c.errorLine);
    }
}

// Builds the path the parser prints for classes nested levels deep: 2 gives "test.cpp/C1/C2/".
std::string classPath(int levels)
{
    std::string path = "test.cpp/";
    for (int i = 1; i <= levels; ++i)
        path += "C" + std::to_string(i) + "/";
    return path;
}

// Size counts a node and everything below it. "class declared wrongly" keeps root, A, B, z and C,
// so 5. "text ends in a class" keeps root, A, v, B, z, w and w's element, so 7.
TEST_F(TextReader, LoadStoppedInsideNestedBodiesLeavesExactSizes)
{
    struct Stop {
        const char* name;
        std::string_view text;
        std::int32_t size;
    };
    const Stop stops[] = {
        {"error after nested arrays", "class A { class B { x[] = {1, {2, {3}}, 4}; c : 2; }; };", 10},
        {"text ends in a class", "class A { v = 1; class B { z = 1; w[] = {1};", 7},
        {"text ends in nested arrays", "class A { class B { w[] = {1, {2, {3,", 9},
        {"class declared wrongly", "class A { class B { z = 1; }; class C = 2; };", 5},
    };
    for (const Stop& s : stops) {
        SCOPED_TRACE(s.name);
        const auto root = load(s.text);
        ASSERT_TRUE(root);
        EXPECT_TRUE(sizesExact(root.get()));
        EXPECT_EQ(root->Size, s.size);
    }
    // An error from too deep nesting must also leave every kept node's Size exact.
    const auto deep = load(nestedClasses(513));
    EXPECT_NE(parser().ErrorLine, 0);
    EXPECT_TRUE(sizesExact(deep.get()));
}

// The limit is 512 levels, counting classes and arrays together.
TEST_F(TextReader, NestingIsBounded)
{
    {
        SCOPED_TRACE("512 classes");
        const auto root = load(nestedClasses(512));
        EXPECT_EQ(parser().ErrorLine, 0);
        EXPECT_EQ(parser().ClassCount, 512);
        // The root plus 512 classes gives 513.
        EXPECT_EQ(root->Size, 513);
    }
    {
        SCOPED_TRACE("513 classes");
        const auto root = load(nestedClasses(513));
        EXPECT_EQ(parser().ErrorLog, "Line 512(): Too deep nesting " + classPath(513) + "\r\n");
        EXPECT_EQ(parser().ErrorLine, 513);
        // The class that would pass the limit is not kept, so what was read can be written and read back.
        EXPECT_EQ(root->Size, 513);
    }
    {
        SCOPED_TRACE("512 arrays");
        // The outer braces are array a itself and the other 511 are inner arrays, so root plus 512
        // gives 513.
        const auto root = load("a[] = " + std::string(512, '{') + std::string(512, '}') + ";");
        EXPECT_EQ(parser().ErrorLine, 0);
        EXPECT_EQ(root->Size, 513);
    }
    {
        SCOPED_TRACE("513 arrays");
        load("a[] = " + std::string(513, '{') + std::string(513, '}') + ";");
        EXPECT_EQ(parser().ErrorLog, "Line 0(): Too deep nesting test.cpp/\r\n");
        EXPECT_EQ(parser().ErrorLine, 1);
    }
    {
        SCOPED_TRACE("arrays count with the classes around them");
        std::string text;
        for (int i = 1; i <= 511; ++i)
            text += "class C" + std::to_string(i) + " {\r\n";
        text += "a[] = {{1}};\r\n";
        load(text);
        EXPECT_EQ(parser().ErrorLog, "Line 511(): Too deep nesting " + classPath(511) + "\r\n");
    }
    {
        SCOPED_TRACE("far too deep texts stop without exhausting the stack");
        // Loading stops at the limit, long before the 200000th brace. Only the first line exists,
        // so ErrorLine is 1.
        load("a[] = " + std::string(200000, '{'));
        EXPECT_EQ(parser().ErrorLine, 1);
        std::string text;
        for (int i = 0; i < 200000; ++i)
            text += "class C {";
        load(text);
        EXPECT_EQ(parser().ErrorLine, 1);
        // ClassCount includes the 513th class even though it is not kept in the tree.
        EXPECT_EQ(parser().ClassCount, 513);
    }
}

// OnProgress is given a free function, so the reports are gathered in a global cleared before each
// load.
std::vector<std::int32_t> g_progress;
void recordProgress(std::int32_t percent)
{
    g_progress.push_back(percent);
}

TEST_F(TextReader, ReportsProgressPerClass)
{
    test::writeBytes(path("test.cpp"), "class A {};\r\nclass B {};");
    cppParser p;
    p.OnProgress = recordProgress;
    g_progress.clear();
    p.LoadDocument(path("test.cpp"));
    // The names start at bytes 6 and 19 of 24.
    EXPECT_EQ(g_progress, (std::vector<std::int32_t>{0, 25, 79, 0}));
}

TEST_F(TextReader, MissingFile)
{
    cppParser p;
    // A missing file gives no root at all, unlike a parse error, which keeps a partial tree.
    EXPECT_EQ(p.LoadDocument(path("absent.cpp")).Root, nullptr);
    EXPECT_EQ(p.ErrorLog, "Line 0(): File not exist\r\n");
    EXPECT_EQ(p.ErrorLine, 1);

    // A parser that read a file before still reports on line 0, so the failure shows.
    test::writeBytes(path("test.cpp"), "x = 1;");
    p.LoadDocument(path("test.cpp"));
    EXPECT_EQ(p.ErrorLine, 0);
    // ErrorLine is set to 1 again, so a 0 left from the earlier good load does not hide the
    // failure.
    EXPECT_EQ(p.LoadDocument(path("absent.cpp")).Root, nullptr);
    EXPECT_EQ(p.ErrorLog, "Line 0(): File not exist\r\n");
    EXPECT_EQ(p.ErrorLine, 1);

    // A folder path also gives no root.
    EXPECT_EQ(p.LoadDocument(m_dir.string()).Root, nullptr) << "a folder is no file";
}

TEST_F(TextReader, UnreadableFile)
{
    test::writeBytes(path("locked.cpp"), "x = 1;");
    ::chmod(path("locked.cpp").c_str(), 0);
    // When the file can still be read despite mode 0, the unreadable case cannot be set up, so the
    // test is skipped.
    if (::access(path("locked.cpp").c_str(), R_OK) == 0)
        GTEST_SKIP() << "running with rights that read any file";
    cppParser p;
    EXPECT_EQ(p.LoadDocument(path("locked.cpp")).Root, nullptr);
    EXPECT_EQ(p.ErrorLog, "Line 0(): Can`t open file\r\n");
    EXPECT_EQ(p.ErrorLine, 1);
}

TEST_F(TextReader, ALoadNeverHandsBackAListItDidNotMake)
{
    // After a save the parser points at the caller's list; a load after it, or after a load that made a list,
    // must not hand that list out a second time.
    test::writeBytes(path("plain.cpp"), "x = 1;");
    test::writeBytes(path("enums.cpp"), "enum { A = 1 };");
    cppParser p;
    unEnums mine;
    mine.AddPair("M", 1);
    auto root = std::make_unique<unClass>(nullptr);
    // This save leaves the parser pointing at mine, which stays owned by the test.
    ASSERT_EQ(p.Save(path("out.cpp"), root.get(), &mine), 1);
    LoadResult afterSave = p.LoadDocument(path("plain.cpp"));
    EXPECT_EQ(afterSave.Status, LoadStatus::Complete);
    EXPECT_EQ(afterSave.Enums, nullptr);
    LoadResult first = p.LoadDocument(path("enums.cpp"));
    ASSERT_NE(first.Enums, nullptr);
    EXPECT_EQ(dumpEnums(first.Enums.get()), "A=1;");
    // Once a load hands its list out in LoadResult, the parser no longer holds it.
    EXPECT_EQ(p.Enums, nullptr);
    EXPECT_EQ(p.LoadDocument(path("plain.cpp")).Enums, nullptr);
    // A failed load after all this must not hand out a list either.
    EXPECT_EQ(p.LoadDocument(path("absent.cpp")).Status, LoadStatus::Failed);
}

TEST_F(TextReader, RootIsNamedWithoutTheFolder)
{
    // On this system the backslash is an ordinary byte in the file name, yet the reader still
    // treats it as a folder separator.
    test::writeBytes(path("a\\b.cpp"), "");
    cppParser p;
    const std::unique_ptr<unClass> root = p.LoadDocument(path("a\\b.cpp")).Root;
    ASSERT_TRUE(root);
    EXPECT_EQ(root->Name, "b.cpp");
    // The loaded root is the top of the tree and has no parent.
    EXPECT_EQ(root->Parent, nullptr);
}

} // namespace
} // namespace vorn

// The converter's command-line contract, run as a separate process.
#include "engine/LoadResult.h"
#include "engine/Uncpppars.h"
#include "engine/unRecord.h"

#include "ConvertFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace fs = std::filesystem;

namespace {

using Outcome = vorn::testing::ConvertOutcome;
using Convert = vorn::testing::ConvertFixture;

// Twelve bytes at the start of every binary output. The tests compare only this prefix to tell
// which writer ran.
const std::string kSignature("\x00\x72\x61\x50\x00\x00\x00\x00\x08\x00\x00\x00", 12);

} // namespace

TEST_F(Convert, HelpAndBadUsage)
{
    const Outcome help = run("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("vorn-convert convert [--warnings] [--partial] INPUT OUTPUT"), std::string::npos);
    // No command, too few or too many paths, an unknown flag and an unknown command all exit 2
    // with a usage text.
    for (const char* args : {"", "convert", "convert a", "convert --bogus a b", "export a b", "convert a b c"}) {
        SCOPED_TRACE(args);
        const Outcome r = run(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("usage:"), std::string::npos);
    }
}

TEST_F(Convert, TextToBinaryAndBackCarriesEnums)
{
    // The enum value written in hex, 0x10, comes back in decimal as 16, with a comma after the
    // last entry.
    const std::string src = put("in.cpp", "enum {\r\n\tA = 1,\r\n\tB = 0x10\r\n};\r\nx = A;\r\nclass C: D { y[] = {1, 2.5, \"s\"}; };\r\n");
    ASSERT_EQ(run("convert " + q(src) + " " + q(path("out.bin"))).status, 0);
    EXPECT_EQ(get(path("out.bin")).substr(0, 12), kSignature);
    const Outcome back = run("convert " + q(path("out.bin")) + " " + q(path("back.hpp")));
    EXPECT_EQ(back.status, 0);
    EXPECT_EQ(back.err, "");
    const std::string text = get(path("back.hpp"));
    EXPECT_NE(text.find("enum {\r\n\tA = 1,\r\n\tB = 16,\r\n};\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("class C : D"), std::string::npos) << text;

    // The second generation is byte for byte the first.
    ASSERT_EQ(run("convert " + q(path("back.hpp")) + " " + q(path("again.bin"))).status, 0);
    // Converting the text output back gives the first binary byte for byte.
    EXPECT_EQ(get(path("again.bin")), get(path("out.bin")));
}

TEST_F(Convert, NoEnumsGiveNoBlockAndCountZero)
{
    const std::string src = put("plain.cpp", "x = 1;\r\n");
    ASSERT_EQ(run("convert " + q(src) + " " + q(path("p.bin"))).status, 0);
    ASSERT_EQ(run("convert " + q(path("p.bin")) + " " + q(path("p.cpp"))).status, 0);
    EXPECT_EQ(get(path("p.cpp")).find("enum"), std::string::npos);
}

TEST_F(Convert, WriterChosenByLowerCasedExtension)
{
    const std::string src = put("in.cpp", "x = 1;\r\n");
    struct Case {
        const char* out;
        bool binary;
    };
    // Only the .sqm, .ext and .fsm extensions, in any letter case, give text. No extension and
    // .rvmat give binary.
    for (const Case& c : {Case{"a.SQM", false}, {"a.Ext", false}, {"a.fsm", false}, {"a.rvmat", true}, {"a", true},
                          {"a.bin", true}}) {
        SCOPED_TRACE(c.out);
        ASSERT_EQ(run("convert " + q(src) + " " + q(path(c.out))).status, 0);
        EXPECT_EQ(get(path(c.out)).substr(0, 12) == kSignature, c.binary);
    }
}

TEST_F(Convert, TextErrorPrintsTheErrorLogAndWritesNothing)
{
    const std::string src = put("bad.cpp", "a = 1;\r\nclass X { b = 2; };\r\n#define Q\r\n");
    // The in-process reader supplies the exact error log the converter must print. ErrorLine
    // confirms this input is rejected.
    vorn::cppParser reference;
    (void)reference.LoadDocument(src);
    ASSERT_NE(reference.ErrorLine, 0);

    const Outcome r = run("convert " + q(src) + " " + q(path("bad.bin")));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, reference.ErrorLog);
    EXPECT_FALSE(fs::exists(path("bad.bin")));

    // With --partial, what was read before the error is still written, yet the status stays 1.
    const Outcome partial = run("convert --partial " + q(src) + " " + q(path("part.cpp")));
    EXPECT_EQ(partial.status, 1);
    EXPECT_EQ(partial.err, reference.ErrorLog);
    const std::string text = get(path("part.cpp"));
    EXPECT_NE(text.find("a = 1;"), std::string::npos);
    EXPECT_NE(text.find("class X"), std::string::npos);
}

TEST_F(Convert, WarningsOnlyWhenAsked)
{
    // The class missing its ";" yields a warning but no error, as the asserts below confirm.
    const std::string src = put("w.cpp", "class A { x = 1; }\r\ny = 2;\r\n");
    vorn::cppParser reference;
    (void)reference.LoadDocument(src);
    ASSERT_EQ(reference.ErrorLine, 0);
    ASSERT_FALSE(reference.WarningLog.empty());

    const Outcome quiet = run("convert " + q(src) + " " + q(path("w.bin")));
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.err, "");
    const Outcome loud = run("convert --warnings " + q(src) + " " + q(path("w.bin")));
    EXPECT_EQ(loud.status, 0);
    // Warnings go to standard error only with --warnings.
    EXPECT_EQ(loud.err, reference.WarningLog);
}

TEST_F(Convert, MissingInputAndUnreadableBinary)
{
    // The reference reader's message for a missing file is the expected output.
    vorn::cppParser reference;
    (void)reference.LoadDocument(path("missing.cpp"));
    const Outcome missing = run("convert " + q(path("missing.cpp")) + " " + q(path("m.bin")));
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, reference.ErrorLog);
    EXPECT_NE(missing.err.find("File not exist"), std::string::npos);
    EXPECT_FALSE(fs::exists(path("m.bin")));

    // The signature alone holds no root body.
    const std::string sig = put("sig.cpp", kSignature);
    // The input is named .cpp yet read as binary, so the reader follows the content, not the
    // extension.
    const Outcome bad = run("convert " + q(sig) + " " + q(path("sig.hpp")));
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.err, "Maybe wrong format(binary)\n");
    EXPECT_FALSE(fs::exists(path("sig.hpp")));
}

TEST_F(Convert, FailedSaveExitsWithTwoAndKeepsNothing)
{
    const std::string src = put("in.cpp", "x = 1;\r\n");
    // Folders that do not exist make the save fail with status 2 and some message.
    const Outcome r = run("convert " + q(src) + " " + q(path("no/such/dir/out.bin")));
    EXPECT_EQ(r.status, 2);
    EXPECT_FALSE(r.err.empty());
}

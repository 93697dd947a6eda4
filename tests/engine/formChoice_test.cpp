/*
 * Checks how the engine picks a file form. The writer's form comes from the target's extension,
 * ignoring case and looking only after the last separator of either kind. The reader's form comes
 * from whether the file starts with kBinarySignature. Each form maps to its own parser, and loads
 * of either form report status, errors and warnings in the same way.
 */
#include "engine/FormChoice.h"

#include "engine/LoadResult.h"
#include "engine/Unbinpars.h"
#include "engine/Uncpppars.h"
#include "scratchFolder.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

struct FormFiles : test::ScratchFolder {
    // Writes the bytes into the scratch folder and returns the path, so each case reads as a name
    // plus its contents.
    std::string file(const char* name, const std::string& bytes) const
    {
        const std::string p = path(name);
        put(p, bytes);
        return p;
    }
};

} // namespace

TEST(FormChoice, WriterByExtension)
{
    struct Case {
        const char* name;
        bool text;
    };
    // Only the last extension counts. A folder named like a text file does not make its contents
    // text, and a name that is only an extension is still text.
    const Case cases[] = {
        {"a.cpp", true}, {"A.CPP", true}, {"m.Sqm", true}, {"x.hpp", true}, {"d.ext", true}, {"f.fsm", true},
        {"c.bin", false}, {"c.rvmat", false}, {"noext", false}, {"dir.cpp/file", false}, {"dir.cpp\\file", false},
        {"a.cpp.bin", false}, {"a.bin.cpp", true}, {".cpp", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FormOfTarget(c.name), c.text ? FileForm::Text : FileForm::Binary);
    }
}

TEST_F(FormFiles, ReaderBySignature)
{
    const std::string sig("\x00\x72\x61\x50\x00\x00\x00\x00\x08\x00\x00\x00", 12);
    EXPECT_EQ(sig, std::string(reinterpret_cast<const char*>(kBinarySignature), sizeof kBinarySignature));
    // The leading bytes decide whatever the extension. Only 11 of them, one changed byte or a
    // missing file all fall back to Text.
    EXPECT_EQ(FormOfFile(file("a.cpp", sig + "rest")), FileForm::Binary);
    EXPECT_EQ(FormOfFile(file("exact", sig)), FileForm::Binary);
    EXPECT_EQ(FormOfFile(file("short.bin", sig.substr(0, 11))), FileForm::Text);
    std::string other = sig;
    other[8] = 7;
    EXPECT_EQ(FormOfFile(file("other.bin", other)), FileForm::Text);
    EXPECT_EQ(FormOfFile(path("missing")), FileForm::Text);
}

TEST(FormChoice, EachFormHasItsParserAndFilter)
{
    EXPECT_NE(dynamic_cast<cppParser*>(MakeParser(FileForm::Text).get()), nullptr);
    EXPECT_NE(dynamic_cast<binParser*>(MakeParser(FileForm::Binary).get()), nullptr);
}

TEST_F(FormFiles, ALoadSaysWhatWentWrongWhicheverFormItWas)
{
    const std::string sig(reinterpret_cast<const char*>(kBinarySignature), sizeof kBinarySignature);
    struct Case {
        const char* name;
        std::string bytes;
        LoadStatus status;
        std::string errors;
        std::string warnings;
    };
    const Case cases[] = {
        {"whole.cpp", "a = 1;", LoadStatus::Complete, "", ""},
        {"warned.cpp", "x[] = {1,,2};", LoadStatus::Complete, "", "Line 0: wrong array\r\n"},
        {"wrong.cpp", "a = 1;\r\nb = 2;;", LoadStatus::Failed, "Line 1(): Wrong 'Class end' wrong.cpp/ b ;\r\n", ""},
        {"header.bin", sig, LoadStatus::Failed, "Maybe wrong format(binary)", ""},
        {"cut.bin", sig + std::string(4, '\0'), LoadStatus::Partial,
         "Maybe wrong format(binary): only part of the file was read", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = file(c.name, c.bytes);
        const LoadResult loaded = MakeParser(FormOfFile(path))->LoadDocument(path);
        EXPECT_EQ(loaded.Status, c.status);
        EXPECT_EQ(loaded.Errors, c.errors);
        EXPECT_EQ(loaded.Warnings, c.warnings);
    }
}

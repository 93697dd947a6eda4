#include "engine/FormChoice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace vorn;

TEST(FormChoice, WriterByExtension)
{
    struct Case {
        const char* name;
        bool text;
    };
    const Case cases[] = {
        {"a.cpp", true}, {"A.CPP", true}, {"m.Sqm", true}, {"x.hpp", true}, {"d.ext", true}, {"f.fsm", true},
        {"c.bin", false}, {"c.rvmat", false}, {"noext", false}, {"dir.cpp/file", false}, {"dir.cpp\\file", false},
        {"a.cpp.bin", false}, {"a.bin.cpp", true}, {".cpp", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsTextFormName(c.name), c.text);
    }
}

TEST(FormChoice, ReaderBySignature)
{
    const auto dir = std::filesystem::temp_directory_path() / ("vorn-form-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto file = [&](const char* name, const std::string& bytes) {
        const auto p = (dir / name).string();
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    };
    const std::string sig("\x00\x72\x61\x50\x00\x00\x00\x00\x08\x00\x00\x00", 12);
    EXPECT_TRUE(HasBinarySignature(file("a.cpp", sig + "rest")));
    EXPECT_TRUE(HasBinarySignature(file("exact", sig)));
    EXPECT_FALSE(HasBinarySignature(file("short.bin", sig.substr(0, 11))));
    std::string other = sig;
    other[8] = 7;
    EXPECT_FALSE(HasBinarySignature(file("other.bin", other)));
    EXPECT_FALSE(HasBinarySignature((dir / "missing").string()));
    std::filesystem::remove_all(dir);
}

// Inputs the fuzzers turned up, kept so that what they showed stays true.
#include "engine/LoadResult.h"
#include "engine/Unbinpars.h"
#include "engine/Uncpppars.h"
#include "engine/unEnums.h"
#include "engine/unRecord.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

using namespace vorn;
namespace fs = std::filesystem;

TEST(FuzzFindings, DeclaredClassLosesItsParentNameInTheBinaryForm)
{
    // The binary form writes a declaration as a bare name, so «class A : B;» comes back as «class A;».
    const fs::path dir = fs::temp_directory_path() / ("vorn-findings-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string text = (dir / "in.cpp").string(), bin = (dir / "out.bin").string();
    std::ofstream(text, std::ios::binary) << "class Bullet_545x39 : Bullet_Base;\r\nx = 1;\r\n";

    cppParser reader;
    const LoadResult loaded = reader.LoadDocument(text);
    const std::unique_ptr<unClass>& root = loaded.Root;
    ASSERT_EQ(reader.ErrorLine, 0);
    const auto* declared = static_cast<unClass*>(root->GetChild(0));
    ASSERT_TRUE(declared->IsVirtual);
    EXPECT_EQ(declared->Inherits, "Bullet_Base");

    binParser writer;
    ASSERT_EQ(writer.Save(bin, root.get(), nullptr), 1);
    binParser binReader;
    const LoadResult reloaded = binReader.LoadDocument(bin);
    const std::unique_ptr<unClass>& back = reloaded.Root;
    ASSERT_TRUE(back);
    ASSERT_EQ(back->GetCount(), 2u);
    const auto* again = static_cast<unClass*>(back->GetChild(0));
    EXPECT_EQ(again->Type, rtClass);
    EXPECT_EQ(again->Name, "Bullet_545x39");
    EXPECT_TRUE(again->IsVirtual);
    EXPECT_EQ(again->Inherits, "");
    fs::remove_all(dir);
}

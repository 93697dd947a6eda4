// File routines: parts of a path, existence, folder searches.
#include "platform/FileUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

namespace vorn {
namespace {

// Both '/' and '\' end the folder part. ExtractFilePath keeps the last separator, and
// ExtractFileDir drops it except at the root, where "/" stays. The extension starts at the last
// dot of the name only, so the dot in the folder of "dir.d/noext" gives no extension,
// "file.tar.gz" gives ".gz" and ".hidden" gives the whole name. A path ending in a separator has
// an empty name.
TEST(FileUtils, PathPartsTakeBothSeparators)
{
    struct Case {
        const char* path;
        const char* folderWithSeparator;
        const char* folder;
        const char* name;
        const char* ext;
    };
    const Case cases[] = {
        {"/a/b/c.cpp", "/a/b/", "/a/b", "c.cpp", ".cpp"},
        {"C:\\x\\y\\z.bin", "C:\\x\\y\\", "C:\\x\\y", "z.bin", ".bin"},
        {"mixed/dir\\file.tar.gz", "mixed/dir\\", "mixed/dir", "file.tar.gz", ".gz"},
        {"plain", "", "", "plain", ""},
        {"dir.d/noext", "dir.d/", "dir.d", "noext", ""},
        {"/root.txt", "/", "/", "root.txt", ".txt"},
        {"trailing/", "trailing/", "trailing", "", ""},
        {".hidden", "", "", ".hidden", ".hidden"},
        {"", "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ExtractFilePath(c.path), c.folderWithSeparator);
        EXPECT_EQ(ExtractFileDir(c.path), c.folder);
        EXPECT_EQ(ExtractFileName(c.path), c.name);
        EXPECT_EQ(ExtractFileExt(c.path), c.ext);
    }
}

// Each test gets its own folder under the system temp folder, named after the test. It is removed
// before it is created, so files left by an earlier run do not count, and removed again in
// TearDown.
class FolderTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_dir = std::filesystem::temp_directory_path() /
                ("vorn-files-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }
    // Creates a file holding one byte.
    void touch(const std::string& name) { std::ofstream(m_dir / name) << "x"; }
    // The folder with a trailing '/', ready to have a name or pattern appended.
    std::string folder() const { return m_dir.string() + "/"; }

    std::filesystem::path m_dir;
};

TEST_F(FolderTest, FileExistsOnlyForFiles)
{
    touch("a.txt");
    std::filesystem::create_directory(m_dir / "sub");
    EXPECT_TRUE(FileExists(folder() + "a.txt"));
    // A folder is not a file, and the missing and empty paths give false as well.
    EXPECT_FALSE(FileExists(folder() + "sub"));
    EXPECT_FALSE(FileExists(folder() + "missing.txt"));
    EXPECT_FALSE(FileExists(""));
}

TEST_F(FolderTest, SearchMatchesWithoutRegardToCaseAndMarksFolders)
{
    touch("english.lng");
    touch("German.LNG");
    touch("notes.lngx");
    touch("readme.txt");
    touch(".hidden.lng");
    std::filesystem::create_directory(m_dir / "folder.lng");

    std::map<std::string, int> found;
    TSearchRec rec;
    // FindFirst and FindNext return 0 while they fill rec with a match; FindClose follows the
    // loop.
    for (int r = FindFirst(folder() + "*.LNG", faAnyFile, rec); r == 0; r = FindNext(rec))
        found[rec.Name] = rec.Attr;
    FindClose(rec);

    // Matching ignores case, and the pattern must reach the end of the name, so "notes.lngx" is
    // left out. Names starting with a dot are found, and so are folders: folders have Attr
    // faDirectory and these files have 0.
    const std::map<std::string, int> expected = {
        {"english.lng", 0}, {"German.LNG", 0}, {".hidden.lng", 0}, {"folder.lng", faDirectory}};
    EXPECT_EQ(found, expected);
}

TEST_F(FolderTest, SearchOfAMissingFolderOrWithoutMatchFindsNothing)
{
    touch("a.txt");
    TSearchRec rec;
    EXPECT_NE(FindFirst(folder() + "*.lng", faAnyFile, rec), 0);
    FindClose(rec);
    // FindNext after a failed FindFirst fails too, and FindClose is still called.
    EXPECT_NE(FindFirst(folder() + "nowhere/*.txt", faAnyFile, rec), 0);
    EXPECT_NE(FindNext(rec), 0);
    FindClose(rec);
}

TEST_F(FolderTest, QuestionMarkMatchesOneCharacter)
{
    touch("a1.txt");
    touch("a12.txt");
    TSearchRec rec;
    // '?' takes exactly one character, so "a1.txt" matches and "a12.txt" does not, and ".TXT"
    // matches ".txt".
    ASSERT_EQ(FindFirst(folder() + "a?.TXT", faAnyFile, rec), 0);
    EXPECT_EQ(rec.Name, "a1.txt");
    EXPECT_NE(FindNext(rec), 0);
    FindClose(rec);
}

} // namespace
} // namespace vorn

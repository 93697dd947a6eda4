// INI files: reads that never fail, writes that keep the rest of the file, names matched without regard to case.
#include "platform/Exception.h"
#include "platform/IniFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vorn {
namespace {

// Fixture that gives each test its own empty folder, so no two tests share a config.ini. The write
// and read helpers bypass TIniFile and handle raw bytes, so line endings and high bytes are
// compared exactly.
class IniFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The test's name keeps different tests' folders apart, and remove_all first clears
        // anything left by an earlier run that was cut short.
        m_dir = std::filesystem::temp_directory_path() /
                ("vorn-ini-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        m_path = (m_dir / "config.ini").string();
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }
    // Binary mode keeps "\r\n" and "\n" exactly as given. The temporary stream is flushed and
    // closed at the end of the statement, before TIniFile looks at the file.
    void write(const std::string& text) { std::ofstream(m_path, std::ios::binary) << text; }
    std::string read() const
    {
        std::ifstream in(m_path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::filesystem::path m_dir;
    std::string m_path;
};

TEST_F(IniFileTest, MissingFileSectionOrKeyGivesTheDefault)
{
    // Constructed before the file exists, yet the later read sees the written file, so contents
    // are not captured when the object is made.
    TIniFile ini(m_path);
    EXPECT_EQ(ini.ReadString("Language", "Language", "english"), "english");
    write("[Work]\r\nLastDir=/tmp\r\n");
    EXPECT_EQ(ini.ReadString("Language", "Language", "english"), "english");
    EXPECT_EQ(ini.ReadString("Work", "Other", "d"), "d");
    EXPECT_EQ(ini.ReadString("Work", "LastDir", "d"), "/tmp");
}

TEST_F(IniFileTest, NamesMatchWithoutRegardToCase)
{
    write("[mfile]\nnew1=Neu\n[MENU]\n  MFile = Datei  \n");
    TIniFile ini(m_path);
    EXPECT_EQ(ini.ReadString("MFile", "New1", ""), "Neu");
    EXPECT_EQ(ini.ReadString("Menu", "mfile", ""), "Datei");
    ini.WriteString("MENU", "MFILE", "File");
    // Only the value part of the matched line is replaced. The key keeps its own spelling and
    // leading spaces up to and including '=', the old value and its surrounding spaces vanish, and
    // the section header keeps its case.
    EXPECT_EQ(read(), "[mfile]\nnew1=Neu\n[MENU]\n  MFile =File\n");
}

TEST_F(IniFileTest, EmptyValueIsNotTheDefault)
{
    write("[Quest]\nLoadthis=\n");
    // A key that exists with nothing after '=' yields the empty string, not the default passed in.
    EXPECT_EQ(TIniFile(m_path).ReadString("Quest", "Loadthis", "Loadthis"), "");
}

TEST_F(IniFileTest, WriteReplacesOneKeyAndKeepsEveryOtherLine)
{
    const std::string before = "; comment\r\n[About]\r\nLang=Deutsch\r\n\r\n[Menu]\r\nMFile=Datei\r\nTools=Werkzeuge\r\n";
    write(before);
    TIniFile ini(m_path);
    // Section and key are found whatever their case, and the line keeps its original "MFile"
    // spelling and its CRLF ending.
    ini.WriteString("menu", "mfile", "Akte");
    EXPECT_EQ(read(), "; comment\r\n[About]\r\nLang=Deutsch\r\n\r\n[Menu]\r\nMFile=Akte\r\nTools=Werkzeuge\r\n");
    // A new key in an existing section lands after Lang=Deutsch, before the blank line that ends
    // [About], and takes the file's CRLF ending.
    ini.WriteString("About", "Author", "Me");
    EXPECT_EQ(read(), "; comment\r\n[About]\r\nLang=Deutsch\r\nAuthor=Me\r\n\r\n[Menu]\r\nMFile=Akte\r\nTools=Werkzeuge\r\n");
    // A section that does not exist is appended at the end of the file, header first, with the
    // file's CRLF ending.
    ini.WriteString("Grid", "Type", "Type");
    EXPECT_EQ(read(), "; comment\r\n[About]\r\nLang=Deutsch\r\nAuthor=Me\r\n\r\n[Menu]\r\nMFile=Akte\r\nTools=Werkzeuge\r\n"
                      "[Grid]\r\nType=Type\r\n");
}

TEST_F(IniFileTest, WriteCreatesAMissingFileAndKeepsAFileWithoutLastNewline)
{
    TIniFile ini(m_path);
    ini.WriteString("Language", "Language", "english");
    ini.WriteString("Work", "LastDir", "");
    // With no file at all, the new file gets CRLF endings, and an empty value is written as
    // "LastDir=".
    EXPECT_EQ(read(), "[Language]\r\nLanguage=english\r\n[Work]\r\nLastDir=\r\n");
    write("[A]\nx=1");
    ini.WriteString("A", "y", "2");
    // The file's own "\n" ending is reused, and the missing final newline after x=1 is supplied
    // before the new key.
    EXPECT_EQ(read(), "[A]\nx=1\ny=2\n");
}

TEST_F(IniFileTest, ValuesReadBackAsWritten)
{
    TIniFile ini(m_path);
    // Each value is something a parser could misread: surrounding spaces, quotes, '=', a leading
    // bracket or semicolon, and high bytes. Every one must come back byte for byte while
    // overwriting the same key.
    const std::string values[] = {"", " lead", "trail ", "\"quoted\"", "'single'", "a=b", "\xE9\xC3\xA4 bytes", "[x]", ";semi"};
    for (const std::string& v : values) {
        SCOPED_TRACE(v);
        ini.WriteString("S", "k", v);
        EXPECT_EQ(ini.ReadString("S", "k", "default"), v);
    }
}

TEST_F(IniFileTest, FirstOfRepeatedSectionsAndKeysCounts)
{
    // Duplicates are left as they are; only the first k of the first [S] is read and rewritten.
    write("[S]\nk=1\nk=2\n[S]\nk=3\n");
    TIniFile ini(m_path);
    EXPECT_EQ(ini.ReadString("S", "k", ""), "1");
    ini.WriteString("S", "k", "9");
    EXPECT_EQ(read(), "[S]\nk=9\nk=2\n[S]\nk=3\n");
}

TEST_F(IniFileTest, ByteOrderMarkIsKept)
{
    // The three leading bytes must not become part of the first section header on read, and are
    // written back in front of it.
    write("\xEF\xBB\xBF[S]\r\nk=1\r\n");
    TIniFile ini(m_path);
    EXPECT_EQ(ini.ReadString("S", "k", ""), "1");
    ini.WriteString("S", "k", "2");
    EXPECT_EQ(read(), "\xEF\xBB\xBF[S]\r\nk=2\r\n");
}

TEST_F(IniFileTest, FailedWriteRaisesUnableToWrite)
{
    // Two ways the target cannot be written: a parent folder that does not exist, and a path that
    // names a folder.
    struct Case {
        const char* name;
        std::string path;
    };
    std::filesystem::create_directory(m_dir / "afolder");
    const Case cases[] = {
        {"missing folder", (m_dir / "Lang" / "english.lng").string()},
        {"path is a folder", (m_dir / "afolder").string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TIniFile ini(c.path);
        try {
            ini.WriteString("Menu", "MFile", "MFile");
            ADD_FAILURE() << "no error";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), "Unable to write to " + c.path);
        }
        // The failed write leaves nothing readable, so the read falls back to the default.
        EXPECT_EQ(ini.ReadString("Menu", "MFile", "def"), "def");
    }
}

// Inode number of path, or 0 when stat fails. A changed inode shows the file was replaced rather
// than rewritten in place.
ino_t inodeOf(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

TEST_F(IniFileTest, OnlyAChangedValueIsWrittenAndThenTheFileIsReplacedWhole)
{
    // Each write below gives a key the value it already reads as. The quoted blank line shows the
    // comparison is made on the value as read, not on the raw text of the line.
    write("[S]\r\nk=v\r\nblank = \" x \"\r\nempty=\r\n");
    const std::string before = read();
    const ino_t original = inodeOf(m_path);
    TIniFile ini(m_path);
    ini.WriteString("S", "k", "v");
    ini.WriteString("s", "BLANK", " x ");
    ini.WriteString("S", "empty", "");
    EXPECT_EQ(inodeOf(m_path), original); // not even rewritten in place
    EXPECT_EQ(read(), before);

    ini.WriteString("S", "k", "w");
    // A changed value gives a new inode: the new text is written to another file, which then takes
    // the name config.ini.
    EXPECT_NE(inodeOf(m_path), original);
    EXPECT_EQ(read(), "[S]\r\nk=w\r\nblank = \" x \"\r\nempty=\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir), {}), 1); // no temporary stays

    std::filesystem::create_directory(m_dir / "real");
    std::filesystem::rename(m_path, m_dir / "real" / "config.ini");
    // config.ini becomes a relative symlink to the moved file. The write must go through to the
    // target rather than replace the link with a plain file.
    std::filesystem::create_symlink("real/config.ini", m_path);
    ini.WriteString("S", "k", "linked");
    EXPECT_TRUE(std::filesystem::is_symlink(m_path));
    EXPECT_EQ(ini.ReadString("S", "k", ""), "linked");
}

// Runs body as the user nobody in a child process (root writes through any protection); its result.
int asNobody(const std::function<int()>& body)
{
    // Forking keeps the test process itself root, so dropping privileges lasts only for one case.
    // The child leaves through _exit, which runs no atexit handlers or static destructors, so the
    // copied test state is not torn down in the child.
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The group is changed first because, once the uid is dropped, the process may no longer
        // change its group. Exit code 100 marks a failed switch.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(100);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // 101 when the child did not exit normally, for example when it was killed by a signal such as
    // the abort from an uncaught exception.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 101;
}

TEST_F(IniFileTest, AnOrdinaryUserMeetsTheProtectionOfFileAndFolder)
{
    // Both chown and switching to another user need root.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    struct Case {
        const char* what;
        uid_t folderOwner;
        mode_t fileMode;
        const char* value;
        bool raises;
    };
    // The cases vary the folder's owner and the file's mode. A raise is expected only when the
    // value changes, because an unchanged value is never written. The third case shows that a
    // write-protected file is not replaced even when nobody owns its folder.
    const Case cases[] = {
        {"read-only folder, value unchanged", 0, 0644, "v", false},
        {"read-only folder, value changed", 0, 0644, "changed", true},
        {"write-protected file, value changed", 65534, 0444, "changed", true},
        {"write-protected file, value unchanged", 65534, 0444, "v", false},
    };
    const std::string text = "[S]\nk=v\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write(text);
        // The file always belongs to uid and gid 65534; only its mode and the folder's owner
        // change from case to case.
        ASSERT_EQ(::chown(m_path.c_str(), 65534, 65534), 0);
        ASSERT_EQ(::chmod(m_path.c_str(), c.fileMode), 0);
        ASSERT_EQ(::chown(m_dir.c_str(), c.folderOwner, c.folderOwner), 0);
        const int result = asNobody([&] {
            try {
                TIniFile(m_path).WriteString("S", "k", c.value);
                return 0;
            } catch (const Exception& e) {
                // 1 means the expected message, and 2 means any other Exception text.
                return e.Message() == "Unable to write to " + m_path ? 1 : 2;
            }
        });
        // The folder goes back to root before the checks, so a failed expectation cannot leave the
        // next case or TearDown with a folder owned by nobody.
        ASSERT_EQ(::chown(m_dir.c_str(), 0, 0), 0);
        EXPECT_EQ(result, c.raises ? 1 : 0);
        // Whether or not the write raised, the text is unchanged and no temporary file is left
        // beside it.
        EXPECT_EQ(read(), text);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir), {}), 1);
    }
}

} // namespace
} // namespace vorn

// INI files: reads that never fail, writes that keep the rest of the file, names matched without regard to case.
#include "platform/Exception.h"
#include "platform/IniFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace vorn {
namespace {

class IniFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_dir = std::filesystem::temp_directory_path() /
                ("vorn-ini-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        m_path = (m_dir / "config.ini").string();
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }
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
    EXPECT_EQ(read(), "[mfile]\nnew1=Neu\n[MENU]\n  MFile =File\n");
}

TEST_F(IniFileTest, EmptyValueIsNotTheDefault)
{
    write("[Quest]\nLoadthis=\n");
    EXPECT_EQ(TIniFile(m_path).ReadString("Quest", "Loadthis", "Loadthis"), "");
}

TEST_F(IniFileTest, WriteReplacesOneKeyAndKeepsEveryOtherLine)
{
    const std::string before = "; comment\r\n[About]\r\nLang=Deutsch\r\n\r\n[Menu]\r\nMFile=Datei\r\nTools=Werkzeuge\r\n";
    write(before);
    TIniFile ini(m_path);
    ini.WriteString("menu", "mfile", "Akte");
    EXPECT_EQ(read(), "; comment\r\n[About]\r\nLang=Deutsch\r\n\r\n[Menu]\r\nMFile=Akte\r\nTools=Werkzeuge\r\n");
    ini.WriteString("About", "Author", "Me");
    EXPECT_EQ(read(), "; comment\r\n[About]\r\nLang=Deutsch\r\nAuthor=Me\r\n\r\n[Menu]\r\nMFile=Akte\r\nTools=Werkzeuge\r\n");
    ini.WriteString("Grid", "Type", "Type");
    EXPECT_EQ(read(), "; comment\r\n[About]\r\nLang=Deutsch\r\nAuthor=Me\r\n\r\n[Menu]\r\nMFile=Akte\r\nTools=Werkzeuge\r\n"
                      "[Grid]\r\nType=Type\r\n");
}

TEST_F(IniFileTest, WriteCreatesAMissingFileAndKeepsAFileWithoutLastNewline)
{
    TIniFile ini(m_path);
    ini.WriteString("Language", "Language", "english");
    ini.WriteString("Work", "LastDir", "");
    EXPECT_EQ(read(), "[Language]\r\nLanguage=english\r\n[Work]\r\nLastDir=\r\n");
    write("[A]\nx=1");
    ini.WriteString("A", "y", "2");
    EXPECT_EQ(read(), "[A]\nx=1\ny=2\n");
}

TEST_F(IniFileTest, ValuesReadBackAsWritten)
{
    TIniFile ini(m_path);
    const std::string values[] = {"", " lead", "trail ", "\"quoted\"", "'single'", "a=b", "\xE9\xC3\xA4 bytes", "[x]", ";semi"};
    for (const std::string& v : values) {
        SCOPED_TRACE(v);
        ini.WriteString("S", "k", v);
        EXPECT_EQ(ini.ReadString("S", "k", "default"), v);
    }
}

TEST_F(IniFileTest, FirstOfRepeatedSectionsAndKeysCounts)
{
    write("[S]\nk=1\nk=2\n[S]\nk=3\n");
    TIniFile ini(m_path);
    EXPECT_EQ(ini.ReadString("S", "k", ""), "1");
    ini.WriteString("S", "k", "9");
    EXPECT_EQ(read(), "[S]\nk=9\nk=2\n[S]\nk=3\n");
}

TEST_F(IniFileTest, ByteOrderMarkIsKept)
{
    write("\xEF\xBB\xBF[S]\r\nk=1\r\n");
    TIniFile ini(m_path);
    EXPECT_EQ(ini.ReadString("S", "k", ""), "1");
    ini.WriteString("S", "k", "2");
    EXPECT_EQ(read(), "\xEF\xBB\xBF[S]\r\nk=2\r\n");
}

TEST_F(IniFileTest, FailedWriteRaisesUnableToWrite)
{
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
        EXPECT_EQ(ini.ReadString("Menu", "MFile", "def"), "def");
    }
}

} // namespace
} // namespace vorn

// Every real file through the converter: text files reach a fixed point after one generation,
// binary files come back as the same tree unless the text form cannot hold what they hold.
#include "textTestSupport.h"

#include "engine/LoadResult.h"
#include "engine/Unbinpars.h"
#include "engine/Uncpppars.h"
#include "Corpus.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <memory>
#include <sys/wait.h>

namespace fs = std::filesystem;
using namespace vorn;

namespace {

// The converter's exit status; what it printed on standard error goes to err when given.
int convert(const fs::path& in, const fs::path& out, std::string* err = nullptr)
{
    const fs::path errFile = out.string() + ".err";
    const std::string cmd =
        std::string(VORN_CONVERT) + " convert '" + in.string() + "' '" + out.string() + "' 2>'" + errFile.string() + "'";
    const int raw = std::system(cmd.c_str());
    if (err)
        *err = test::readBytes(errFile.string());
    fs::remove(errFile);
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

void replaceAll(std::string& s, std::string_view from, std::string_view to)
{
    for (auto at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}

// The tree and enums of a binary file, with line breaks in strings in one spelling (the text form
// gives every break back as CR LF) and no enum table the same as an empty one.
std::string dumpBinary(const fs::path& p)
{
    binParser reader;
    const LoadResult loaded = reader.LoadDocument(p.string());
    const std::unique_ptr<unClass>& root = loaded.Root;
    const std::unique_ptr<unEnums>& enums = loaded.Enums;
    if (!root)
        return "<no root>";
    std::string dump = test::dumpTree(root.get());
    replaceAll(dump, "\\x0D\\x0A", "\\x0A");
    replaceAll(dump, "\\x0D", "\\x0A");
    return dump + (enums && enums->Count ? test::dumpEnums(enums.get()) : "");
}

class CorpusRoundTrip : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() / ("vorn-corpus-rt-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }
    fs::path m_dir;
};

} // namespace

TEST_F(CorpusRoundTrip, TextFilesReachAFixedPoint)
{
    VORN_NEED_CORPUS("text");
    const auto files = test::corpusFiles("text");
    int converted = 0;
    for (const fs::path& f : files) {
        SCOPED_TRACE(f.filename().string());
        const fs::path bin1 = m_dir / "g1.bin", text1 = m_dir / "g1.cpp", bin2 = m_dir / "g2.bin", text2 = m_dir / "g2.cpp";
        if (convert(f, bin1) != 0)
            continue; // files the text reader rejects are covered by the engine's corpus test
        ++converted;
        ASSERT_EQ(convert(bin1, text1), 0);
        ASSERT_EQ(convert(text1, bin2), 0);
        ASSERT_EQ(convert(bin2, text2), 0);
        EXPECT_EQ(test::readBytes(bin2), test::readBytes(bin1));
        EXPECT_EQ(test::readBytes(text2), test::readBytes(text1));
    }
    EXPECT_GT(converted, 40);
}

TEST_F(CorpusRoundTrip, BinaryFilesComeBackAsTheSameTree)
{
    VORN_NEED_CORPUS("binary");
    const auto files = test::corpusFiles("binary");
    // What the text form cannot hold, by file.
    const std::map<std::string, std::string> limits = {
        {"Exile_config.bin", "class 5x_22_LR_17_HMR_M: a digit followed by x starts no identifier, so the text stops there"},
    };
    // Strings with a lone LF, which the text form gives back as CR LF: said, then compared with breaks in one spelling.
    const std::map<std::string, std::string> lineBreaks = {
        {"HEMTT_cba_multiline.cfgconvert.bin", "Not readable as text: HEMTT_cba_multiline.cfgconvert.bin/multiline\n"},
    };
    // Entries of a kind the binary form does not define (arrays extended with +=): read only up to them.
    const std::set<std::string> partial = {
        "HEMTT_inheritence_array_extend.cfgconvert.bin",
        "HEMTT_nested_array.cfgconvert.bin",
    };
    for (const fs::path& f : files) {
        SCOPED_TRACE(f.filename().string());
        const fs::path text = m_dir / "b.cpp", back = m_dir / "b.bin";
        fs::remove(text);
        std::string err;
        const int first = convert(f, text, &err);
        if (partial.count(f.filename().string())) {
            EXPECT_EQ(first, 1);
            EXPECT_EQ(err, "Maybe wrong format(binary): only part of the file was read\n");
            EXPECT_FALSE(fs::exists(text));
            continue;
        }
        ASSERT_EQ(first, 0);
        if (limits.count(f.filename().string()))
            EXPECT_EQ(err.rfind("Not readable as text: Exile_config.bin/CfgMagazines/5x_22_LR_17_HMR_M/", 0), 0u) << err;
        else if (const auto said = lineBreaks.find(f.filename().string()); said != lineBreaks.end())
            EXPECT_EQ(err, said->second);
        else
            EXPECT_EQ(err, "");
        const int status = convert(text, back);
        const auto limit = limits.find(f.filename().string());
        if (limit != limits.end()) {
            EXPECT_EQ(status, 1) << limit->second;
            continue;
        }
        ASSERT_EQ(status, 0);
        EXPECT_EQ(dumpBinary(back), dumpBinary(f));
    }
}

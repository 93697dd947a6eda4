// Real text files: each loads (or fails for a reason of the accepted form), and comes back
// unchanged after being written and read again.
#include "engine/LoadResult.h"
#include "engine/Uncpppars.h"

#include "engine/unEnums.h"
#include "engine/unRecord.h"
#include "textTestSupport.h"
#include "Corpus.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>

namespace vorn {
namespace {

namespace fs = std::filesystem;

// The folder holding the corpus files and the SOURCES.tsv index read by indexedClassCounts.
const fs::path kCorpus = test::corpusDir();

// Files that use what the form has no rule for, with the error that stops them.
const std::map<std::string, std::string> kRejected = {
    // "delete X;" statements
    {"DAM_cfgorbat.fsm", "Line 3710(): DAM_cfgorbat.fsm/BIS/O_Brigade/ hmmm...\r\n"},
    {"HEMTT_delete_class.source.hpp", "Line 2(): HEMTT_delete_class.source.hpp/thing/ hmmm...\r\n"},
    // "+=" arrays
    {"HEMTT_inheritence_array_extend.source.hpp",
     "Line 2(): HEMTT_inheritence_array_extend.source.hpp/local/extend[] missing '='\r\n"},
    {"HEMTT_nested_array.source.hpp", "Line 3(): HEMTT_nested_array.source.hpp/values[] missing '='\r\n"},
    {"RHS_US_config.cpp", "Line 12290(): RHS_US_config.cpp/CfgWeapons/Put/muzzles[] missing '='\r\n"},
    // a macro defined in another file, standing alone on its line
    {"RHS_rhs_weap_rifles.hpp", "Line 280(): RHS_rhs_weap_rifles.hpp/rhs_weap_ak74m/ hmmm...\r\n"},
};

// True only when a '#' is the file's first byte or follows an LF. "x=1;\n#define" gives true,
// while " #x" or "a#b" gives false.
bool hasHashLine(const std::string& bytes)
{
    for (std::size_t at = 0; at < bytes.size(); ++at)
        if (bytes[at] == '#' && (at == 0 || bytes[at - 1] == '\n'))
            return true;
    return false;
}

// The class counts that the corpus's index gives for each file.
std::map<std::string, std::int32_t> indexedClassCounts()
{
    std::map<std::string, std::int32_t> counts;
    std::istringstream index(test::readBytes(kCorpus / "SOURCES.tsv"));
    const std::regex classes("classes=([0-9]+)");
    for (std::string line; std::getline(index, line);) {
        std::smatch m;
        // Only index lines that start with "text/" and hold classes=N count. The key is the text
        // between "text/" and the first tab, so "text/a.cpp\tclasses=12" maps "a.cpp" to 12.
        if (line.rfind("text/", 0) == 0 && std::regex_search(line, m, classes))
            counts[line.substr(5, line.find('\t') - 5)] = std::stoi(m[1]);
    }
    return counts;
}

class TextCorpus : public test::ScratchFolder {};

TEST_F(TextCorpus, FilesLoadAndSurviveWriteAndReread)
{
    VORN_NEED_CORPUS("text");
    const auto counts = indexedClassCounts();
    int loaded = 0;
    for (const fs::path& file : test::corpusFiles("text")) {
        const fs::directory_entry entry(file);
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        cppParser reader;
        // The LoadResult owns the root and the enum list. The reader keeps ErrorLog, ErrorLine and
        // ClassCount.
        const LoadResult result = reader.LoadDocument(entry.path().string());
        const std::unique_ptr<unClass>& root = result.Root;
        const std::unique_ptr<unEnums>& enums = result.Enums;
        ASSERT_TRUE(root);
        EXPECT_EQ(root->Name, name);

        // The reader has no preprocessor. A file with a line starting in '#' must fail with a
        // message ending " #\r\n", and is not written back.
        if (hasHashLine(test::readBytes(entry.path()))) {
            // No preprocessor: the "#" stops the load.
            EXPECT_NE(reader.ErrorLine, 0);
            EXPECT_TRUE(reader.ErrorLog.ends_with(" #\r\n")) << reader.ErrorLog;
            continue;
        }
        // Known rejects must fail with exactly their listed message, line included.
        if (const auto rejected = kRejected.find(name); rejected != kRejected.end()) {
            EXPECT_EQ(reader.ErrorLog, rejected->second);
            continue;
        }
        EXPECT_EQ(reader.ErrorLog, "");
        ASSERT_EQ(reader.ErrorLine, 0);
        // Files missing from the index skip the class-count check but are still written and read
        // again.
        if (const auto count = counts.find(name); count != counts.end()) {
            EXPECT_EQ(reader.ClassCount, count->second);
        }

        const std::string first = path("first.cpp");
        // Save is expected to return 1 on success. The tree and enum list stay owned by result.
        ASSERT_EQ(cppParser().Save(first, root.get(), enums.get()), 1);
        cppParser rereader;
        const LoadResult reloaded = rereader.LoadDocument(first);
        const std::unique_ptr<unClass>& back = reloaded.Root;
        const std::unique_ptr<unEnums>& backEnums = reloaded.Enums;
        ASSERT_TRUE(back);
        EXPECT_EQ(rereader.ErrorLog, "");
        EXPECT_EQ(rereader.ErrorLine, 0);
        // The reread must match the first load in class count, root Size and the full tree dump.
        EXPECT_EQ(rereader.ClassCount, reader.ClassCount);
        EXPECT_EQ(back->Size, root->Size);
        EXPECT_TRUE(test::dumpTree(back.get()) == test::dumpTree(root.get())) << "the tree changed";
        // Saving the reread tree must give the same bytes as the first save, so a written file is
        // stable after one pass.
        ASSERT_EQ(cppParser().Save(path("second.cpp"), back.get(), backEnums.get()), 1);
        EXPECT_TRUE(test::readBytes(path("second.cpp")) == test::readBytes(first)) << "a second save differs";
        ++loaded;
    }
    // Fails if every corpus file was skipped or rejected, so the round trip ran at least once.
    EXPECT_GT(loaded, 0);
}

} // namespace
} // namespace vorn

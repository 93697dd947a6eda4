#include "binaryTestSupport.h"
#include "Corpus.h"

#include <map>

using namespace vorn;
using namespace vorn::testing;
namespace fs = std::filesystem;

namespace {

using BinaryCorpus = BinaryFiles;

// Files that stop part-way, at an entry of kind 5 (an array extended with "+="), which the form does not allow.
struct Partial {
    std::size_t kindAt;  // offset of the refused kind byte
    const char* tree;
};

const std::map<std::string, Partial>& partialFiles()
{
    static const std::map<std::string, Partial> files = {
        {"HEMTT_inheritence_array_extend.cfgconvert.bin", {63, "class external; class local : external { }"}},
        {"HEMTT_nested_array.cfgconvert.bin",
         {165, R"(value[]={ { 1 }, { 2 } } value2[]={ { "test" }, "hello", { "hello", "hello" } } )"
               R"(modes[]={ "Single", "manual", "close", "short", "medium", "far_optic1", "far_optic2", "ACE_Burst_far" })"}},
    };
    return files;
}

} // namespace

TEST_F(BinaryCorpus, EveryFileLoadsAndSurvivesASave)
{
    VORN_NEED_CORPUS("binary");
    const std::vector<fs::path> files = test::corpusFiles("binary");
    std::size_t partial = 0;
    for (const fs::path& file : files) {
        const std::string name = file.filename().string();
        SCOPED_TRACE(name);
        Loaded first = loadFile(file.string());
        ASSERT_TRUE(first.root);
        EXPECT_EQ(first.root->Name, name);
        EXPECT_TRUE(sizesExact(first.root.get()));

        const auto known = partialFiles().find(name);
        if (known != partialFiles().end()) {
            ++partial;
            EXPECT_EQ(first.enums, nullptr);
            EXPECT_EQ(dump(first.root.get()), known->second.tree);
            EXPECT_EQ(get(file.string()).at(known->second.kindAt), '\x05');
        } else {
            EXPECT_NE(first.enums, nullptr) << "a complete load reads the enum table";
        }

        const std::string saved = save(first.root.get(), first.enums.get());
        Loaded again = loadFile(path("out.bin"));
        ASSERT_TRUE(again.root);
        again.root->Name = first.root->Name;
        EXPECT_TRUE(sameTree(first.root.get(), again.root.get()));
        // An empty table comes back as none where the root has no child bodies: its count 0 is the end word.
        const auto pairs = [](const unEnums* e) { return e ? enumText(e) : std::string("empty"); };
        EXPECT_EQ(pairs(again.enums.get()), pairs(first.enums.get()));
        EXPECT_EQ(save(again.root.get(), again.enums.get()), saved);
    }
    EXPECT_EQ(partial, partialFiles().size());
}

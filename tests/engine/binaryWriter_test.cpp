/*
 * Checks the bytes the binary writer produces and what its Save returns. Small trees are compared
 * byte for byte in hex, and counts are checked in their 7-bit-group form. A reused writer must lay
 * out each file exactly as a first save would. Other tests cover progress every fourth body, a
 * missing root or list, strings cut at zero bytes, failed saves that leave the old file in place,
 * and depths far beyond what the reader keeps.
 */
#include "binaryTestSupport.h"
#include "fileSizeLimit.h"

#include <csignal>
#include <sys/resource.h>

using namespace vorn;
using namespace vorn::testing;

namespace {

using BinaryWriter = BinaryFiles;

template <class T>
T* add(unContainer* parent, const char* name)
{
    auto node = std::make_unique<T>(parent);
    node->Name = name;
    T* raw = node.get();
    parent->AddChild(node.release());
    return raw;
}

std::unique_ptr<unClass> rootWithA()
{
    auto root = std::make_unique<unClass>(nullptr);
    add<unInt>(root.get(), "a")->Value = 1;
    return root;
}

// Uppercase two-digit hex for each byte, separated by single spaces, in the form of the expected
// strings.
std::string hexOf(const std::string& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        if (!out.empty())
            out += ' ';
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

} // namespace

TEST_F(BinaryWriter, WritesTheExampleFile)
{
    auto root = exampleTree();
    unEnums enums;
    enums.AddPair("E1", 5);
    const std::string file = save(root.get(), &enums, 4, true);
    EXPECT_EQ(hexOf(file), hexOf(exampleFile()));
    EXPECT_EQ(seenProgress(), (std::vector<std::int32_t>{0, 100}));
}

TEST_F(BinaryWriter, SmallFilesByteForByte)
{
    struct Case {
        const char* name;
        bool withA;
        std::vector<std::pair<const char*, std::int32_t>> enums;
        const char* hex;
    };
    // In each file, word 12 points at the table count, which also serves as the root's end word.
    // It is 0x1A = 26 after the a = 1 body and 0x12 = 18 after the empty body 00 00.
    const Case cases[] = {
        {"30 bytes: a = 1, no enums", true, {},
         "00 72 61 50 00 00 00 00 08 00 00 00 1A 00 00 00 00 01 01 02 61 00 01 00 00 00 00 00 00 00"},
        {"36 bytes: a = 1, X = 7", true, {{"X", 7}},
         "00 72 61 50 00 00 00 00 08 00 00 00 1A 00 00 00 00 01 01 02 61 00 01 00 00 00 01 00 00 00 58 00 07 00 00 00"},
        {"22 bytes: empty root, no enums", false, {},
         "00 72 61 50 00 00 00 00 08 00 00 00 12 00 00 00 00 00 00 00 00 00"},
        {"27 bytes: empty root, the empty enum page's pair", false, {{"", 0}},
         "00 72 61 50 00 00 00 00 08 00 00 00 12 00 00 00 00 00 01 00 00 00 00 00 00 00 00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto root = c.withA ? rootWithA() : std::make_unique<unClass>(nullptr);
        unEnums enums;
        for (const auto& [name, value] : c.enums)
            enums.AddPair(name, value);
        EXPECT_EQ(hexOf(save(root.get(), &enums)), c.hex);
    }
    // The 27-byte file reads back with its one pair.
    Loaded r = loadFile(path("out.bin"));
    ASSERT_TRUE(r.root);
    EXPECT_EQ(enumText(r.enums.get()), "=0");
}

TEST_F(BinaryWriter, BodyTrailerExactlyForClassesWithoutChildBodies)
{
    // K holds only a declaration, so it has no beClass entry and gets a trailer; an empty class likewise.
    auto declared = std::make_unique<unClass>(nullptr);
    add<unClass>(add<unClass>(declared.get(), "K"), "D")->IsVirtual = true;
    auto empty = std::make_unique<unClass>(nullptr);
    add<unClass>(empty.get(), "C");
    EXPECT_EQ(hexOf(save(declared.get(), nullptr)),
              "00 72 61 50 00 00 00 00 08 00 00 00 26 00 00 00 00 01 00 4B 00 1D 00 00 00 26 00 00 00 "
              "00 01 03 44 00 26 00 00 00 00 00 00 00");
    EXPECT_EQ(hexOf(save(empty.get(), nullptr)),
              "00 72 61 50 00 00 00 00 08 00 00 00 23 00 00 00 00 01 00 43 00 1D 00 00 00 23 00 00 00 "
              "00 00 23 00 00 00 00 00 00 00");
}

TEST_F(BinaryWriter, EverySaveLaysOutLikeAFirstSave)
{
    auto example = exampleTree();
    auto small = rootWithA();
    unEnums e1;
    e1.AddPair("E1", 5);
    const std::string first = save(example.get(), &e1);
    const std::string smallFirst = save(small.get(), nullptr);
    // K's entries end at 86, where the example's last subtree run ended.
    auto trap = std::make_unique<unClass>(nullptr);
    add<unStr>(add<unClass>(trap.get(), "K"), "s")->Value = std::string(50, 'v');
    const std::string trapFirst = save(trap.get(), nullptr);

    // One writer saves three different trees, twice over. Each output must equal its first save,
    // so nothing left from the previous Save may change the layout.
    binParser writer;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(writer.Save(path("again.bin"), example.get(), &e1), 1);
        EXPECT_EQ(get(path("again.bin")), first);
        ASSERT_EQ(writer.Save(path("again.bin"), trap.get(), nullptr), 1);
        EXPECT_EQ(get(path("again.bin")), trapFirst);
        ASSERT_EQ(writer.Save(path("again.bin"), small.get(), nullptr), 1);
        EXPECT_EQ(get(path("again.bin")), smallFirst);
    }
    // out.bin last held the trap tree, so the root, K and s give Size 3.
    Loaded r = loadFile(path("out.bin"));
    ASSERT_TRUE(r.root);
    EXPECT_EQ(r.root->Size, 3);
}

TEST_F(BinaryWriter, DeclarationsLoseTheirParentNameAndTheRootItsOwn)
{
    auto root = std::make_unique<unClass>(nullptr);
    root->Inherits = "Base";
    auto* d = add<unClass>(root.get(), "D");
    d->IsVirtual = true;
    d->Inherits = "P";
    add<unClass>(root.get(), "K")->Inherits = "Q";
    // Save clears the root's Inherits in memory. D, a declaration, is written without P, while K
    // keeps Q.
    save(root.get(), nullptr);
    EXPECT_EQ(root->Inherits, "");
    EXPECT_EQ(d->Inherits, "P"); // only the root changes in memory
    Loaded r = loadFile(path("out.bin"));
    ASSERT_TRUE(r.root);
    EXPECT_EQ(r.root->Inherits, "");
    EXPECT_EQ(dump(r.root.get()), "class D; class K : Q { }");
}

TEST_F(BinaryWriter, ValuesAndCounts)
{
    auto root = std::make_unique<unClass>(nullptr);
    add<unFloat>(root.get(), "f")->Value = 2.5f;
    add<unInt>(root.get(), "i")->Value = -1;
    const std::string file = save(root.get(), nullptr);
    // Empty parent name, count 2, then each entry's kind, type, name and value: 2.5f is 00 00 20
    // 40 and -1 is FF FF FF FF.
    EXPECT_EQ(hexOf(file.substr(16, 18)), "00 02 01 01 66 00 00 00 20 40 01 02 69 00 FF FF FF FF");

    auto wide = std::make_unique<unClass>(nullptr);
    for (int i = 0; i < 200; ++i)
        add<unInt>(wide.get(), "v");
    // 200 entries need two count bytes: C8 gives 0x48 = 72 with its high bit set, plus 01 * 128,
    // which makes 200.
    EXPECT_EQ(hexOf(save(wide.get(), nullptr).substr(17, 2)), "C8 01");

    struct Case {
        std::uint32_t elements;
        const char* count;
    };
    const Case cases[] = {{0, "00"}, {127, "7F"}, {128, "80 01"}, {16383, "FF 7F"}, {16384, "80 80 01"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elements);
        auto holder = std::make_unique<unClass>(nullptr);
        auto* arr = add<unArray>(holder.get(), "a");
        for (std::uint32_t i = 0; i < c.elements; ++i)
            add<unInt>(arr, "");
        const std::string bytes = save(holder.get(), nullptr);
        const std::string expected = fromHex(c.count);
        EXPECT_EQ(hexOf(bytes.substr(21, expected.size())), c.count);
        // The header (16), the body start 00 01 02 61 00 (5), the count, 5 bytes per int element
        // (type and value) and the final word 0. For 128 elements that is 16 + 5 + 2 + 640 + 4 =
        // 667.
        EXPECT_EQ(bytes.size(), 16 + 5 + expected.size() + 5 * c.elements + 4);
    }
}

TEST_F(BinaryWriter, ProgressEveryFourthBody)
{
    // Root, then classes nested seven deep with a declaration beside each: 8 bodies, 15 classes.
    auto root = std::make_unique<unClass>(nullptr);
    unClass* c = root.get();
    for (int i = 0; i < 7; ++i) {
        add<unClass>(c, "d")->IsVirtual = true;
        c = add<unClass>(c, "c");
    }
    struct Case {
        std::int32_t total;
        std::vector<std::int32_t> seen;
    };
    // Reports match bodies * 100 / total, truncated, at every fourth body. With 8 bodies and a
    // total of 15, that gives 400 / 15 = 26 and 800 / 15 = 53; a total of 0 leaves only the first
    // 0.
    const Case cases[] = {
        {0, {0}},
        {15, {0, 26, 53}},
        {5, {0, 80, 160}}, // a count past its total is passed on; the display clamps it
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.total);
        seenProgress().clear();
        binParser writer;
        writer.WriteTotal = k.total;
        writer.OnProgress = recordProgress;
        ASSERT_EQ(writer.Save(path("p.bin"), root.get(), nullptr), 1);
        EXPECT_EQ(writer.WriteCount, 9);
        EXPECT_EQ(seenProgress(), k.seen);
    }
}

TEST_F(BinaryWriter, MissingRootOrListWritesEmptyParts)
{
    unEnums enums;
    enums.AddPair("X", 7);
    binParser writer;
    // A null root is written as an empty body 00 00, so word 12 = 18 points at the table. A null
    // list is written as a count of 0.
    ASSERT_EQ(writer.Save(path("noroot.bin"), nullptr, &enums), 1);
    EXPECT_EQ(hexOf(get(path("noroot.bin"))),
              "00 72 61 50 00 00 00 00 08 00 00 00 12 00 00 00 00 00 01 00 00 00 58 00 07 00 00 00");
    ASSERT_EQ(writer.Save(path("nothing.bin"), nullptr, nullptr), 1);
    EXPECT_EQ(hexOf(get(path("nothing.bin"))), "00 72 61 50 00 00 00 00 08 00 00 00 12 00 00 00 00 00 00 00 00 00");
}

TEST_F(BinaryWriter, ZeroBytesEndTheStoredString)
{
    auto root = std::make_unique<unClass>(nullptr);
    // Strings are written up to their first zero byte, so this value is stored as ab and the enum
    // name X\0Y as X.
    add<unStr>(root.get(), "s")->Value = std::string("ab\0cd", 5);
    add<unStr>(root.get(), "after")->Value = "ok";
    unEnums enums;
    enums.AddPair(std::string_view("X\0Y", 3), 7);
    save(root.get(), &enums);
    Loaded r = loadFile(path("out.bin"));
    ASSERT_TRUE(r.root);
    EXPECT_EQ(dump(r.root.get()), R"(s="ab" after="ok")");
    EXPECT_EQ(enumText(r.enums.get()), "X=7"); // the fields after them are where they belong
}

TEST_F(BinaryWriter, FailedSavesSaySoAndKeepTheOldFile)
{
    auto root = exampleTree();
    binParser writer;
    writer.OnProgress = recordProgress;
    // A save into a folder that does not exist returns 0 before any progress is reported.
    EXPECT_EQ(writer.Save(path("no/such/folder.bin"), root.get(), nullptr), 0);
    EXPECT_TRUE(seenProgress().empty());

    put(path("keep.bin"), "precious");
    auto big = std::make_unique<unClass>(nullptr);
    for (int i = 0; i < 100; ++i)
        add<unStr>(big.get(), "s")->Value = std::string(100, 'x');
    std::int32_t result;
    {
        // Within this scope the file size limit is 1000, below what 100 strings of 100 bytes need,
        // so the save fails part-way.
        test::FileSizeLimit limit(1000);
        ASSERT_TRUE(limit.ok());
        result = writer.Save(path("keep.bin"), big.get(), nullptr);
    }

    EXPECT_EQ(result, 0);
    EXPECT_EQ(get(path("keep.bin")), "precious");
    // The failed save leaves the old contents and no extra file behind: keep.bin is the folder's
    // only entry.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir), {}), 1);
}

TEST_F(BinaryWriter, AnyDepthOfClassesIsWritten)
{
    // Far deeper than any reader nests, as repeated pastes of a class into its own subclass can make it.
    constexpr int kDepth = 10000;
    auto root = std::make_unique<unClass>(nullptr);
    unClass* c = root.get();
    for (int i = 0; i < kDepth; ++i) {
        add<unInt>(c, "v");
        c = add<unClass>(c, "c");
    }
    const std::string file = save(root.get(), nullptr);
    // Per level a SubtreeEnd (none for the root) and a body of 17 bytes; the deepest body is 00 00 with
    // its SubtreeEnd and trailer, and the enum count ends the file.
    EXPECT_EQ(file.size(), 16u + static_cast<std::size_t>(kDepth) * (4 + 17) - 4 + 10 + 4);
    Loaded r = loadFile(path("out.bin"));
    ASSERT_TRUE(r.root);
    EXPECT_EQ(r.root->Size, 1 + 512 + 513); // 512 levels whole (a class and v each), the 513th's v
    // The reader stops at its 512-level bound, so the load is partial and no table is read.
    EXPECT_EQ(r.enums, nullptr);
}

/*
 * Checks how the binary reader turns byte strings into a class tree, an enum list, a status and a
 * class count. Files are built by hand with Bytes, or made by damaging the shared example file
 * with patched, patchedWord and substr. A file opens with a 16-byte header whose word at 12 gives
 * the enum table's offset. The root's body follows, and each class entry holds the offset of its
 * own body, which is read depth first. Most damage must give a Partial load that keeps every entry
 * read before the fault, has no enum list and still has exact sizes, while a bad header gives no
 * root at all.
 */
#include "binaryTestSupport.h"

#include "engine/LoadResult.h"
#include "engine/Unfile.h"
#include "engine/unBuff.h"

using namespace vorn;
using namespace vorn::testing;

namespace {

using BinaryReader = BinaryFiles;

// A root holding the given body bytes (parent name, count, entries), its end word being the enum count of
// a table X = 7 that follows at once.
std::string withEnumX(const std::string& entries)
{
    // Word 12 is set to the offset just past the entries, so those four bytes are read both as the
    // root's end word and as the table's count. Because that count is 1 and not 0, the table is
    // read and gives X=7.
    Bytes b;
    b.header(0);
    b.s += entries;
    b.setWord(12, b.here());
    b.u32(1).str("X").u32(7);
    return b.s;
}

// The file is taken by value, so each case damages its own copy. The value is cast to char, so
// 0xFF stores the byte FF.
std::string patched(std::string file, std::size_t at, int value)
{
    file[at] = static_cast<char>(value);
    return file;
}

// Overwrites four bytes in the file's byte order: 26 is stored as 1A 00 00 00.
std::string patchedWord(std::string file, std::size_t at, std::uint32_t value)
{
    Bytes b{std::move(file)};
    b.setWord(at, value);
    return b.s;
}

// A damaged file and what a load keeps of it.
struct PartialCase {
    const char* name;
    std::string bytes;
    const char* tree;
    // Class bodies the load read, counting the root; a declaration adds none.
    std::int32_t classCount;
};

// Every damaged load must meet these checks: a Partial status, exactly the entries read before the
// fault, no enum list and sizes that still add up.
void expectPartial(const Loaded& r, const PartialCase& c)
{
    ASSERT_TRUE(r.root);
    EXPECT_EQ(r.status, LoadStatus::Partial);
    EXPECT_EQ(dump(r.root.get()), c.tree);
    EXPECT_EQ(r.enums, nullptr);
    EXPECT_EQ(r.classCount, c.classCount);
    EXPECT_TRUE(sizesExact(r.root.get()));
}

} // namespace

TEST_F(BinaryReader, ReadsTheExampleFile)
{
    Loaded r = load(exampleFile(), true);
    ASSERT_TRUE(r.root);
    EXPECT_EQ(r.status, LoadStatus::Complete);
    EXPECT_EQ(dump(r.root.get()), kExampleTree);
    EXPECT_EQ(r.root->Name, "in.bin");
    EXPECT_EQ(r.root->Inherits, "");
    EXPECT_EQ(enumText(r.enums.get()), "E1=5");
    EXPECT_EQ(r.classCount, 3);
    // Size counts the root and every record below it, 11 for the example.
    EXPECT_EQ(r.root->Size, 11);
    EXPECT_TRUE(sizesExact(r.root.get()));
    // The progress reports begin and end with 0, with rising values between.
    EXPECT_EQ(seenProgress(), (std::vector<std::int32_t>{0, 16, 62, 82, 0}));
}

TEST_F(BinaryReader, RootEndWordDecidesWhetherTheEnumTableIsRead)
{
    struct Case {
        const char* name;
        std::string bytes;
        const char* enums;
    };
    // Word 12 is 0x1A = 26, where the root's body ends, so the end word and the table count are
    // the same four bytes. Here they are 0, so no table is read and the list is null ("none").
    const std::string thirty = fromHex("00 72 61 50 00 00 00 00 08 00 00 00 1A 00 00 00"
                                       "00 01 01 02 61 00 01 00 00 00 00 00 00 00");
    // The same file with that word set to 1: the table at 26 then holds one pair, X = 7.
    const std::string thirtySix = fromHex("00 72 61 50 00 00 00 00 08 00 00 00 1A 00 00 00"
                                          "00 01 01 02 61 00 01 00 00 00 01 00 00 00 58 00 07 00 00 00");
    // A child class makes the root's end word its SubtreeEnd, so a table of count 0 is read: an empty list.
    const std::string childAndNoEnums = fromHex("00 72 61 50 00 00 00 00 08 00 00 00 23 00 00 00"
                                                "00 01 00 43 00 1D 00 00 00"
                                                "23 00 00 00 00 00 23 00 00 00"
                                                "00 00 00 00");
    const Case cases[] = {
        {"30 bytes, table of count 0 is the end word 0", thirty, "none"},
        {"36 bytes, count 1", thirtySix, "X=7"},
        {"child class, count 0", childAndNoEnums, "empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Loaded r = load(c.bytes);
        ASSERT_TRUE(r.root);
        EXPECT_EQ(r.status, LoadStatus::Complete) << "an end word of 0 says there is no table";
        EXPECT_EQ(enumText(r.enums.get()), c.enums);
    }
    // The root body shared by the first two cases, parsed as a=1 with one class body, the root.
    EXPECT_EQ(dump(load(thirty).root.get()), "a=1");
    EXPECT_EQ(load(thirty).classCount, 1);
    EXPECT_EQ(dump(load(childAndNoEnums).root.get()), "class C { }");
}

TEST_F(BinaryReader, EveryKindAndTypeIncludingTheUnwrittenCodes)
{
    Bytes body;
    // Empty parent name, then 9 entries. Each Alt code reads like its plain counterpart, and the
    // last entry has an empty name and an empty value.
    body.u8(0).cint(9);
    body.u8(beValue).u8(bvString).str("s").str("v");
    body.u8(beValue).u8(bvStringAlt).str("alt").str("w");
    body.u8(beValue).u8(bvFloat).str("f").f32(-0.25f);
    // The word FFFFFFFF comes back as -1, so integers are read as signed 32-bit values.
    body.u8(beValue).u8(bvInt).str("i").u32(0xFFFFFFFF);
    body.u8(beExtern).str("D");
    body.u8(beExternAlt).str("E");
    // Five elements, one of each value type, plus an empty nested array that dumps as {  }.
    body.u8(beArray).str("arr").cint(5);
    body.u8(bvString).str("a").u8(bvStringAlt).str("b").u8(bvFloat).f32(1.5f).u8(bvInt).u32(7);
    body.u8(bvArray).cint(0);
    body.u8(beArray).str("empty").cint(0);
    body.u8(beValue).u8(bvString).str("").str("");
    Loaded r = load(withEnumX(body.s));
    ASSERT_TRUE(r.root);
    EXPECT_EQ(dump(r.root.get()),
              R"(s="v" alt="w" f=-0.250000 i=-1 class D; class E; arr[]={ "a", "b", 1.500000, 7, {  } } empty[]={  } ="")");
    EXPECT_EQ(enumText(r.enums.get()), "X=7");
    EXPECT_TRUE(sizesExact(r.root.get()));
    EXPECT_EQ(r.classCount, 1); // declarations have no body
}

TEST_F(BinaryReader, RootParentNameIsKept)
{
    // The root's own parent name is kept as Inherits on load, although the writer drops it on
    // save.
    Loaded r = load(withEnumX(Bytes().str("Base").cint(0).s));
    ASSERT_TRUE(r.root);
    EXPECT_EQ(r.root->Inherits, "Base");
}

TEST_F(BinaryReader, CompressedCounts)
{
    struct Case {
        const char* name;
        std::string count;
        std::uint32_t elements;  // elements present after the count
        std::uint32_t expected;  // elements read
    };
    // Counts use 7 bits per byte, low group first, and a set high bit means another byte follows:
    // AC 02 is 0x2C + 2 * 128 = 300. Overlong forms padded with zero groups are accepted.
    const Case cases[] = {
        {"0", "00", 0, 0},
        {"127", "7F", 127, 127},
        {"128", "80 01", 128, 128},
        {"300", "AC 02", 300, 300},
        {"16383", "FF 7F", 16383, 16383},
        {"16384", "80 80 01", 16384, 16384},
        {"overlong zero", "80 80 80 00", 0, 0},
        {"overlong one: groups of 0 add nothing", "81 80 80 80 80 80 00", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes body;
        // One array entry named a, whose count bytes come straight from the case, followed by
        // exactly that many integer elements.
        body.u8(0).cint(1).u8(beArray).str("a").hex(c.count);
        for (std::uint32_t i = 0; i < c.elements; ++i)
            body.u8(bvInt).u32(i);
        Loaded r = load(withEnumX(body.s));
        ASSERT_TRUE(r.root);
        ASSERT_EQ(r.root->Count, 1u);
        // The array is the root's only entry.
        const auto* arr = static_cast<const unArray*>(r.root->First());
        EXPECT_EQ(arr->Count, c.expected);
        EXPECT_EQ(enumText(r.enums.get()), "X=7");
    }
}

// No file can hold 2^31 items, so such a count fails its body or table instead of hiding what follows it.
TEST_F(BinaryReader, CountsOf2To31OrMoreAreDamage)
{
    // Every group counts: none of these reads as its low 32 bits (0, 1, 2, 5).
    for (const char* count : {"80 80 80 80 08", "FF FF FF FF 0F", "80 80 80 80 F8 01", "80 80 80 80 10",
                              "81 80 80 80 10", "82 80 80 80 70", "81 80 80 80 80 01", "85 80 80 80 80 05",
                              "80 80 80 80 80 80 80 80 80 80 80 01"}) {
        SCOPED_TRACE(count);
        // Each count is at least 2^31; for example 80 80 80 80 08 is 8 << 28. The array comes
        // after kept=1, so kept=1 survives and the file is marked Partial.
        Bytes array;
        array.u8(0).cint(2).u8(beValue).u8(bvInt).str("kept").u32(1);
        array.u8(beArray).str("a").hex(count).u8(bvInt).u32(5);
        Loaded r = load(withEnumX(array.s));
        ASSERT_TRUE(r.root);
        EXPECT_EQ(r.status, LoadStatus::Partial);
        EXPECT_EQ(dump(r.root.get()), "kept=1");
        EXPECT_EQ(r.enums, nullptr);
        EXPECT_TRUE(sizesExact(r.root.get()));

        // The same count used as the root's entry count keeps no entry at all.
        Loaded entries = load(withEnumX(Bytes().u8(0).hex(count).u8(beExtern).str("C").s));
        ASSERT_TRUE(entries.root);
        EXPECT_EQ(entries.status, LoadStatus::Partial);
        EXPECT_EQ(entries.root->Count, 0u);
        EXPECT_EQ(entries.enums, nullptr);
    }
    // The largest count that may be is read, and its body fails only where its items run out.
    Bytes largest;
    largest.u8(0).cint(2).u8(beValue).u8(bvInt).str("kept").u32(1);
    // FF FF FF FF 07 is 2^31 - 1. It is accepted, and the body then fails once its single element
    // is used up.
    largest.u8(beArray).str("a").hex("FF FF FF FF 07").u8(bvInt).u32(5);
    Loaded most = load(withEnumX(largest.s));
    ASSERT_TRUE(most.root);
    EXPECT_EQ(most.status, LoadStatus::Partial);
    EXPECT_EQ(dump(most.root.get()), "kept=1");
    EXPECT_TRUE(sizesExact(most.root.get()));
    for (const std::uint32_t count : {0x80000000u, 0xFFFFFFFFu}) {
        Bytes hugeEnums;
        // An empty root body (00 00) whose end word is itself the table's count, so counts of 2^31
        // and above are tried on the enum table.
        hugeEnums.header(0).u8(0).u8(0);
        hugeEnums.setWord(12, hugeEnums.here()).u32(count).str("X").u32(7);
        Loaded r = load(hugeEnums.s);
        ASSERT_TRUE(r.root);
        EXPECT_EQ(r.status, LoadStatus::Partial);
        EXPECT_EQ(r.enums, nullptr);
    }
}

TEST_F(BinaryReader, FailedBodiesLeaveTheExactPartialTree)
{
    const std::string ex = exampleFile();
    // Offsets are those of the example file; each case changes one byte or word, or cuts the file.
    // Offsets that point back into an enclosing body are refused, so bodies cannot loop: 16 is the
    // root's body and 61 is class B's.
    const PartialCase cases[] = {
        {"kind 5", patched(ex, 26, 5), "a=1", 1},
        {"kind 255", patched(ex, 33, 0xFF), R"(a=1 class B { s="x" class G { } })", 3},
        {"value type 3", patched(ex, 19, 3), "", 1},
        {"value type 5", patched(ex, 64, 5), "a=1 class B { }", 2},
        {"element type 9", patched(ex, 42, 9), R"(a=1 class B { s="x" class G { } } class D;)", 3},
        {"nested element type 5", patched(ex, 54, 5), R"(a=1 class B { s="x" class G { } } class D;)", 3},
        {"offset at the end of the file", patchedWord(ex, 29, 97), "a=1 class B { }", 1},
        {"offset far beyond the file", patchedWord(ex, 29, 0xFFFFFFF0u), "a=1 class B { }", 1},
        {"offset back to the root's body", patchedWord(ex, 29, 16), "a=1 class B { }", 1},
        {"offset back to the parent's body", patchedWord(ex, 72, 61), R"(a=1 class B { s="x" class G { } })", 2},
        {"cut before a class body", ex.substr(0, 60), "a=1 class B { }", 1},
        {"cut in a string value", ex.substr(0, 68), "a=1 class B { }", 2},
        {"cut in a class entry's name", ex.substr(0, 70), R"(a=1 class B { s="x" })", 2},
        {"cut in a class entry's offset", ex.substr(0, 74), R"(a=1 class B { s="x" })", 2},
        {"cut in an end word", ex.substr(0, 84), R"(a=1 class B { s="x" class G { } })", 3},
        {"16 bytes: the body fails at once", ex.substr(0, 16), "", 1},
        {"count runs out", ex.substr(0, 16) + fromHex("00 80"), "", 1},
        {"kind byte missing", ex.substr(0, 16) + fromHex("00 01"), "", 1},
        {"integer value cut", ex.substr(0, 16) + fromHex("00 01 01 02 61 00 01 00"), "", 1},
        {"entry name without its zero", ex.substr(0, 16) + fromHex("00 01 01 02 61"), "", 1},
        {"array element cut", ex.substr(0, 16) + fromHex("00 01 02 61 00 02 02 01 00 00 00 01 00"), "", 1},
        {"end word missing", ex.substr(0, 16) + fromHex("00 00"), "", 1},
    };
    for (const PartialCase& c : cases) {
        SCOPED_TRACE(c.name);
        expectPartial(load(c.bytes), c);
    }
}

// Tools that write no trailer words leave what follows a body as its end word: 0 where the enum table or
// an empty class's body follows. Any other 0 is taken for the zeros that a write cut short leaves.
TEST_F(BinaryReader, EndWordZeroOnlyWhereATableOrABodyStarts)
{
    // Bodies packed one after the other: each end word of 0 is the start of the next empty body, the
    // last one the enum count. Class B's offset is read only after A's end word.
    Bytes packed;
    // Word 12 is 36. The root body runs from 16 to 31, A's empty body starts at 32, B's at 34 and
    // the table at 36, so each end word of 0 lands on the next body or on the table.
    packed.header(36).u8(0).cint(2);
    packed.u8(beClass).str("A").u32(32).u8(beClass).str("B").u32(34);
    packed.u8(0).u8(0).u8(0).u8(0).u32(0);
    ASSERT_EQ(packed.here(), 40u);
    Loaded r = load(packed.s);
    ASSERT_TRUE(r.root);
    EXPECT_EQ(r.status, LoadStatus::Complete);
    EXPECT_EQ(dump(r.root.get()), "class A { } class B { }");
    EXPECT_EQ(enumText(r.enums.get()), "none") << "the root's end word of 0 still means no table";

    // As the writer lays out class A { x = 1; }; class B { y = 2; z = "hello"; };
    Bytes two;
    // The bodies sit at 16, 36 and 54 and the table count 0 sits at 78. The words between them are
    // the ones the writer places after each body.
    two.header(78).u8(0).cint(2).u8(beClass).str("A").u32(36).u8(beClass).str("B").u32(54);
    two.u32(50).u8(0).cint(1).u8(beValue).u8(bvInt).str("x").u32(1).u32(50);
    two.u32(78).u8(0).cint(2).u8(beValue).u8(bvInt).str("y").u32(2);
    two.u8(beValue).u8(bvString).str("z").str("hello").u32(78).u32(0);
    ASSERT_EQ(two.here(), 82u);
    ASSERT_EQ(dump(load(two.s).root.get()), R"(class A { x=1 } class B { y=2 z="hello" })");
    std::string zeroTail = two.s;
    // Zeroing from 29 wipes the last three bytes of B's offset and everything after it. A's body
    // at 36 then reads as empty, and its end word 0 is refused before B's entry is reached.
    std::fill(zeroTail.begin() + 29, zeroTail.end(), '\0');

    const std::string ex = exampleFile();
    const std::string thirty = fromHex("00 72 61 50 00 00 00 00 08 00 00 00 1A 00 00 00"
                                       "00 01 01 02 61 00 01 00 00 00 00 00 00 00");
    // In the last case the table moves to 30, so the end word 0 at 26 no longer marks its start.
    const PartialCase refused[] = {
        {"zero-filled from offset 29: class A's end word comes first", zeroTail, "class A { }", 2},
        {"a trailer word 0", patchedWord(ex, 82, 0), R"(a=1 class B { s="x" class G { } })", 3},
        {"a class's end word 0 after its child", patchedWord(ex, 76, 0), R"(a=1 class B { s="x" class G { } })", 3},
        {"the root's end word 0 away from the table", patchedWord(thirty, 12, 30), "a=1", 1},
    };
    for (const PartialCase& c : refused) {
        SCOPED_TRACE(c.name);
        seenProgress().clear();
        expectPartial(load(c.bytes, true), c);
        // A refused end word still ends the progress reports with 0.
        EXPECT_EQ(seenProgress().front(), 0);
        EXPECT_EQ(seenProgress().back(), 0);
    }
}

TEST_F(BinaryReader, DamagedBytesNeverBreakTheTree)
{
    const std::string ex = exampleFile();
    // Every cut after the header loses at least the enum table, so each load must be Partial.
    for (std::size_t cut = 16; cut < ex.size(); ++cut) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        Loaded r = load(ex.substr(0, cut));
        ASSERT_TRUE(r.root);
        EXPECT_EQ(r.status, LoadStatus::Partial);
        EXPECT_EQ(r.enums, nullptr);
        EXPECT_TRUE(sizesExact(r.root.get()));
    }
    // From word 12 on, each byte is set to eight values in turn. Only a root and exact sizes are
    // required, since some changes still load completely.
    for (std::size_t at = 12; at < ex.size(); ++at)
        for (int value : {0x00, 0x01, 0x03, 0x04, 0x05, 0x7F, 0x80, 0xFF}) {
            SCOPED_TRACE("byte " + std::to_string(at) + " = " + std::to_string(value));
            Loaded r = load(patched(ex, at, value));
            ASSERT_TRUE(r.root);
            EXPECT_TRUE(sizesExact(r.root.get()));
        }
}

TEST_F(BinaryReader, EnumTableFailuresKeepTheTree)
{
    const std::string good = fromHex("00 72 61 50 00 00 00 00 08 00 00 00 1A 00 00 00"
                                     "00 01 01 02 61 00 01 00 00 00 01 00 00 00 58 00 07 00 00 00");
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Each case breaks only the table: its count, the zero that ends a name, the value, or the
    // offset in word 12.
    const Case cases[] = {
        {"count above the pairs", patchedWord(good, 26, 2)},
        {"name without its zero", good.substr(0, 31)},
        {"value cut", good.substr(0, 34)},
        {"offset beyond the file", patchedWord(good, 12, 400)},
        {"offset of 2^31 or more", patchedWord(good, 12, 0x80000010u)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Loaded r = load(c.bytes);
        ASSERT_TRUE(r.root);
        EXPECT_EQ(r.status, LoadStatus::Partial) << "the table is part of the file";
        EXPECT_EQ(dump(r.root.get()), "a=1");
        EXPECT_EQ(r.enums, nullptr);
    }
    EXPECT_EQ(load(good).status, LoadStatus::Complete);
}

TEST_F(BinaryReader, FilesThatGiveNoRoot)
{
    const std::string ex = exampleFile();
    struct Case {
        const char* name;
        std::string bytes;
    };
    // A file shorter than the 16-byte header, or one whose signature, word at 4 (0) or word at 8
    // (8) differs, gives no root. The progress reports then hold only the first 0.
    const Case cases[] = {
        {"empty", ""},
        {"12 bytes: signature, 0 and 8", ex.substr(0, 12)},
        {"15 bytes", ex.substr(0, 15)},
        {"wrong signature", patched(ex, 1, 0x73)},
        {"word at 4 not 0", patched(ex, 4, 1)},
        {"word at 8 not 8", patched(ex, 8, 9)},
        {"text form", "class A {};\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seenProgress().clear();
        Loaded r = load(c.bytes, true);
        EXPECT_EQ(r.root, nullptr);
        EXPECT_EQ(r.status, LoadStatus::Failed);
        EXPECT_EQ(r.enums, nullptr);
        EXPECT_EQ(seenProgress(), std::vector<std::int32_t>{0});
    }
    seenProgress().clear();
    // A file that cannot be opened reports no progress at all; a folder gives no root.
    EXPECT_EQ(loadFile(path("missing.bin"), true).root, nullptr);
    EXPECT_TRUE(seenProgress().empty());
    std::filesystem::create_directory(path("folder.bin"));
    EXPECT_EQ(loadFile(path("folder.bin")).root, nullptr);
}

TEST_F(BinaryReader, RootIsNamedAfterTheFileWithoutItsFolder)
{
    // On this system a backslash is an ordinary byte of a file name, so both separators can be tried.
    const char* names[] = {"config.bin", "D:\\data\\config.bin", "sub\\config.bin"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        put(path(name), exampleFile());
        Loaded r = loadFile(path(name));
        ASSERT_TRUE(r.root);
        EXPECT_EQ(r.root->Name, "config.bin");
    }
}

TEST_F(BinaryReader, LoadLeavesNothingOpenAndNeverTouchesAnEarlierList)
{
    put(path("in.bin"), exampleFile());
    put(path("bad.bin"), exampleFile().substr(0, 60));
    for (const char* name : {"in.bin", "bad.bin", "missing.bin"}) {
        SCOPED_TRACE(name);
        // A fresh reader for each file, its Enums pointing at a list that must survive. After the
        // load the reader must drop that pointer, close its file (handle -1) and free its buffer,
        // whether the load was complete, partial, or the file was missing.
        binParser reader;
        unEnums earlier;
        earlier.AddPair("kept", 1);
        reader.Enums = &earlier;
        const LoadResult loaded = reader.LoadDocument(path(name));
        EXPECT_NE(loaded.Enums.get(), &earlier);
        EXPECT_EQ(reader.Enums, nullptr);
        EXPECT_EQ(reader.File->Handle, -1);
        EXPECT_EQ(reader.Buffer->Data, nullptr);
        EXPECT_EQ(reader.Buffer->Size, 0);
        EXPECT_EQ(enumText(&earlier), "kept=1");
    }
}

TEST_F(BinaryReader, SharedBodiesGiveEqualClasses)
{
    Bytes b;
    b.header(0).u8(0).cint(2);
    b.u8(beClass).str("A");
    // Both class slots get the same body offset once it is known. The body is read once per class,
    // so classCount is 3 with the root.
    const std::uint32_t slotA = b.here();
    b.u32(0).u8(beClass).str("B");
    const std::uint32_t slotB = b.here();
    b.u32(0).u32(1); // the root's end word, any but 0
    const std::uint32_t body = b.here();
    b.u8(0).cint(1).u8(beValue).u8(bvInt).str("v").u32(3).u32(body + 18);
    // Word 12 points just past the shared body's end word, where a table count of 0 gives an empty
    // list.
    b.setWord(slotA, body).setWord(slotB, body).setWord(12, b.here()).u32(0);
    Loaded r = load(b.s);
    ASSERT_TRUE(r.root);
    EXPECT_EQ(dump(r.root.get()), "class A { v=3 } class B { v=3 }");
    EXPECT_EQ(enumText(r.enums.get()), "empty");
    EXPECT_EQ(r.classCount, 3);
}

namespace {

// Classes nested `levels` deep below the root, each holding v = 1 before its subclass c.
std::string classChain(int levels)
{
    Bytes b;
    b.header(0);
    std::vector<std::uint32_t> slots;
    for (int level = 0; level <= levels; ++level) {
        if (level > 0) {
            // Each child's body starts four bytes on, past the parent's end word written next.
            b.setWord(slots.back(), b.here() + 4);
            b.u32(1); // SubtreeEnd: never looked at, but not 0
        }
        b.u8(0).cint(level < levels ? 2 : 1).u8(beValue).u8(bvInt).str("v").u32(1);
        if (level < levels) {
            b.u8(beClass).str("c");
            slots.push_back(b.here());
            b.u32(0);
        }
    }
    b.u32(1); // the deepest class's end word
    // The table follows at once with count 0, giving an empty list.
    b.setWord(12, b.here()).u32(0);
    return b.s;
}

// An array entry of the root with `levels` arrays nested inside one another, the innermost holding 1.
std::string arrayChain(int levels)
{
    Bytes b;
    b.header(0).u8(0).cint(1).u8(beArray).str("a").cint(1);
    for (int i = 1; i < levels; ++i)
        b.u8(bvArray).cint(1);
    b.u8(bvInt).u32(1);
    b.setWord(12, b.here()).u32(1).str("X").u32(7);
    return b.s;
}

// Follows Head while it is a class and counts the steps. deepestHasValue ends up telling whether
// the deepest class's first child is an int.
int depthOf(const unClass* root, bool& deepestHasValue)
{
    int depth = 0;
    const unClass* c = root;
    for (;;) {
        const unRecord* last = c->Head;
        deepestHasValue = c->First() && c->First()->Type == rtInt;
        if (!last || last->Type != rtClass)
            return depth;
        c = static_cast<const unClass*>(last);
        ++depth;
    }
}

// Counts arrays nested through each array's first element.
int arrayDepth(const unRecord* n)
{
    int depth = 0;
    while (n && n->Type == rtArray) {
        ++depth;
        n = static_cast<const unArray*>(n)->First();
    }
    return depth;
}

} // namespace

TEST_F(BinaryReader, NestingIsBoundedAt512Levels)
{
    bool hasValue = false;
    Loaded deep = load(classChain(512));
    ASSERT_TRUE(deep.root);
    EXPECT_EQ(depthOf(deep.root.get(), hasValue), 512);
    EXPECT_TRUE(hasValue);
    EXPECT_EQ(enumText(deep.enums.get()), "empty");
    EXPECT_EQ(deep.classCount, 513);

    // The 513th level is not kept, so what was read can be written and read back.
    Loaded tooDeep = load(classChain(513));
    ASSERT_TRUE(tooDeep.root);
    EXPECT_EQ(tooDeep.status, LoadStatus::Partial);
    EXPECT_EQ(depthOf(tooDeep.root.get(), hasValue), 512);
    EXPECT_TRUE(hasValue);
    EXPECT_EQ(tooDeep.enums, nullptr);
    EXPECT_TRUE(sizesExact(tooDeep.root.get()));

    // Arrays share the 512-level bound: 512 nested arrays load along with the table. At 513 the
    // whole array entry is dropped, leaving only the root (Size 1).
    Loaded arrays = load(arrayChain(512));
    ASSERT_TRUE(arrays.root);
    EXPECT_EQ(arrayDepth(arrays.root->First()), 512);
    EXPECT_EQ(enumText(arrays.enums.get()), "X=7");

    Loaded tooDeepArrays = load(arrayChain(513));
    ASSERT_TRUE(tooDeepArrays.root);
    EXPECT_EQ(tooDeepArrays.root->Count, 0u);
    EXPECT_EQ(tooDeepArrays.root->Size, 1);
    EXPECT_EQ(tooDeepArrays.enums, nullptr);
}

TEST_F(BinaryReader, SharedBodiesCannotExpandWithoutBound)
{
    // Each of 40 bodies names the next one twice: read out in full, 2^41 classes.
    Bytes b;
    b.header(0);
    std::vector<std::uint32_t> slots;
    // Levels 0 to 39 each hold classes l and r, whose slots are set to the next body's offset once
    // that body starts, so both share it. Level 40 is empty.
    for (int level = 0; level <= 40; ++level) {
        for (std::uint32_t slot : slots)
            b.setWord(slot, b.here());
        slots.clear();
        b.u8(0).cint(level < 40 ? 2 : 0);
        if (level < 40)
            for (const char* name : {"l", "r"}) {
                b.u8(beClass).str(name);
                slots.push_back(b.here());
                b.u32(0);
            }
        b.u32(1).u32(1);
    }
    b.setWord(12, b.here()).u32(0);
    Loaded r = load(b.s);
    ASSERT_TRUE(r.root);
    EXPECT_EQ(r.enums, nullptr);
    // The kept tree may hold no more records than the file has bytes.
    EXPECT_LE(r.root->Size, static_cast<std::int32_t>(b.s.size()));
    EXPECT_TRUE(sizesExact(r.root.get()));
}

TEST_F(BinaryReader, SharedBodiesCannotRepeatLongTextWithoutBound)
{
    // 20000 classes sharing one body whose parent name is 200000 bytes: 4 GB of text if read out in full.
    Bytes b;
    b.header(0).u8(0).cint(20000);
    std::vector<std::uint32_t> slots;
    for (int i = 0; i < 20000; ++i) {
        b.u8(beClass).str("c");
        slots.push_back(b.here());
        b.u32(0);
    }
    b.u32(1).u32(1);
    const std::uint32_t body = b.here();
    // The shared body: a 200000-byte parent name and no entries, which every slot points at.
    b.str(std::string(200000, 'p')).cint(0).u32(1);
    for (std::uint32_t slot : slots)
        b.setWord(slot, body);
    b.setWord(12, b.here()).u32(0);
    Loaded r = load(b.s);
    ASSERT_TRUE(r.root);
    EXPECT_EQ(r.enums, nullptr);
    // The load stops early and keeps fewer than 200 of the 20000 classes.
    EXPECT_LT(r.root->Count, 200u);
    EXPECT_TRUE(sizesExact(r.root.get()));
}

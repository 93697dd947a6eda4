/*
 * Exercises unFile, unBuff and the parser base. On a closed unFile, every call reports -1 or
 * failure. Create mode leaves the target untouched until a successful Close replaces it, and a
 * failed flush is remembered until then. unBuff reads only within its attached or allocated bytes.
 * The parser base reports progress as a whole-number percentage and skips a total of zero.
 */
#include "engine/LoadResult.h"
#include "engine/Unfile.h"
#include "engine/unBuff.h"
#include "engine/unEnums.h"
#include "engine/unkParser.h"

#include "fileSizeLimit.h"
#include "scratchFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>

using namespace vorn;
namespace fs = std::filesystem;

namespace {

using FileAccess = vorn::test::ScratchFolder;

} // namespace

TEST_F(FileAccess, ClosedObjectReportsFailures)
{
    unFile f;
    char b[4];
    EXPECT_EQ(f.Size(), -1);
    EXPECT_EQ(f.Position(), 0);
    EXPECT_EQ(f.Read(b, 4), -1);
    EXPECT_EQ(f.Write(b, 4), -1);
    EXPECT_EQ(f.Seek(0, 0), -1);
    EXPECT_TRUE(f.Close());
    // Open returns 0 on failure and leaves Handle at -1.
    EXPECT_EQ(f.Open(path("missing"), unFile::kRead), 0);
    EXPECT_EQ(f.Handle, -1);
    EXPECT_FALSE(unFile::Exists(path("missing")));
    EXPECT_FALSE(unFile::Exists(m_dir.string())); // a folder is no file
}

TEST_F(FileAccess, ReadSizeAndPosition)
{
    put(path("a"), "hello world");
    unFile f;
    ASSERT_GT(f.Open(path("a"), unFile::kRead), 0);
    EXPECT_EQ(f.FileName, path("a"));
    char b[5];
    EXPECT_EQ(f.Read(b, 5), 5);
    EXPECT_EQ(f.Size(), 11);
    EXPECT_EQ(f.Position(), 5); // Size does not move the position
    EXPECT_EQ(f.Size(), 11);
    // Origin 2 counts from the end: 11 - 2 = 9, so only two bytes remain to read.
    EXPECT_EQ(f.Seek(-2, 2), 9);
    EXPECT_EQ(f.Read(b, 5), 2);
    // At end of file Read returns 0, not -1.
    EXPECT_EQ(f.Read(b, 5), 0);
    f.Close();
    // Close resets FileName to empty and the cached size to -1.
    EXPECT_EQ(f.FileName, "");
    EXPECT_EQ(f.CachedSize, -1);
}

TEST_F(FileAccess, CreateReplacesOnlyOnCleanClose)
{
    put(path("t"), "old contents");
    unFile f;
    ASSERT_GT(f.Open(path("t"), unFile::kCreate), 0);
    EXPECT_EQ(f.Write("new", 3), 3);
    EXPECT_EQ(get(path("t")), "old contents"); // untouched until the file is complete
    EXPECT_EQ(f.Position(), 3);
    EXPECT_EQ(f.Seek(0, 0), 0);
    EXPECT_EQ(f.Write("N", 1), 1);
    EXPECT_TRUE(f.Close());
    EXPECT_EQ(get(path("t")), "New");
    EXPECT_EQ(entries(), 1u); // no temporary left behind

    // A target that did not exist before still becomes an empty file on Close.
    ASSERT_GT(f.Open(path("fresh"), unFile::kCreate), 0);
    EXPECT_TRUE(f.Close());
    EXPECT_TRUE(unFile::Exists(path("fresh")));
    EXPECT_EQ(get(path("fresh")), "");
}

TEST_F(FileAccess, CreateInMissingFolderFails)
{
    unFile f;
    // Create fails at Open when the folder is missing, not later at Close.
    EXPECT_EQ(f.Open(path("no/such/file"), unFile::kCreate), 0);
    EXPECT_EQ(f.Handle, -1);
}

TEST_F(FileAccess, LargeWritesArriveWhole)
{
    std::string big(300000, 'x');
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>('a' + i % 26);
    unFile f;
    ASSERT_GT(f.Open(path("big"), unFile::kCreate), 0);
    // The pieces are 7 bytes long, so they land at odd offsets. 300000 = 7 * 42857 + 1, so the
    // last piece is 1 byte, and each call must return its own piece's length.
    for (std::size_t i = 0; i < big.size(); i += 7)
        ASSERT_EQ(f.Write(big.data() + i, static_cast<std::uint32_t>(std::min<std::size_t>(7, big.size() - i))),
                  static_cast<std::int32_t>(std::min<std::size_t>(7, big.size() - i)));
    // A single 100000-byte write after the small ones must also arrive whole and in order.
    EXPECT_EQ(f.Write(big.data(), 100000), 100000);
    EXPECT_TRUE(f.Close());
    EXPECT_EQ(get(path("big")), big + big.substr(0, 100000));
}

TEST_F(FileAccess, FailedWriteKeepsTheOldFile)
{
    put(path("keep"), "precious");
    std::int32_t first;
    bool closed;
    {
        // With file writes limited to 1000 bytes, the 70000-byte write cannot fit.
        test::FileSizeLimit limit(1000);
        ASSERT_TRUE(limit.ok());
        unFile f;
        ASSERT_GT(f.Open(path("keep"), unFile::kCreate), 0);
        std::string chunk(70000, 'z');
        first = f.Write(chunk.data(), static_cast<std::uint32_t>(chunk.size()));
        closed = f.Close();
    }

    // The failed write returns -1 and Close reports false. The target keeps its old bytes, and no
    // extra entry is left in the folder.
    EXPECT_EQ(first, -1);
    EXPECT_FALSE(closed);
    EXPECT_EQ(get(path("keep")), "precious");
    EXPECT_EQ(entries(), 1u);
}

TEST_F(FileAccess, FailureIsRememberedUntilClose)
{
    std::int32_t buffered, after;
    bool failed, closed;
    {
        test::FileSizeLimit limit(10);
        ASSERT_TRUE(limit.ok());
        unFile f;
        ASSERT_GT(f.Open(path("small"), unFile::kCreate), 0);
        buffered = f.Write("0123456789abcdef", 16); // accepted into the buffer
        f.Position();                                // the flush fails here
        // Failed reports the remembered flush error. From then on Write returns -1 and Close
        // returns false.
        failed = f.Failed();
        after = f.Write("x", 1);
        closed = f.Close();
    }

    EXPECT_EQ(buffered, 16);
    EXPECT_TRUE(failed);
    EXPECT_EQ(after, -1);
    EXPECT_FALSE(closed);
    // Nothing is published and nothing is left behind, so the folder is empty.
    EXPECT_FALSE(unFile::Exists(path("small")));
    EXPECT_EQ(entries(), 0u);
}

TEST(Buffer, ReadsStayWithinTheData)
{
    const char bytes[] = {1, 2, 3, 4, 5};
    unBuff b;
    b.Attach(bytes, 5);
    char out[8] = {};
    b.Position = 3;
    EXPECT_TRUE(b.Read(out, 2));
    EXPECT_EQ(out[0], 4);
    EXPECT_EQ(out[1], 5);
    EXPECT_EQ(b.Position, 5);
    EXPECT_TRUE(b.Read(out, 0));
    // At Position 5 of 5 bytes a zero-length read succeeds, but one more byte fails.
    EXPECT_FALSE(b.Read(out, 1));
    b.Position = 4;
    // A read that would run past the end fails without moving Position.
    EXPECT_FALSE(b.Read(out, 2));
    EXPECT_EQ(b.Position, 4);
    // A negative position fails.
    b.Position = -1;
    EXPECT_FALSE(b.Read(out, 1));
    // A position beyond Size fails even for zero bytes, unlike a position equal to Size.
    b.Position = 6;
    EXPECT_FALSE(b.Read(out, 0));
    b.Position = 0;
    // A count of 0xFFFFFFFF from position 0 must be refused.
    EXPECT_FALSE(b.Read(out, 0xFFFFFFFFu));

    b.Clear(); // not owned: the caller's bytes stay
    EXPECT_EQ(b.Data, nullptr);
    EXPECT_EQ(b.Size, 0);
    EXPECT_FALSE(b.Owns);
    EXPECT_EQ(bytes[4], 5);

    // Allocate makes the buffer own its bytes, so the next Clear releases them.
    char* own = b.Allocate(3);
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(b.Owns);
    EXPECT_EQ(b.Size, 3);
    b.Clear();
    EXPECT_EQ(b.Data, nullptr);
}

namespace {
std::vector<int> g_reported;
void record(std::int32_t p) { g_reported.push_back(p); }

// Makes Progress callable from the test.
struct ProgressProbe : unkParser {
    using unkParser::Progress;
};
} // namespace

TEST(ParserBase, DefaultsAndProgressContract)
{
    ProgressProbe p;
    // The base parser loads nothing and saves nothing: a null root and a result of 0.
    EXPECT_EQ(p.LoadDocument("x").Root, nullptr);
    EXPECT_EQ(p.Save("x", nullptr, nullptr), 0);

    unEnums table;
    p.Enums = &table;
    p.OnProgress = record;
    p.ClassCount = 7;
    // Reset zeroes ClassCount but keeps the enum table and the callback.
    p.Reset();
    EXPECT_EQ(p.ClassCount, 0);
    EXPECT_EQ(p.Enums, &table);
    EXPECT_EQ(p.OnProgress, &record);

    g_reported.clear();
    p.Progress(1, 3);
    p.Progress(3, 3);
    p.Progress(1, 0);
    p.Progress(5, 4);
    // 1 of 3 gives 33, rounded down, and 3 of 3 gives 100. A total of 0 reports nothing, and 5 of
    // 4 gives 125 without clamping.
    EXPECT_EQ(g_reported, (std::vector<int>{33, 100, 125}));
    p.OnProgress = nullptr;
    p.Progress(1, 2); // no callback, no call
    EXPECT_EQ(g_reported.size(), 3u);
}

TEST(ParserBase, BaseNameSplitsAtEitherSeparator)
{
    EXPECT_EQ(BaseName("/tmp/x/test.cpp"), "test.cpp");
    EXPECT_EQ(BaseName("D:\\data\\test.cpp"), "test.cpp");
    EXPECT_EQ(BaseName("plain.bin"), "plain.bin");
    // A trailing separator yields an empty name.
    EXPECT_EQ(BaseName("dir/"), "");
}

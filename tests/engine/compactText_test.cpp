/*
 * Checks that CompactText keeps any byte sequence exactly through copy, move, self-assignment and
 * assignment from a view of its own bytes. It also checks that renaming a record through its text
 * fields leaves pool usage at its starting point once only short texts remain.
 */
#include "engine/CompactText.h"
#include "engine/NodePool.h"
#include "engine/unRecord.h"

#include <gtest/gtest.h>

#include <string>

using namespace vorn;

TEST(CompactText, HoldsEveryLengthAndByteExactly)
{
    // Lengths 7 and 8 sit side by side. Embedded and all-zero bytes are built with explicit
    // lengths so the nulls are kept, and high bytes and a 100000-byte text are included.
    const std::string cases[] = {
        "", "a", "flags0", "1234567", "12345678", std::string("a\0b", 3), std::string(7, '\0'),
        "\xFF\xFE\x80\x01", std::string(255, 'x'), std::string(100000, 'y'),
    };
    for (const std::string& text : cases) {
        CompactText t(text);
        EXPECT_EQ(t.view(), text) << text.size();
        EXPECT_EQ(t.size(), text.size());
        EXPECT_EQ(t.empty(), text.empty());
        CompactText copy(t);
        CompactText moved(std::move(copy));
        EXPECT_EQ(moved, text);
        // A moved-from text is expected to be left empty.
        EXPECT_TRUE(copy.empty());
        t = t; // a copy of itself
        EXPECT_EQ(t.str(), text);
        // The view points into t's own storage, so the bytes have to be taken before the old
        // storage is released or reused.
        t = std::string_view(t).substr(text.size() / 2); // a view of its own bytes
        EXPECT_EQ(t.view(), std::string_view(text).substr(text.size() / 2));
    }
}

TEST(CompactText, RenamesGiveTheirBlocksBack)
{
#if defined(VORN_NO_NODE_POOL)
    GTEST_SKIP() << "sanitizer builds give blocks to the system allocator";
#endif
    unClass keep(nullptr); // keeps the pool's chunks while the texts come and go
    keep.Name = "kept alive";
    // This is measured after keep exists, so its allocation is part of the baseline.
    const std::size_t before = nodeBytesInUse();
    {
        unStr s(nullptr);
        for (int i = 0; i < 10000; ++i) {
            s.Name = "name number " + std::to_string(i);
            s.Value = std::string(static_cast<std::size_t>(i % 300), 'v');
        }
        s.Name.clear();
        s.Value = "short";
        // After the clear and the short value, neither field holds a pool block, so usage is back
        // to the baseline.
        EXPECT_EQ(nodeBytesInUse(), before) << "only inline texts are left";
    }
    EXPECT_EQ(nodeBytesInUse(), before);
}

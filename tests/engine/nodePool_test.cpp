#include "engine/NodePool.h"
#include "engine/unRecord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

using namespace vorn;

TEST(NodePool, BlocksAreDistinctWritableAndReusedBySize)
{
#if defined(VORN_NO_NODE_POOL)
    GTEST_SKIP() << "sanitizer builds give nodes to the system allocator";
#endif
    const std::size_t before = nodeBytesInUse();
    std::vector<void*> small, large;
    for (int i = 0; i < 100000; ++i) {
        small.push_back(allocNode(80));
        std::memset(small.back(), 0xAB, 80);
    }
    for (int i = 0; i < 1000; ++i) {
        large.push_back(allocNode(144));
        std::memset(large.back(), 0xCD, 144);
    }
    EXPECT_EQ(nodeBytesInUse() - before, 100000u * 80 + 1000u * 144);
    EXPECT_GE(nodeBytesReserved(), nodeBytesInUse());
    EXPECT_EQ(std::set<void*>(small.begin(), small.end()).size(), small.size());
    for (void* p : small)
        EXPECT_EQ(static_cast<unsigned char*>(p)[79], 0xAB) << "blocks must not overlap";

    const std::set<void*> freedSmall(small.begin(), small.end());
    for (void* p : small)
        freeNode(p, 80);
    // A block freed at one size serves that size again, never another.
    void* again = allocNode(80);
    EXPECT_TRUE(freedSmall.count(again));
    void* other = allocNode(144);
    EXPECT_FALSE(freedSmall.count(other));
    freeNode(again, 80);
    freeNode(other, 144);
    for (void* p : large)
        freeNode(p, 144);

    EXPECT_EQ(nodeBytesInUse(), before);
    if (before == 0) {
        EXPECT_EQ(nodeBytesReserved(), 0u) << "the chunks go back once no node lives";
    }

    void* huge = allocNode(kMaxPooledNode + 1);
    std::memset(huge, 0, kMaxPooledNode + 1);
    freeNode(huge, kMaxPooledNode + 1);
}

// A reader's expectation takes the first chunks in large pieces; a tree that outgrows it must end on
// the chunks it would have had anyway, or its last chunk would hold more memory for nothing.
TEST(NodePool, AnExpectedTreeEndsOnTheChunksOfAnUnexpectedOne)
{
#if defined(VORN_NO_NODE_POOL)
    GTEST_SKIP() << "sanitizer builds give nodes to the system allocator";
#endif
    if (nodeBytesInUse() != 0)
        GTEST_SKIP() << "other nodes live in this process";
    const auto reservedFor = [](std::size_t expected, int nodes) {
        const ExpectedNodeBytes expect(expected);
        std::vector<void*> blocks;
        for (int i = 0; i < nodes; ++i)
            blocks.push_back(allocNode(48));
        const std::size_t reserved = nodeBytesReserved();
        for (void* b : blocks)
            freeNode(b, 48);
        EXPECT_EQ(nodeBytesReserved(), 0u) << "the chunks go back once no node lives";
        return reserved;
    };
    const int nodes = 400000; // about 18 MiB
    const std::size_t plain = reservedFor(0, nodes);
    EXPECT_EQ(reservedFor(std::size_t{5} << 20, nodes), plain);
    EXPECT_EQ(reservedFor(std::size_t{64} << 20, nodes), plain);
    // A small tree that was expected to be large starts in one large chunk, not in many small ones.
    EXPECT_GE(reservedFor(std::size_t{64} << 20, 1000), std::size_t{2} << 20);
    EXPECT_LT(reservedFor(0, 1000), std::size_t{2} << 20);
}

TEST(NodePool, NodesOfEveryKindComeAndGo)
{
    for (int round = 0; round < 3; ++round) {
        auto root = std::make_unique<unClass>(nullptr);
        for (int i = 0; i < 20000; ++i) {
            auto* c = new unClass(root.get());
            root->AddChild(c);
            auto* a = new unArray(c);
            c->AddChild(a);
            auto* s = new unStr(a);
            s->Value = std::string(40, 'v');
            a->AddChild(s);
            a->AddChild(new unFloat(a));
            c->AddChild(new unInt(c));
        }
        EXPECT_EQ(root->Size, 1 + 20000 * 5);
        root->RemoveChild(root->GetChild(7));
        EXPECT_EQ(root->Size, 1 + 19999 * 5);
    }
}

/*
 * Checks the enum table: pairs are indexed from the first one added, and a repeated name resolves
 * to its latest value. Lookup is case-sensitive, an empty name is never found, and Clear leaves a
 * table that accepts new pairs.
 */
#include "engine/unEnums.h"

#include <gtest/gtest.h>

using namespace vorn;

TEST(Enums, PairsCountFromTheOldestAndLaterNamesWin)
{
    unEnums e;
    e.AddPair("A", 1);
    e.AddPair("B", 2);
    e.AddPair("A", 3);
    ASSERT_EQ(e.GetCount(), 3u);
    EXPECT_EQ(e.GetItem(0)->Name, "A");
    EXPECT_EQ(e.GetItem(0)->Value, 1);
    EXPECT_EQ(e.GetItem(2)->Value, 3);
    EXPECT_EQ(e.GetItem(3), nullptr);
    EXPECT_EQ(e.First(), e.GetItem(0));
    // First is index 0, and its Prev is index 1, so Prev steps toward later pairs.
    EXPECT_EQ(e.First()->Prev, e.GetItem(1));

    std::int32_t v = -1;
    EXPECT_TRUE(e.Find("A", v));
    EXPECT_EQ(v, 3);
    v = -1;
    EXPECT_FALSE(e.Find("a", v));
    EXPECT_EQ(v, -1);
}

TEST(Enums, EmptyNameIsNeverFound)
{
    unEnums e;
    e.AddPair("", 5);
    std::int32_t v = -1;
    EXPECT_FALSE(e.Find("", v));
    EXPECT_EQ(v, -1);
}

TEST(Enums, ClearEmptiesAndTableRefills)
{
    unEnums e;
    EXPECT_EQ(e.GetItem(0), nullptr);
    e.Add("x")->Value = 9;
    e.Clear();
    EXPECT_EQ(e.GetCount(), 0u);
    EXPECT_EQ(e.Head, nullptr);
    EXPECT_EQ(e.First(), nullptr);
    e.AddPair("y", 4);
    std::int32_t v = 0;
    EXPECT_TRUE(e.Find("y", v));
    EXPECT_EQ(v, 4);
    EXPECT_EQ(e.GetItem(0)->Name, "y");
}

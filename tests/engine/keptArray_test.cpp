// Array elements kept as values: what readers make, how they read back, and edits on them.
#include "engine/Uncpppars.h"

#include "engine/NodePool.h"
#include "engine/unRecord.h"
#include "treeSizes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vorn {
namespace {

using testing::sizesExact;

// A single array holding decimal, negative, hex and float numbers, a short and a longer string, a
// nested array and an empty one.
constexpr std::string_view kText =
    "a[]={1,-2,0x10,2.5,\"short\",\"a longer string value\",{3,{\"x\"}},{}};\r\n";
// This is how ValueText writes it back: hex becomes decimal, floats get six decimals, and empty
// braces hold two spaces.
constexpr std::string_view kValueText =
    "{ 1, -2, 16, 2.500000, \"short\", \"a longer string value\", { 3, { \"x\" } }, {  } }";

class KeptArray : public ::testing::Test {
protected:
    KeptArray()
    {
        cls = new unClass(root.get());
        root->AddChild(cls);
        cls->Name = "Cfg";
        parser.ParseText(kText.data(), static_cast<std::int32_t>(kText.size()), cls);
        // The parsed array is the class's only child, so Head points to it.
        arr = static_cast<unArray*>(cls->Head);
    }

    // Encodes each element as its type number followed by n for a node or v for a kept value.
    std::vector<std::string> kinds() const
    {
        std::vector<std::string> out;
        for (const unItem item : arr->Items())
            out.push_back(std::to_string(item.Type()) + (item.Node() ? "n" : "v"));
        return out;
    }

    std::unique_ptr<unClass> root = std::make_unique<unClass>(nullptr);
    unClass* cls = nullptr;
    unArray* arr = nullptr;
    cppParser parser;
};

TEST_F(KeptArray, ReaderKeepsValuesAndNestsArraysAsNodes)
{
    ASSERT_EQ(arr->Count, 8u);
    // The six scalars stay values while both nested arrays are nodes.
    EXPECT_EQ(kinds(), (std::vector<std::string>{"2v", "2v", "2v", "3v", "4v", "4v", "0n", "0n"}));
    EXPECT_EQ(arr->Head, nullptr) << "no node list while the values are kept";
    EXPECT_EQ(arr->ValueText(), kValueText);
    // 12 counts the array, its eight elements, and three more inside the nested arrays (3, the
    // inner array and "x"). The root adds itself and the class, giving 14.
    EXPECT_EQ(arr->Size, 12);
    EXPECT_EQ(root->Size, 14);
    EXPECT_TRUE(sizesExact(root.get()));
}

TEST_F(KeptArray, WalkingTheNodeListMakesEqualNodesOnce)
{
    // Asking for the node list turns each kept value into a node once.
    const unRecord* oldest = arr->First();
    ASSERT_NE(oldest, nullptr);
    EXPECT_EQ(oldest->Type, rtInt);
    EXPECT_EQ(static_cast<const unInt*>(oldest)->Value, 1);
    EXPECT_EQ(arr->GetItem(5)->ValueText(), "\"a longer string value\"");
    EXPECT_EQ(arr->GetItem(3)->Parent, arr);
    EXPECT_EQ(arr->First(), oldest) << "made once, then kept as nodes";
    EXPECT_EQ(kinds(), (std::vector<std::string>{"2n", "2n", "2n", "3n", "4n", "4n", "0n", "0n"}));
    EXPECT_EQ(arr->ValueText(), kValueText);
    EXPECT_EQ(root->Size, 14);
    EXPECT_TRUE(sizesExact(root.get()));
}

TEST_F(KeptArray, EditsKeepSizesExactAndGiveMemoryBack)
{
    const std::size_t before = nodeBytesInUse();
    // A nested array removed from among kept values.
    unRecord* nested = nullptr;
    for (const unItem item : arr->Items())
        if (item.Type() == rtArray && !nested)
            nested = const_cast<unRecord*>(item.Node());
    arr->RemoveChild(nested);
    EXPECT_EQ(arr->ValueText(), "{ 1, -2, 16, 2.500000, \"short\", \"a longer string value\", {  } }");
    // Removing the nested array takes away four records (the array, 3, the inner array and "x"),
    // so 14 becomes 10.
    EXPECT_EQ(root->Size, 10);
    EXPECT_TRUE(sizesExact(root.get()));

    // A node constructed under the array is counted at once and lands as the newest element.
    auto* added = new unStr(arr);
    added->Value = "added";
    arr->AddChild(added);
    EXPECT_EQ(arr->GetCount(), 8u);
    EXPECT_EQ(arr->ValueText(), "{ 1, -2, 16, 2.500000, \"short\", \"a longer string value\", {  }, \"added\" }");
    // 10 + 1 = 11, so AddChild does not count the node a second time.
    EXPECT_EQ(root->Size, 11);
    EXPECT_TRUE(sizesExact(root.get()));

    arr->Clear();
    EXPECT_EQ(arr->ValueText(), "{  }");
    // Only the root, the class and the now empty array remain: 3.
    EXPECT_EQ(root->Size, 3);
    EXPECT_TRUE(sizesExact(root.get()));
#if !defined(VORN_NO_NODE_POOL)
    // Freed elements give their blocks back, which is only measurable when nodes come from the
    // pool.
    EXPECT_LT(nodeBytesInUse(), before);
#endif
}

} // namespace
} // namespace vorn

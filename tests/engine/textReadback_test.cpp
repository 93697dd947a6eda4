// Which nodes a text save cannot hand back to the text reader: counted once each, in the writer's order.
#include "engine/TextReadback.h"
#include "engine/Unparser.h"

#include "engine/unEnums.h"
#include "engine/unRecord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace vorn {
namespace {

template <class Node>
Node* add(unContainer* parent, const std::string& name)
{
    auto* node = new Node(parent);
    node->Name = name;
    parent->AddChild(node);
    return node;
}

TEST(TextReadback, IdentifierNamesAreWholeIdentifierTokens)
{
    for (const char* name : {"a", "_x", "$y", "abc_12", "CfgPatches", "class", "enum"})
        EXPECT_TRUE(IsIdentifierName(name)) << name;
    for (const char* name : {"", " ", " a", "a ", "a b", "a-b", "a/b", "a//c", "1", "5x_22", "a.b", "\"a\"", "a;"})
        EXPECT_FALSE(IsIdentifierName(name)) << name;
}

TEST(TextReadback, EachNodeCountsOnceAndOnlyWhatTheWriterWrites)
{
    auto root = std::make_unique<unClass>(nullptr);
    root->Name = "not written";
    root->Inherits = "nor this";
    auto* both = add<unClass>(root.get(), "bad name");
    both->Inherits = "bad parent";
    add<unInt>(both, "fine");
    auto* declared = add<unClass>(root.get(), "D");
    declared->IsVirtual = true;
    add<unInt>(declared, "never written");
    auto* arr = add<unArray>(root.get(), "a b");
    auto* nan = new unFloat(arr);
    nan->Value = std::nanf("");
    arr->AddChild(nan);

    const TextLoss loss = FindTextLoss(root.get(), nullptr);
    EXPECT_EQ(loss.Count, 3u);
    EXPECT_EQ(loss.FirstPath, "not written/bad name/");
    EXPECT_EQ(loss.Message(), "Not readable as text: not written/bad name/ and 2 more");

    unEnums enums;
    enums.AddPair("", 0);
    enums.AddPair(" ", 0);
    EXPECT_EQ(FindTextLoss(nullptr, &enums).Count, 0u) << "the writer leaves these pairs out";
    EXPECT_EQ(FindTextLoss(nullptr, &enums).Message(), "");
    enums.AddPair("x y", 1);
    EXPECT_EQ(FindTextLoss(root.get(), &enums).Message(), "Not readable as text: enum x y and 3 more");
}

} // namespace
} // namespace vorn

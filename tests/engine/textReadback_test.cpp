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

// Makes a node of type Node under parent, names it and passes it to parent with AddChild. The test
// never deletes these nodes itself.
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
    // Accepted names use letters, digits, '_' and '$' and do not start with a digit. Keywords such
    // as class and enum also count as identifiers.
    for (const char* name : {"a", "_x", "$y", "abc_12", "CfgPatches", "class", "enum"})
        EXPECT_TRUE(IsIdentifierName(name)) << name;
    for (const char* name : {"", " ", " a", "a ", "a b", "a-b", "a/b", "a//c", "1", "5x_22", "a.b", "\"a\"", "a;"})
        EXPECT_FALSE(IsIdentifierName(name)) << name;
}

// The root's name and parent are not written, so they cannot be lost. "bad name" with "bad parent"
// counts once for both faults. The children of the virtual class D are never written, so they do
// not count. The array "a b" holding a NaN also counts once. That makes 3.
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

    // A null enum list is allowed and adds nothing.
    const TextLoss loss = FindTextLoss(root.get(), nullptr);
    EXPECT_EQ(loss.Count, 3u);
    EXPECT_EQ(loss.FirstPath, "not written/bad name/");
    // The message names the first loss in writer order and the number of further losses.
    EXPECT_EQ(loss.Message(), "Not readable as text: not written/bad name/ and 2 more");

    unEnums enums;
    // Pairs named "" and " " are left out by the writer, so they are not counted as lost.
    enums.AddPair("", 0);
    enums.AddPair(" ", 0);
    EXPECT_EQ(FindTextLoss(nullptr, &enums).Count, 0u) << "the writer leaves these pairs out";
    EXPECT_EQ(FindTextLoss(nullptr, &enums).Message(), "");
    enums.AddPair("x y", 1);
    // Enum losses come first, before the tree's. One enum and three tree nodes give "enum x y and
    // 3 more".
    EXPECT_EQ(FindTextLoss(root.get(), &enums).Message(), "Not readable as text: enum x y and 3 more");
}

TEST(TextReadback, LineBreaksOtherThanCrLfCount)
{
    struct Case {
        const char* value;
        bool lost;
    };
    // Only CR LF pairs survive. Any other CR or LF counts as a loss: "a\r\r\n" has a lone CR
    // before its CR LF, and "\n\r" is an LF followed by a lone CR.
    const Case cases[] = {
        {"a\r\nb", false}, {"\r\n", false}, {"a\r\n\r\n", false}, {"plain", false}, {"", false},
        {"a\rb", true},     {"a\nb", true},   {"a\r", true},          {"\n", true},     {"\n\r", true},
        {"a\r\r\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.value)));
        auto root = std::make_unique<unClass>(nullptr);
        root->Name = "f.cpp";
        add<unStr>(root.get(), "s")->Value = c.value;
        EXPECT_EQ(FindTextLoss(root.get(), nullptr).Count, c.lost ? 1u : 0u);

        // An element names its array entry.
        auto doc = std::make_unique<unClass>(nullptr);
        doc->Name = "f.cpp";
        // The loss path ends in the array's name without a trailing slash, since the element
        // itself has no name.
        auto* arr = add<unArray>(doc.get(), "list");
        arr->AppendInt(1);
        arr->AppendString(c.value);
        const TextLoss loss = FindTextLoss(doc.get(), nullptr);
        EXPECT_EQ(loss.Count, c.lost ? 1u : 0u);
        if (c.lost) {
            EXPECT_EQ(loss.FirstPath, "f.cpp/list");
        }
    }
}

TEST(TextReadback, AFloatWithABadNameCountsOnce)
{
    auto root = std::make_unique<unClass>(nullptr);
    add<unFloat>(root.get(), "bad name")->Value = std::nanf("");
    add<unStr>(root.get(), "class")->Value = "a\nb";
    // The NaN float with a bad name counts once. The string named "class" is a valid identifier
    // but counts for its lone LF, so the total is 2.
    EXPECT_EQ(FindTextLoss(root.get(), nullptr).Count, 2u);
}

} // namespace
} // namespace vorn

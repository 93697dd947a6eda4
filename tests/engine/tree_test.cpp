/*
 * Tests the record tree. A container links its children in a list whose Head is the newest child,
 * with Next leading toward older ones down to Tail, while First() is the oldest, with Prev leading
 * toward newer ones. Every node's Size counts itself plus all of its descendants, and the tests
 * check that it stays exact through construction under a parent, AddChild, Append, RemoveChild,
 * Detach and destruction. Other tests cover value texts, exact float text round trips, record
 * paths and name lookup. The helpers build each node under its parent and then link it with
 * AddChild, and expectListConsistent checks the links against Count.
 */
#include "engine/unRecord.h"
#include "engine/Unparser.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <memory>

using namespace vorn;

namespace {

// The node is built with its parent passed to the constructor, which already counts it in the
// sizes, and is then linked into the list by AddChild; the unique_ptr holds the node only until
// that handover.
template <class T>
T* addTo(unContainer* parent, const char* name = "")
{
    auto node = std::make_unique<T>(parent);
    node->Name = name;
    T* raw = node.get();
    parent->AddChild(node.release());
    return raw;
}

unInt* addInt(unContainer* parent, const char* name, int v)
{
    auto* n = addTo<unInt>(parent, name);
    n->Value = v;
    return n;
}

// Every container's links agree with each other and with Count, in both directions.
void expectListConsistent(const unContainer* c)
{
    // Walking from Head along Next, each node's Prev must be the node visited before it (null for
    // Head) and its Parent the container; the walk must end at Tail after exactly Count nodes.
    std::uint32_t forward = 0;
    const unRecord* last = nullptr;
    for (const unRecord* n = c->Head; n; n = n->Next) {
        EXPECT_EQ(n->Prev, last);
        EXPECT_EQ(n->Parent, c);
        last = n;
        ++forward;
    }
    EXPECT_EQ(last, c->Tail);
    EXPECT_EQ(forward, c->Count);
}

} // namespace

TEST(Tree, SubtreeSizesFollowConstructionAndDeletion)
{
    unClass root(nullptr);
    addInt(&root, "a", 1);
    addInt(&root, "b", 2);
    auto* sub = addTo<unClass>(&root, "Sub");
    addInt(sub, "c", 3);
    // Root 1 + a + b + Sub + c gives 5; Sub counts itself and c, giving 2.
    EXPECT_EQ(root.Size, 5);
    EXPECT_EQ(sub->Size, 2);

    // Constructed but not yet added: counted in sizes, not in the list.
    auto pending = std::make_unique<unInt>(sub);
    // Building a node under sub raises every ancestor's Size (5 to 6) while Count stays 1;
    // destroying it brings root back to 5.
    EXPECT_EQ(root.Size, 6);
    EXPECT_EQ(sub->Count, 1u);
    pending.reset();
    EXPECT_EQ(root.Size, 5);

    // Removing Sub takes its whole subtree out of root's Size: 5 - 2 = 3.
    root.RemoveChild(sub);
    EXPECT_EQ(root.Size, 3);
    EXPECT_EQ(root.Count, 2u);
    expectListConsistent(&root);
}

TEST(Tree, DeepSubtreeRemovalKeepsAncestorSizesExact)
{
    unClass root(nullptr);
    unClass* keep = addTo<unClass>(&root, "keep");
    unClass* chain = addTo<unClass>(keep, "chain");
    unClass* c = chain;
    // Each round adds an int, an array holding one int and a deeper class, which is 4 nodes. That
    // makes chain 1 + 8000 and root that plus root and keep, 3 + 8000, in a subtree nested 2000
    // classes deep.
    for (int i = 0; i < 2000; ++i) {
        addInt(c, "v", i);
        auto* arr = addTo<unArray>(c, "arr");
        addInt(arr, "", 1);
        c = addTo<unClass>(c, "deeper");
    }
    EXPECT_EQ(chain->Size, 1 + 2000 * 4);
    EXPECT_EQ(root.Size, 3 + 2000 * 4);
    keep->RemoveChild(chain);
    EXPECT_EQ(keep->Size, 1);
    EXPECT_EQ(root.Size, 2);
}

TEST(Tree, ChildrenCountFromTheOldest)
{
    unClass cls(nullptr);
    for (const char* n : {"a", "b", "c", "d", "e"})
        addInt(&cls, n, 0);
    const char* expected[] = {"a", "b", "c", "d", "e"};
    // GetChild indexes from the oldest child, while Head is the newest; any index past the end,
    // even 0xFFFFFFFF, gives null.
    for (std::uint32_t i = 0; i < 5; ++i)
        EXPECT_EQ(cls.GetChild(i)->Name, expected[i]) << i;
    EXPECT_EQ(cls.GetChild(5), nullptr);
    EXPECT_EQ(cls.GetChild(0xFFFFFFFFu), nullptr);
    EXPECT_EQ(cls.Head->Name, "e");
    EXPECT_EQ(cls.First()->Name, "a");

    // Removal works at either end and in the middle. After e and a are gone, index 1 is c, so
    // removing it leaves b and d.
    cls.RemoveChild(cls.Head);
    EXPECT_EQ(cls.Head->Name, "d");
    cls.RemoveChild(cls.First());
    EXPECT_EQ(cls.First()->Name, "b");
    cls.RemoveChild(cls.GetChild(1));
    EXPECT_EQ(cls.GetChild(0)->Name, "b");
    EXPECT_EQ(cls.GetChild(1)->Name, "d");
    expectListConsistent(&cls);
    // RemoveChild(nullptr) changes nothing. Once the rest are removed, the list is empty and Size
    // falls back to 1, the class itself.
    cls.RemoveChild(nullptr);
    cls.RemoveChild(cls.GetChild(0));
    cls.RemoveChild(cls.GetChild(0));
    EXPECT_EQ(cls.Head, nullptr);
    EXPECT_EQ(cls.Tail, nullptr);
    EXPECT_EQ(cls.Count, 0u);
    EXPECT_EQ(cls.Size, 1);
}

TEST(Tree, NodeOfAnotherListIsNotRemoved)
{
    unClass a(nullptr), b(nullptr);
    unInt* x = addInt(&a, "x", 1);
    // A node whose Parent is another container is left where it is, and both lists stay unchanged.
    b.RemoveChild(x);
    EXPECT_EQ(a.Count, 1u);
    EXPECT_EQ(a.Head, x);
}

TEST(Tree, EntriesIgnoreListOperations)
{
    // unInt is not a container, so AddChild and RemoveChild on it change neither its Size nor the
    // child's Parent.
    unInt value(nullptr);
    auto child = std::make_unique<unInt>(nullptr);
    value.AddChild(child.get());
    value.RemoveChild(child.get());
    EXPECT_EQ(value.Size, 1);
    EXPECT_EQ(child->Parent, nullptr);
}

TEST(Tree, ValueTexts)
{
    struct Case {
        const char* name;
        std::function<std::unique_ptr<unRecord>()> make;
        const char* text;
    };
    auto intOf = [](int v) { auto n = std::make_unique<unInt>(nullptr); n->Value = v; return n; };
    auto floatOf = [](float v) { auto n = std::make_unique<unFloat>(nullptr); n->Value = v; return n; };
    auto strOf = [](const char* v) { auto n = std::make_unique<unStr>(nullptr); n->Value = v; return n; };
    // Floats print with six decimals where that reads back exactly, else in a shorter form such as
    // "1e-07" or "3.1415927". Strings double their inner quotes. Arrays print their items in order
    // between braces, joined by ", ", or as "{  }" with two blanks when empty. A class gives empty
    // text.
    const Case cases[] = {
        {"negative int", [&] { return intOf(-7); }, "-7"},
        {"int min", [&] { return intOf(INT32_MIN); }, "-2147483648"},
        {"quarter", [&] { return floatOf(-0.25f); }, "-0.250000"},
        {"one and a half", [&] { return floatOf(1.5f); }, "1.500000"},
        {"tenth keeps %f", [&] { return floatOf(0.1f); }, "0.100000"},
        {"three", [&] { return floatOf(3.0f); }, "3.000000"},
        {"tiny needs digits", [&] { return floatOf(1e-7f); }, "1e-07"},
        {"pi keeps its digits", [&] { return floatOf(3.14159274f); }, "3.1415927"},
        {"large", [&] { return floatOf(16777216.0f); }, "16777216.000000"},
        {"class is empty", [] { return std::make_unique<unClass>(nullptr); }, ""},
        {"string quoted", [&] { return strOf("a\"b"); }, "\"a\"\"b\""},
        {"empty array", [] { return std::make_unique<unArray>(nullptr); }, "{  }"},
        {"array of int and float",
         [] {
             auto a = std::make_unique<unArray>(nullptr);
             addInt(a.get(), "", 1);
             addTo<unFloat>(a.get())->Value = 2.0f;
             addTo<unStr>(a.get())->Value = "s";
             return std::unique_ptr<unRecord>(std::move(a));
         },
         "{ 1, 2.000000, \"s\" }"},
        {"nested arrays",
         [] {
             auto a = std::make_unique<unArray>(nullptr);
             auto* inner = addTo<unArray>(a.get());
             addInt(inner, "", 1);
             addInt(inner, "", 2);
             addInt(a.get(), "", 3);
             addTo<unArray>(a.get());
             return std::unique_ptr<unRecord>(std::move(a));
         },
         "{ { 1, 2 }, 3, {  } }"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.make()->ValueText(), c.text);
    }
    unClass holder(nullptr);
    // ChildValueText gives empty text for a null node and otherwise the value text of the node
    // passed.
    EXPECT_EQ(holder.ChildValueText(nullptr), "");
    EXPECT_EQ(holder.ChildValueText(intOf(4).get()), "4");
}

TEST(Tree, FloatTextReadsBackToTheSameBits)
{
    // A spread of bit patterns, denormals and extremes included.
    for (std::uint64_t bits = 1; bits < 0x7F800000u; bits += 0x00123457u) {
        float f;
        const std::uint32_t b32 = static_cast<std::uint32_t>(bits);
        std::memcpy(&f, &b32, 4);
        for (float v : {f, -f}) {
            const std::string text = FloatText(v);
            const float back = TextToFloat(text);
            std::uint32_t want, got;
            std::memcpy(&want, &v, 4);
            std::memcpy(&got, &back, 4);
            ASSERT_EQ(got, want) << text;
        }
    }
    EXPECT_EQ(FloatText(std::numeric_limits<float>::infinity()), "inf");
    EXPECT_EQ(FloatText(-std::numeric_limits<float>::infinity()), "-inf");
    EXPECT_EQ(FloatText(std::numeric_limits<float>::quiet_NaN()), "nan");
}

// Six decimals where they read back, else the shortest text that does, whichever notation is shorter:
// the text files written so far hold exactly these texts.
TEST(Tree, FloatTextIsSixDecimalsWhereTheyReadBackElseTheShortest)
{
    const struct {
        std::uint32_t bits;
        const char* text;
    } cases[] = {
        {0x3dcccccdu, "0.100000"},
        {0x33d6bf95u, "1e-07"},
        {0x4b800000u, "16777216.000000"},
        {0x7f7fffffu, "340282346638528859811704183484516925440.000000"},
        {0x3f800001u, "1.0000001"},
        {0x00000001u, "1e-45"},
        {0x3901617cu, "0.00012338714"},
        {0x00800000u, "1.1754944e-38"},
        {0x35800000u, "9.536743e-07"},
        {0x80000000u, "-0.000000"},
        {0x47f1205au, "123456.703125"},
        {0x3eaaaaabu, "0.33333334"},
        {0xc2f6e979u, "-123.456001"},
        {0x358637bdu, "0.000001"},
        {0x36a7c5acu, "0.000005"},
        {0x4e6e6b28u, "1000000000.000000"},
        {0x3c23d70au, "0.010000"},
        {0x38d1b717u, "0.000100"},
        {0x37a7c5acu, "0.000020"},
        // Where the reader's two roundings need a digit more, or one less, than the shortest text.
        {0x0f800000u, "1.26217745e-29"},
        {0x15ae43fdu, "7.0385307e-26"},
        {0x15ae43feu, "7.038531e-26"},
        {0x95ae43fdu, "-7.0385307e-26"},
    };
    // Each pattern's bits are copied into a float; on failure, the pattern is printed in hex next
    // to the text that FloatText produced.
    for (const auto& c : cases) {
        float v;
        std::memcpy(&v, &c.bits, 4);
        EXPECT_EQ(FloatText(v), c.text) << std::hex << c.bits;
    }
}

TEST(Tree, RecordPath)
{
    unClass root(nullptr);
    root.Name = "config.cpp";
    auto* a = addTo<unClass>(&root, "CfgA");
    auto* b = addTo<unClass>(a, "B");
    // Names are joined from the root down, each followed by "/", and the given name comes last, so
    // an empty name leaves a trailing slash.
    EXPECT_EQ(RecordPath(&root, ""), "config.cpp/");
    EXPECT_EQ(RecordPath(b, ""), "config.cpp/CfgA/B/");
    EXPECT_EQ(RecordPath(b, "speed"), "config.cpp/CfgA/B/speed");
}

TEST(Tree, FindRecordSearchesNewestFirstAndDepthFirst)
{
    unClass root(nullptr);
    auto* olderDirect = addInt(&root, "Speed", 1);
    auto* sub = addTo<unClass>(&root, "Sub");
    auto* inSub = addInt(sub, "speed", 2);
    addTo<unArray>(&root, "arr");
    // Root's children are searched newest first, and into each class before the next sibling, so
    // Sub's "speed" wins over the older direct "Speed". Stored names match whatever their case,
    // yet a query with capitals such as "Speed" finds nothing.
    EXPECT_EQ(FindRecord(&root, "speed"), inSub);
    EXPECT_EQ(FindRecord(&root, "Speed"), nullptr);
    EXPECT_EQ(FindRecord(&root, "sub"), sub);
    EXPECT_EQ(FindRecord(nullptr, "speed"), nullptr);
    sub->RemoveChild(inSub);
    // Once inSub is gone, the same query falls through to the older direct child.
    EXPECT_EQ(FindRecord(&root, "speed"), olderDirect);
    EXPECT_EQ(FindRecord(&root, "missing"), nullptr);
}

TEST(Tree, WideClassWalksAndFreesInLinearTime)
{
    // A million children: index walks would be quadratic; this must finish at once.
    auto cls = std::make_unique<unClass>(nullptr);
    for (int i = 0; i < 1000000; ++i)
        addInt(cls.get(), "", i);
    int expected = 0;
    // Walking from First() along Prev yields the values in the order they were added; the whole
    // class is then freed by reset.
    for (const unRecord* n = cls->First(); n; n = n->Prev)
        ASSERT_EQ(static_cast<const unInt*>(n)->Value, expected++);
    EXPECT_EQ(expected, 1000000);
    EXPECT_EQ(static_cast<unInt*>(cls->GetChild(999999))->Value, 999999);
    EXPECT_EQ(static_cast<unInt*>(cls->GetChild(1))->Value, 1);
    cls.reset();
}

TEST(Tree, AppendAndDetachKeepEveryAncestorsSize)
{
    unClass root(nullptr);
    unClass* mid = addTo<unClass>(&root, "mid");
    unClass* low = addTo<unClass>(mid, "low");

    auto branch = std::make_unique<unClass>(nullptr);
    addInt(branch.get(), "x", 1);
    addInt(branch.get(), "y", 2);
    // Append takes ownership of the three-node branch and returns it as the new Head. low becomes
    // 1 + 3 = 4 and root becomes root, mid and low plus 3, which is 6.
    unRecord* appended = low->Append(std::move(branch));
    EXPECT_EQ(low->Size, 4);
    EXPECT_EQ(root.Size, 6);
    EXPECT_EQ(low->Head, appended);
    expectListConsistent(low);

    // Detach hands ownership back with Parent cleared and the branch's own Size of 3 intact; the
    // ancestors shrink again, and detaching a node that is not a child gives null.
    std::unique_ptr<unRecord> back = low->Detach(appended);
    ASSERT_EQ(back.get(), appended);
    EXPECT_EQ(back->Parent, nullptr);
    EXPECT_EQ(back->Size, 3);
    EXPECT_EQ(root.Size, 3);
    EXPECT_EQ(low->Count, 0u);
    expectListConsistent(low);
    EXPECT_EQ(mid->Detach(back.get()), nullptr) << "not a child";

    // An array that keeps its elements as values gives back a nested array, its other values staying kept.
    auto values = std::make_unique<unArray>(nullptr);
    // AppendInt adds a value to the array, so appending it brings root to 5; a nested array
    // holding one value adds 2 more, making 7. Detaching it returns Size 2 and leaves arr with its
    // one remaining value, 1.
    values->AppendInt(1);
    auto* arr = static_cast<unArray*>(low->Append(std::move(values)));
    EXPECT_EQ(root.Size, 5);
    auto nested = std::make_unique<unArray>(nullptr);
    nested->AppendInt(7);
    unRecord* inner = arr->Append(std::move(nested));
    EXPECT_EQ(root.Size, 7);
    EXPECT_EQ(arr->Detach(inner)->Size, 2);
    EXPECT_EQ(arr->Count, 1u);
    EXPECT_EQ(arr->Size, 2);
    EXPECT_EQ(root.Size, 5);
    EXPECT_EQ((*arr->Items().begin()).Int(), 1);
}

// However a node was made, linking it with AddChild or Append counts it once in every ancestor, so
// taking it out again leaves each ancestor its own size.
TEST(Tree, LinkingCountsANodeOnceWhereverItWasMade)
{
    struct Case {
        const char* name;
        std::function<unRecord*(unClass* into, unClass* elsewhere)> make;
        bool append;
    };
    // The branch is a class holding one int, 2 nodes, allocated raw because ownership passes to
    // low through AddChild or through the unique_ptr given to Append.
    const auto branch = [](unRecord* parent) {
        auto* made = new unClass(parent);
        addInt(made, "x", 1);
        return made;
    };
    const Case cases[] = {
        {"made without a parent", [&](unClass*, unClass*) { return branch(nullptr); }, false},
        {"made under the container", [&](unClass* into, unClass*) { return branch(into); }, false},
        {"made under another class", [&](unClass*, unClass* elsewhere) { return branch(elsewhere); }, false},
        {"made under the container, appended", [&](unClass* into, unClass*) { return branch(into); }, true},
        {"made under another class, appended", [&](unClass*, unClass* elsewhere) { return branch(elsewhere); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        unClass root(nullptr);
        unClass* mid = addTo<unClass>(&root, "mid");
        unClass* low = addTo<unClass>(mid, "low");
        unClass* other = addTo<unClass>(&root, "other");
        unRecord* node = c.make(low, other);
        if (c.append)
            low->Append(std::unique_ptr<unRecord>(node));
        else
            low->AddChild(node);
        // Root, mid, low and other make 4 nodes, plus the 2-node branch gives 6. other stays at 1
        // even when the branch was built under it, so linking counts the branch only under low.
        EXPECT_EQ(low->Size, 3);
        EXPECT_EQ(mid->Size, 4);
        EXPECT_EQ(other->Size, 1);
        EXPECT_EQ(root.Size, 6);
        // Removing the branch must return each ancestor to its size from before the branch was
        // linked.
        low->RemoveChild(node);
        EXPECT_EQ(low->Size, 1);
        EXPECT_EQ(mid->Size, 2);
        EXPECT_EQ(root.Size, 4);
    }
}

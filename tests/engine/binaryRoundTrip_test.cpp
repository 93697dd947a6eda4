/*
 * Round-trips trees through the binary writer and reader. One test builds a tree with every record
 * kind and awkward values, saves it with an enum list that repeats names, and expects the same
 * tree and list back in order. The other loads text files with the text reader and writes each one
 * out as text twice: once directly and once after a binary save and load. Both texts must match
 * byte for byte.
 */
#include "binaryTestSupport.h"

#include "engine/LoadResult.h"
#include "engine/Uncpppars.h"
#include "Corpus.h"

#include <cmath>
#include <limits>

using namespace vorn;
using namespace vorn::testing;
namespace fs = std::filesystem;

namespace {

using BinaryRoundTrip = BinaryFiles;

// Creates a T under parent and passes the released pointer to AddChild, returning it so callers
// can set values.
template <class T>
T* add(unContainer* parent, std::string_view name)
{
    auto node = std::make_unique<T>(parent);
    node->Name = std::string(name);
    T* raw = node.get();
    parent->AddChild(node.release());
    return raw;
}

// Builds a float from an exact bit pattern by copying the bytes.
float floatFromBits(std::uint32_t bits)
{
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

// Covers every record kind with edge values. These are int extremes, floats given by bit pattern
// (signed zeros, infinities and NaNs among them) and strings with quotes, line breaks and bytes
// above 127. It also has empty and 8-bit names, nested and empty arrays, inheritance, declarations
// and class names that differ only in case.
std::unique_ptr<unClass> everyKind()
{
    auto root = std::make_unique<unClass>(nullptr);
    for (std::int32_t v : {0, -1, 1, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()})
        add<unInt>(root.get(), "int")->Value = v;
    for (std::uint32_t bits : {0x00000000u, 0x80000000u, 0x3DCCCCCDu, 0x00000001u, 0x7F800000u, 0xFF800000u,
                               0x7FC00001u, 0xFFBADBADu, 0x33D6BF95u})
        add<unFloat>(root.get(), "float")->Value = floatFromBits(bits);
    for (std::string_view v : {std::string_view(""), std::string_view("plain"), std::string_view("say \"hi\""),
                               std::string_view("line\r\nbreak\nlf"), std::string_view("\xE4\xF6\xFC\x80\xFF")})
        add<unStr>(root.get(), "str")->Value = std::string(v);
    add<unStr>(root.get(), "")->Value = "unnamed";
    add<unStr>(root.get(), "\xC4nderung")->Value = "8-bit name";

    auto* arr = add<unArray>(root.get(), "arr");
    add<unInt>(arr, "")->Value = 1;
    add<unFloat>(arr, "")->Value = -0.5f;
    add<unStr>(arr, "")->Value = "s";
    add<unArray>(arr, "");
    auto* nested = add<unArray>(arr, "");
    add<unArray>(add<unArray>(nested, ""), "");
    add<unStr>(nested, "")->Value = "";
    add<unArray>(root.get(), "empty");

    auto* base = add<unClass>(root.get(), "Base");
    add<unInt>(base, "x")->Value = 3;
    auto* derived = add<unClass>(root.get(), "Derived");
    derived->Inherits = "Base";
    add<unClass>(derived, "Declared")->IsVirtual = true;
    auto* inner = add<unClass>(derived, "Inner");
    inner->Inherits = "Other";
    add<unClass>(add<unClass>(inner, "Deeper"), "Deepest");
    add<unClass>(inner, "Empty");
    add<unStr>(derived, "after")->Value = "classes";
    add<unClass>(root.get(), "base"); // names are not unique, whatever their case
    add<unClass>(root.get(), "Tail")->IsVirtual = true;
    return root;
}

// Loads a text file, or gives none with the reason when the text reader stops with an error.
Loaded loadText(const std::string& file, std::string* error = nullptr)
{
    cppParser reader;
    Loaded out;
    LoadResult loaded = reader.LoadDocument(file);
    out.root = std::move(loaded.Root);
    out.enums = std::move(loaded.Enums);
    // A nonzero ErrorLine means the text reader stopped on an error, so the partial tree is
    // discarded and the caller sees no root.
    if (reader.ErrorLine != 0) {
        if (error)
            *error = reader.ErrorLog;
        out.root.reset();
    }
    return out;
}

} // namespace

TEST_F(BinaryRoundTrip, SavedTreesReadBackUnchanged)
{
    auto root = everyKind();
    unEnums enums;
    enums.AddPair("A", 1);
    enums.AddPair("B", -2147483647 - 1);
    enums.AddPair("A", 3);
    // Duplicate names, INT_MIN, an empty name and a single space must all come back in this order.
    enums.AddPair("", 0);
    enums.AddPair(" ", 7);
    save(root.get(), &enums);
    Loaded r = loadFile(path("out.bin"));
    ASSERT_TRUE(r.root);
    // The loaded root is named after its file, so the name is copied over before comparing.
    r.root->Name = root->Name;
    EXPECT_TRUE(sameTree(root.get(), r.root.get())) << dump(r.root.get());
    EXPECT_EQ(enumText(r.enums.get()), "A=1 B=-2147483648 A=3 =0  =7");
    EXPECT_TRUE(sizesExact(r.root.get()));
    EXPECT_EQ(r.classCount, 8); // root, Base, Derived, Inner, Deeper, Deepest, Empty, base: bodies only
}

TEST_F(BinaryRoundTrip, TextThroughBinaryGivesTheTextWriterOutput)
{
    std::vector<std::string> texts;
    put(path("inline.cpp"), "enum { E1 = 5, E2 = -3 };\r\n"
                            "version = 12;\r\n"
                            "class CfgA : Base {\r\n"
                            "\tspeed = 1.5;\r\n"
                            "\tname = \"with \"\"quotes\"\"\";\r\n"
                            "\tlist[] = { 1, { 2.5, \"t\" }, {} };\r\n"
                            "\tclass Declared;\r\n"
                            "\tclass Inner { deep = -0.000001; };\r\n"
                            "};\r\n"
                            "class Last {};\r\n");
    texts.push_back(path("inline.cpp"));
    const bool corpus = test::haveCorpus();
    for (const fs::path& file : test::corpusFiles("text"))
        texts.push_back(file.string());
    if (corpus) {
        ASSERT_GT(texts.size(), 1u) << "no files in " << test::corpusDir() / "text";
    }

    std::size_t converted = 0;
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        std::string error;
        Loaded first = loadText(text, &error);
        // The text reader's own refusals are its corpus test's concern; the inline text must load.
        if (!first.root) {
            ASSERT_NE(text, path("inline.cpp")) << error;
            continue;
        }
        ++converted;
        cppParser textWriter;
        // Save returns 1 on success; first.cpp is the reference text.
        ASSERT_EQ(textWriter.Save(path("first.cpp"), first.root.get(), first.enums.get()), 1);

        save(first.root.get(), first.enums.get());
        Loaded binary = loadFile(path("out.bin"));
        ASSERT_TRUE(binary.root);
        cppParser again;
        ASSERT_EQ(again.Save(path("again.cpp"), binary.root.get(), binary.enums.get()), 1);
        // Text written after the binary round trip must equal the direct text byte for byte.
        EXPECT_EQ(get(path("again.cpp")), get(path("first.cpp")));
    }
    EXPECT_GE(converted, 1u);
    RecordProperty("converted", static_cast<int>(converted));
    // Without the corpus folder only the inline text ran, so the test is reported as skipped after
    // its checks.
    if (!corpus)
        GTEST_SKIP() << "only the inline text: sample files missing, no folder " << test::corpusDir();
}

// The converter never passes off a partial read as whole, and says what a text output cannot hold.
#include "binaryTestSupport.h"
#include "ConvertFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <filesystem>
#include <fstream>
#include <limits>

namespace fs = std::filesystem;
using vorn::testing::Bytes;

namespace {

const std::string kPartial = "Maybe wrong format(binary): only part of the file was read\n";

using Outcome = vorn::testing::ConvertOutcome;

class ConvertLoss : public vorn::testing::ConvertFixture {
protected:
    // Converts in to out (names in the test's folder); out is removed first.
    Outcome convert(const std::string& in, const std::string& out, const std::string& flags = "") const
    {
        fs::remove(path(out));
        return run("convert " + flags + " " + q(path(in)) + " " + q(path(out)));
    }
    bool exists(const std::string& name) const { return fs::exists(path(name)); }
};

// A file whose root body holds count entries, then the enum table given. A body for a class entry can
// follow the root's through `after`.
struct FileBuilder {
    Bytes entries;
    int count = 0;
    Bytes after;  // bytes after the root's body; offsets into it are relative to its start
    std::vector<std::pair<std::string, std::int32_t>> enums;

    // Laid out as the writer does: the root's end word is the first word of what follows its body; with
    // nothing after it and no enums, it is the count of an empty table.
    std::string build(std::uint32_t& afterStart) const
    {
        const std::size_t bodySize = 1 + Bytes().cint(count).s.size() + entries.s.size() + 4;
        afterStart = static_cast<std::uint32_t>(16 + bodySize);
        const bool table = !enums.empty() || !after.s.empty();
        const std::uint32_t enumAt = table ? afterStart + static_cast<std::uint32_t>(after.s.size()) : afterStart - 4;
        Bytes b;
        b.header(enumAt).str("").cint(count);
        b.s += entries.s;
        b.u32(after.s.empty() ? static_cast<std::uint32_t>(enums.size()) : enumAt);
        b.s += after.s;
        if (table) {
            b.u32(static_cast<std::uint32_t>(enums.size()));
            for (const auto& [name, value] : enums)
                b.str(name).u32(static_cast<std::uint32_t>(value));
        }
        return b.s;
    }
    std::string build() const
    {
        std::uint32_t unused;
        return build(unused);
    }
};

Bytes intEntry(const std::string& name, std::uint32_t value)
{
    return Bytes().u8(vorn::beValue).u8(vorn::bvInt).str(name).u32(value);
}

Bytes floatEntry(const std::string& name, float value)
{
    return Bytes().u8(vorn::beValue).u8(vorn::bvFloat).str(name).f32(value);
}

} // namespace

TEST_F(ConvertLoss, EveryCutOfAFileIsReportedAsPartialAndWritesNothing)
{
    const std::string whole = vorn::testing::exampleFile();
    put("whole.bin", whole);
    const Outcome full = convert("whole.bin", "whole.cpp");
    ASSERT_EQ(full.status, 0);
    EXPECT_EQ(full.err, "");
    for (std::size_t size = 16; size < whole.size(); ++size) {
        SCOPED_TRACE(size);
        put("cut.bin", whole.substr(0, size));
        const Outcome r = convert("cut.bin", "cut.cpp");
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, kPartial);
        EXPECT_FALSE(exists("cut.cpp"));
    }
    // Too short for a root body at all: no root, the old message.
    put("head.bin", whole.substr(0, 12));
    const Outcome none = convert("head.bin", "head.cpp");
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.err, "Maybe wrong format(binary)\n");
}

TEST_F(ConvertLoss, PartialWritesWhatWasReadAndStillFails)
{
    const std::string whole = vorn::testing::exampleFile();
    // Inside B's body: a = 1 and the class B are read, the rest is not.
    put("cut.bin", whole.substr(0, 66));
    for (const char* out : {"part.cpp", "part.bin"}) {
        SCOPED_TRACE(out);
        const Outcome r = convert("cut.bin", out, "--partial");
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, kPartial);
        ASSERT_TRUE(exists(out));
    }
    const std::string text = get(path("part.cpp"));
    EXPECT_NE(text.find("a = 1;"), std::string::npos);
    EXPECT_NE(text.find("class B"), std::string::npos);
    EXPECT_EQ(text.find("class D"), std::string::npos);
    EXPECT_EQ(text.find("enum"), std::string::npos);
    // The binary output holds the same partial tree, now whole.
    const Outcome again = convert("part.bin", "again.cpp");
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(get(path("again.cpp")), text);
}

// A text cut anywhere inside a class, an array, a value or a string literal says so; what --partial writes loads whole.
TEST_F(ConvertLoss, EveryCutOfATextInsideAnItemFailsAndItsPartialOutputReadsBack)
{
    const std::string whole = "a = 1;\r\nclass B : A {\r\n\ts = \"x y\";\r\n\tarr[] = {1, {2.5, \"t\"}};\r\n};\r\n";
    // Cuts after these bytes leave a whole text: after a number (its line end may end it), after an item's ";" or
    // after the class's "}" (its ";" may be missing).
    const std::vector<std::size_t> whole_at = {0, 5, 6, 7, 8, whole.size() - 3, whole.size() - 2, whole.size() - 1,
                                               whole.size()};
    for (std::size_t cut = 0; cut <= whole.size(); ++cut) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        put("cut.cpp", whole.substr(0, cut));
        const Outcome r = convert("cut.cpp", "part.bin", "--partial");
        const bool wholeText = std::find(whole_at.begin(), whole_at.end(), cut) != whole_at.end();
        EXPECT_EQ(r.status, wholeText ? 0 : 1) << r.err;
        ASSERT_TRUE(exists("part.bin"));
        EXPECT_EQ(convert("part.bin", "again.cpp").status, 0);
    }
    put("cut.cpp", whole.substr(0, 30));
    EXPECT_EQ(convert("cut.cpp", "part.bin").err, "Line 2(): Unexpected end of text cut.cpp/B/s\r\n");
    EXPECT_FALSE(exists("part.bin"));
}

TEST_F(ConvertLoss, UnknownEntryKindAndDamagedEnumTableArePartial)
{
    FileBuilder unknown;
    unknown.entries = intEntry("a", 1);
    unknown.entries.u8(9);
    unknown.count = 2;
    put("kind.bin", unknown.build());

    FileBuilder enums;
    enums.entries = intEntry("a", 1);
    enums.count = 1;
    enums.enums = {{"X", 7}, {"Y", 8}};
    const std::string good = enums.build();
    put("enums.bin", good);
    // The second pair's value runs past the end.
    put("enumcut.bin", good.substr(0, good.size() - 2));
    // The enum offset names a place beyond the end of the file.
    put("enumfar.bin", Bytes{good}.setWord(12, static_cast<std::uint32_t>(good.size() + 10)).s);

    const Outcome whole = convert("enums.bin", "enums.cpp");
    EXPECT_EQ(whole.status, 0);
    EXPECT_EQ(whole.err, "");
    for (const char* in : {"kind.bin", "enumcut.bin", "enumfar.bin"}) {
        SCOPED_TRACE(in);
        const Outcome r = convert(in, "out.cpp");
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, kPartial);
        EXPECT_FALSE(exists("out.cpp"));
        const Outcome p = convert(in, "out.cpp", "--partial");
        EXPECT_EQ(p.status, 1);
        EXPECT_EQ(p.err, kPartial);
        const std::string text = get(path("out.cpp"));
        EXPECT_NE(text.find("a = 1;"), std::string::npos);
        EXPECT_EQ(text.find("enum"), std::string::npos) << "a table read in part is no table";
    }
}

TEST_F(ConvertLoss, TextOutputNamesWhatTheTextReaderWouldNotTakeBack)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        std::function<void(FileBuilder&)> make;
        const char* err;
    };
    const std::vector<Case> cases = {
        {"nothing counts",
         [](FileBuilder& f) {
             f.entries = intEntry("x", 1);
             f.count = 1;
             f.enums = {{"E", 1}, {"", 0}, {" ", 0}};
         },
         ""},
        {"class name starting with a digit and x",
         [](FileBuilder& f) {
             f.entries = Bytes().u8(vorn::beExtern).str("5x_22");
             f.count = 1;
         },
         "Not readable as text: in.bin/5x_22/\n"},
        {"parent-class name with a blank, and an entry below it",
         [](FileBuilder& f) {
             f.entries = Bytes().u8(vorn::beClass).str("A").u32(0);
             f.count = 1;
             f.after = Bytes().str("B C").cint(1);
             f.after.s += intEntry("b c", 2).s;
             f.after.u32(1);  // a child's end word of 0 would fail its body
         },
         "Not readable as text: in.bin/A/ and 1 more\n"},
        {"entry name with a blank", [](FileBuilder& f) { f.entries = intEntry("a b", 1); f.count = 1; },
         "Not readable as text: in.bin/a b\n"},
        {"entry named class in any case", [](FileBuilder& f) { f.entries = intEntry("Class", 1); f.count = 1; },
         "Not readable as text: in.bin/Class\n"},
        {"empty array name",
         [](FileBuilder& f) {
             f.entries = Bytes().u8(vorn::beArray).str("").cint(1).u8(vorn::bvInt).u32(1);
             f.count = 1;
         },
         "Not readable as text: in.bin/\n"},
        {"NaN float entry", [nan](FileBuilder& f) { f.entries = floatEntry("x", nan); f.count = 1; },
         "Not readable as text: in.bin/x\n"},
        {"infinite elements of a nested array",
         [inf](FileBuilder& f) {
             f.entries = Bytes().u8(vorn::beArray).str("arr").cint(1).u8(vorn::bvArray).cint(2);
             f.entries.u8(vorn::bvFloat).f32(inf).u8(vorn::bvFloat).f32(-inf);
             f.count = 1;
         },
         "Not readable as text: in.bin/arr and 1 more\n"},
        {"enum pairs come first",
         [nan](FileBuilder& f) {
             f.entries = floatEntry("x", nan);
             f.count = 1;
             f.enums = {{"OK", 1}, {"not-one", 2}};
         },
         "Not readable as text: enum not-one and 1 more\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FileBuilder f;
        c.make(f);
        std::uint32_t afterStart;
        std::string bytes = f.build(afterStart);
        if (!f.after.s.empty())
            bytes = Bytes{bytes}.setWord(bytes.find("A\0", 16, 2) + 2, afterStart).s;
        put("in.bin", bytes);
        const Outcome text = convert("in.bin", "out.hpp");
        EXPECT_EQ(text.status, 0);
        EXPECT_EQ(text.err, c.err);
        EXPECT_TRUE(exists("out.hpp")) << "written all the same";
        // The binary form holds every name and value.
        const Outcome bin = convert("in.bin", "out.bin");
        EXPECT_EQ(bin.status, 0);
        EXPECT_EQ(bin.err, "");
    }
}

// The controller's document operations on the real controls: open, save, new, free.
#include "AppFixture.h"
#include "Files.h"

#include "engine/LoadResult.h"
#include "engine/Unbinpars.h"
#include "engine/Uncpppars.h"
#include "engine/unEnums.h"
#include "engine/unRecord.h"
#include "platform/StatusBar.h"
#include "platform/TreeView.h"
#include "platform/ValueListEditor.h"
#include "Corpus.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// Four lines: a top-level entry, class X, class Y deriving from X with one entry, and the
// declaration Z. The tree shows classes only, so the tests expect four nodes for it: the root, X,
// Y and Z.
const char* const kSample = "x = 1;\r\nclass X {};\r\nclass Y : X { a = 2; };\r\nclass Z;\r\n";

// A regular file that exists but cannot be opened for reading; "" when none can be made here.
std::string unreadableFile(const std::string& candidate)
{
    // Any user but root loses read access once the permissions are cleared, so the candidate
    // itself is made unreadable.
    if (::getuid() != 0) {
        std::ofstream(candidate) << "x=1;";
        std::filesystem::permissions(candidate, std::filesystem::perms::none);
        return candidate;
    }
    // Root reads every file it owns; this kernel file is write-only even for root.
    const char* const kWriteOnly = "/proc/sys/vm/compact_memory";
    // The file must exist as a regular file and access() must refuse reading; if either check
    // fails, root has no unreadable file here.
    if (std::filesystem::is_regular_file(kWriteOnly) && ::access(kWriteOnly, R_OK) != 0)
        return kWriteOnly;
    return "";
}

// Row 0 is the header, so data starts at row 1; each row reads key=value, and a blank row reads
// "=", as the checks expect after a cleared page.
std::vector<std::string> enumRows(TValueListEditor& editor)
{
    std::vector<std::string> rows;
    for (int r = 1; r < editor.RowCount(); ++r)
        rows.push_back(editor.Cells(0, r) + "=" + editor.Cells(1, r));
    return rows;
}

} // namespace

class ControllerFile : public FormTest {
protected:
    // Panel 1 of the status bar carries the controller's messages, such as "Done...".
    std::string message() const { return form->Stats->Panels(1)->Text(); }
    int nodeCount() const { return form->Tree->Items()->Count(); }
    // What every failed open must leave behind: no root, no nodes, the untitled name, no enum
    // table and an empty document.
    void expectNoDocument()
    {
        EXPECT_FALSE(builder().Root);
        EXPECT_EQ(nodeCount(), 0);
        EXPECT_EQ(builder().FileName, "<Untitled>");
        EXPECT_FALSE(builder().Enums);
        EXPECT_TRUE(builder().IsEmpty());
    }
};

TEST_F(ControllerFile, ReaderIsChosenByTheFirstTwelveBytesWhateverTheName)
{
    // A binary file made by the controller itself, then copied under other names.
    builder().Open(writeFile("src.cpp", kSample));
    // The controller makes the binary from text, so no binary fixture is needed; the assertion
    // checks that its first 12 bytes are the signature the reader choice depends on.
    builder().SaveBin(path("made.bin"));
    const std::string binary = readBytes(path("made.bin"));
    ASSERT_EQ(binary.substr(0, 12), kBinarySignature);

    struct Case {
        const char* name;
        std::string bytes;
        bool loads;
        const char* box;  // "" for none; "*" for the text reader's error log
    };
    // The content alone picks the reader: the full signature goes to the binary reader under any
    // extension, and text loads under .bin or .rvmat. A valid signature followed by junk fails
    // inside the binary reader.
    const Case cases[] = {
        {"binary.cpp", binary, true, ""},
        {"binary.txt", binary, true, ""},
        {"text.bin", kSample, true, ""},
        {"text.rvmat", kSample, true, ""},
        // 11 bytes of the signature go to the text reader, which cannot read them.
        {"short.bin", binary.substr(0, 11), false, "*"},
        {"garbage.bin", kBinarySignature + "\x01\x02", false, "Maybe wrong format(binary)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clearAsked();
        const std::string file = writeFile(c.name, c.bytes);
        builder().Open(file);
        const auto boxes = boxTexts();
        if (c.loads) {
            ASSERT_TRUE(builder().Root);
            // A loaded file's root takes the file name, not the path.
            EXPECT_EQ(builder().Root->Name, c.name);
            EXPECT_EQ(builder().FileName, file);
            EXPECT_EQ(nodeCount(), 4);
            EXPECT_EQ(message(), "Done...");
            EXPECT_TRUE(boxes.empty());
        } else {
            expectNoDocument();
            ASSERT_EQ(boxes.size(), 1u);
            // Only the binary reader's message is ruled out; the text reader's own log is not
            // pinned here.
            if (std::string(c.box) == "*")
                EXPECT_NE(boxes[0], "!|Maybe wrong format(binary)");
            else
                EXPECT_EQ(boxes[0], std::string("!|") + c.box);
        }
    }
}

TEST_F(ControllerFile, EveryFailedOpenLeavesNoDocument)
{
    const std::string good = writeFile("good.cpp", kSample);
    const std::string broken = writeFile("broken.cpp", "a = 1;\r\n#define B 2\r\n");
    // The broken file is parsed once here so the case below can expect the exact error log in the
    // box; a nonzero ErrorLine confirms the #define line really fails.
    cppParser probe;
    (void)probe.LoadDocument(broken);
    ASSERT_NE(probe.ErrorLine, 0);

    struct Case {
        const char* name;
        std::string file;
        const char* message;
        std::string box;  // caption|text, "" for no box
    };
    // Missing paths and folders fail before any reader runs and only set a status message. Reader
    // failures show a box captioned "!" and leave the message empty.
    std::vector<Case> cases = {
        {"missing", path("none.cpp"), "File must exist...", ""},
        {"folder", dir.string(), "File must exist...", ""},
        {"binary without root", writeFile("bad.bin", kBinarySignature), "", "!|Maybe wrong format(binary)"},
        {"text error", broken, "", "!|" + probe.ErrorLog},
    };
    // Joins only when unreadableFile found a file; as root, that needs the write-only kernel file.
    if (const std::string locked = unreadableFile(path("locked.cpp")); !locked.empty())
        cases.push_back({"unreadable", locked, "Error on opening...", ""});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a loaded document and a stale enum row, so the checks prove that a
        // failed open clears both and resets the progress.
        builder().Open(good);
        ASSERT_TRUE(builder().Root);
        form->ValueListEditor->Add("OLD=1");
        dialogs.clearAsked();
        builder().Open(c.file);
        expectNoDocument();
        EXPECT_EQ(message(), c.message);
        EXPECT_EQ(boxTexts(), c.box.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.box});
        EXPECT_EQ(enumRows(*form->ValueListEditor), std::vector<std::string>{"="});
        EXPECT_EQ(form->Progress, 0);
    }
}

TEST_F(ControllerFile, OpenReportsItsPhasesAndMessagesInOrder)
{
    recordReports();
    builder().Open(writeFile("a.cpp", kSample));
    // Open frees any old tree first, even when none is loaded, and then parses and builds; the
    // list pins those phases and the empty reports between them. Progress starts and ends at 0, so
    // no bar is left.
    EXPECT_EQ(reports().phases, (std::vector<std::string>{"Free Tree", "", "", "Parsing", "Build Tree", ""}));
    EXPECT_EQ(reports().messages, (std::vector<std::string>{"", "Done..."}));
    ASSERT_FALSE(reports().progress.empty());
    EXPECT_EQ(reports().progress.front(), 0);
    EXPECT_EQ(reports().progress.back(), 0);

    reports().clear();
    // Freeing an open document reports "Memory free" and then clears the message.
    builder().FreeTree();
    EXPECT_EQ(reports().messages, (std::vector<std::string>{"Memory free", ""}));
    EXPECT_EQ(reports().phases, (std::vector<std::string>{"Free Tree", ""}));
    // One step per node: 0, 25, 50, 75 of four, then 0 so that no bar stays on screen.
    EXPECT_EQ(reports().progress, (std::vector<std::int32_t>{0, 25, 50, 75, 0}));

    reports().clear();
    // A second free finds no tree: it reports only an empty message and a single zero.
    builder().FreeTree();
    EXPECT_EQ(reports().messages, (std::vector<std::string>{""}));
    EXPECT_EQ(reports().progress, (std::vector<std::int32_t>{0}));
}

TEST_F(ControllerFile, EmptyTextFileIsADocumentWithTheRootAlone)
{
    builder().Open(writeFile("e.cpp", ""));
    ASSERT_TRUE(builder().Root);
    ASSERT_EQ(nodeCount(), 1);
    // The bracketed count is 1: the root record alone.
    EXPECT_EQ(form->Tree->Items()->GetFirstNode()->Text(), "e.cpp(1)");
    EXPECT_EQ(message(), "Done...");
    EXPECT_TRUE(builder().IsEmpty());
}

TEST_F(ControllerFile, PartialBinaryBodyShowsWhatWasReadAndForgetsTheName)
{
    builder().Open(writeFile("src.cpp", "class A { a = 1; };\r\nclass B { b = 2; };\r\n"));
    builder().SaveBin(path("whole.bin"));
    const std::string whole = readBytes(path("whole.bin"));
    // Cut inside B's body: A is whole, B is read as far as the data goes.
    const std::string cut = whole.substr(0, whole.find("b\0", 0, 2) + 1);
    dialogs.clearAsked();
    builder().Open(writeFile("cut.bin", cut));
    ASSERT_TRUE(builder().Root);
    // A partial read still loads a document, but warns once with the "!" caption.
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.asked()[0].text, "Maybe wrong format(binary): only part of the file was read");
    EXPECT_EQ(dialogs.asked()[0].caption, "!");
    EXPECT_EQ(message(), "Done...");
    // Save must not put less than the file held over it.
    EXPECT_EQ(builder().FileName, "<Untitled>");
    EXPECT_GE(nodeCount(), 2);

    dialogs.clearAsked();
    // The intact file opens without a box and keeps its name, so the name is dropped only after a
    // partial read.
    builder().Open(path("whole.bin"));
    EXPECT_TRUE(boxTexts().empty());
    EXPECT_EQ(builder().FileName, path("whole.bin"));
}

TEST_F(ControllerFile, SavedFilesOpenAgainWithTheirEnums)
{
    struct Case {
        const char* target;
        bool text;
    };
    for (const Case c : {Case{"out.cpp", true}, Case{"out.bin", false}}) {
        SCOPED_TRACE(c.target);
        builder().Open(writeFile("in.cpp", kSample));
        // Two rows are typed into the page. Enums stays unset after the save, yet the rows come
        // back on reopening, so what is written comes from the page.
        form->ValueListEditor->Add("RED=1");
        form->ValueListEditor->Add("blue=-7");
        recordReports();
        reports().clear();
        const std::string target = path(c.target);
        c.text ? builder().SaveCpp(target) : builder().SaveBin(target);
        EXPECT_EQ(reports().phases.front(), c.text ? "Save Cpp" : "Save Bin");
        EXPECT_EQ(reports().messages, (std::vector<std::string>{target, "Save done"}));
        EXPECT_EQ(builder().FileName, target);
        EXPECT_FALSE(builder().Enums);
        EXPECT_EQ(enumRows(*form->ValueListEditor), (std::vector<std::string>{"RED=1", "blue=-7"}));
        EXPECT_TRUE(boxTexts().empty());

        builder().Open(target);
        ASSERT_TRUE(builder().Root);
        EXPECT_EQ(nodeCount(), 4);
        // Read back, each key comes out upper-cased, "blue" as "BLUE", while the values and the
        // row order stay as typed.
        EXPECT_EQ(enumRows(*form->ValueListEditor), (std::vector<std::string>{"RED=1", "BLUE=-7"}));
    }
}

TEST_F(ControllerFile, FailedSaveSaysWhyAndTakesTheTargetName)
{
    const std::string source = writeFile("in.cpp", kSample);
    for (const bool text : {true, false}) {
        SCOPED_TRACE(text ? "text" : "binary");
        builder().Open(source);
        dialogs.clearAsked();
        // The folder does not exist, so the save fails, and the box carries the system's reason
        // after the message.
        const std::string target = path("missing-folder/out") + (text ? ".cpp" : ".bin");
        text ? builder().SaveCpp(target) : builder().SaveBin(target);
        EXPECT_EQ(boxTexts(), std::vector<std::string>{"!|Error on saving...: No such file or directory"});
        EXPECT_EQ(dialogs.asked().back().buttons, TMsgButtons::Ok);
        EXPECT_EQ(message(), "Error on saving...");
        EXPECT_EQ(builder().FileName, target);
        EXPECT_FALSE(builder().Enums);
        EXPECT_EQ(form->Progress, 0);
    }
}

TEST_F(ControllerFile, SaveWithoutDocumentDoesNothing)
{
    recordReports();
    // Without a document both saves return at once: no report of any kind, no file, and the name
    // stays untitled.
    builder().SaveCpp(path("a.cpp"));
    builder().SaveBin(path("a.bin"));
    EXPECT_TRUE(reports().messages.empty());
    EXPECT_TRUE(reports().phases.empty());
    EXPECT_TRUE(reports().progress.empty());
    EXPECT_FALSE(std::filesystem::exists(path("a.cpp")));
    EXPECT_FALSE(std::filesystem::exists(path("a.bin")));
    EXPECT_EQ(builder().FileName, "<Untitled>");
}

TEST_F(ControllerFile, NewFileStartsAnEmptyDocumentUnderTheName)
{
    builder().Open(writeFile("in.cpp", kSample));
    form->ValueListEditor->Add("A=1");
    // The sub folder does not exist; NewFile only names the document and writes nothing, as the
    // last check shows.
    const std::string name = path("sub/new.bin");
    recordReports();
    builder().NewFile(name);
    // Freeing the old document drew the bar; the new one starts with it hidden.
    ASSERT_FALSE(reports().progress.empty());
    EXPECT_EQ(reports().progress.back(), 0);
    EXPECT_EQ(form->Progress, 0);
    EXPECT_EQ(form->Stats->Panels(0)->Width(), 0);
    ASSERT_TRUE(builder().Root);
    EXPECT_EQ(builder().Root->Name, "new.bin");
    EXPECT_EQ(builder().FileName, name);
    ASSERT_EQ(nodeCount(), 1);
    TTreeNode* root = form->Tree->Items()->GetFirstNode();
    EXPECT_EQ(root->Text(), "new.bin(1)");
    EXPECT_EQ(root->ImageIndex(), 1);
    // The root node and the root record point at each other, in both directions.
    EXPECT_EQ(root->Data(), builder().Root.get());
    EXPECT_EQ(builder().Root->TreeNode, root);
    EXPECT_TRUE(builder().IsEmpty());
    EXPECT_EQ(enumRows(*form->ValueListEditor), std::vector<std::string>{"="});
    EXPECT_FALSE(std::filesystem::exists(name));
}

TEST_F(ControllerFile, TextFileWithoutEnumsAfterBinaryWithEnumsEmptiesThePage)
{
    builder().Open(writeFile("in.cpp", kSample));
    form->ValueListEditor->Add("A=1");
    builder().SaveBin(path("e.bin"));
    // The binary carries the table, so opening it fills the page with A=1.
    builder().Open(path("e.bin"));
    ASSERT_EQ(enumRows(*form->ValueListEditor), std::vector<std::string>{"A=1"});
    // A text file without a table must clear the page rather than keep the rows of the previous
    // document.
    builder().Open(path("in.cpp"));
    EXPECT_EQ(enumRows(*form->ValueListEditor), std::vector<std::string>{"="});
    // An empty page is saved without an enum table.
    builder().SaveCpp(path("again.cpp"));
    builder().Open(path("again.cpp"));
    EXPECT_EQ(enumRows(*form->ValueListEditor), std::vector<std::string>{"="});
}

TEST_F(ControllerFile, ADocumentSavedFromAnEmptyPageIsWhatTheConverterWrites)
{
    const std::string source = writeFile("in.cpp", kSample);
    // A binary whose table holds one nameless pair, which the page shows as a blank row.
    {
        cppParser reader;
        LoadResult loaded = reader.LoadDocument(source);
        unEnums nameless;
        nameless.AddPair("", 0);
        binParser writer;
        // Save returning 1 is taken as success here.
        ASSERT_EQ(writer.Save(path("nameless.bin"), loaded.Root.get(), &nameless), 1);
    }
    for (const char* target : {"out.cpp", "out.bin"}) {
        const std::string converted = path(std::string("converter-") + target);
        // VORN_CONVERT names the converter program; the paths are single-quoted so the shell keeps
        // them whole.
        const std::string command = std::string(VORN_CONVERT) + " convert '" + source + "' '" + converted + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
        for (const char* opened : {"in.cpp", "nameless.bin"}) {
            SCOPED_TRACE(std::string(target) + " from " + opened);
            builder().Open(path(opened));
            ASSERT_TRUE(builder().Root);
            const std::string saved = path(std::string("editor-") + target);
            target == std::string("out.cpp") ? builder().SaveCpp(saved) : builder().SaveBin(saved);
            // Both sources, the text file and the binary with the blank pair, must save byte for
            // byte as the converter writes the text source.
            EXPECT_EQ(readBytes(saved), readBytes(converted));
        }
    }
    // The blank row is not written back: the saved binary opens with an empty page.
    builder().Open(path("editor-out.bin"));
    EXPECT_EQ(enumRows(*form->ValueListEditor), std::vector<std::string>{"="});
}

TEST_F(ControllerFile, RealCorpusFilesOpen)
{
    struct Case {
        const char* file;
        bool enums;
    };
    VORN_NEED_CORPUS("binary");
    const Case cases[] = {
        {"binary/zeusSqm_mission_127o.sqm", false},  // binary despite its text-form extension
        {"binary/DAM_config.bin", true},
        {"text/A3A_houses.hpp", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string file = corpusFile(c.file);
        ASSERT_FALSE(file.empty()) << "not among the sample files";
        dialogs.clearAsked();
        builder().Open(file);
        ASSERT_TRUE(builder().Root);
        EXPECT_TRUE(boxTexts().empty());
        EXPECT_EQ(message(), "Done...");
        EXPECT_GT(nodeCount(), 1);
        // A load leaves the root node expanded.
        EXPECT_TRUE(form->Tree->Items()->GetFirstNode()->Expanded());
        // Cell (0, 1) is the first key on the enum page; it is filled only for a file with a
        // table.
        EXPECT_EQ(form->ValueListEditor->Cells(0, 1) != "", c.enums);
    }
}

// Speed of the document controller on the offscreen platform: opening and freeing large text documents, filling
// the grid for a class with many entries, copying, cutting and deleting a large class with its tree nodes, pasting
// beside a large class shown expanded, editing a large class as text, and filling and collecting the enum page. Twice
// the document should take twice the time.
#include "app/EditTextForm.h"
#include "app/MainWindowView.h"
#include "platform/Menus.h"
#include "app/Untreebuilder.h"
#include "engine/unEnums.h"
#include "engine/unRecord.h"
#include "platform/Forms.h"
#include "platform/PageControl.h"
#include "platform/ScriptedDialogs.h"
#include "platform/TreeView.h"
#include "platform/ValueListEditor.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace fs = std::filesystem;
using namespace vorn;

namespace {

constexpr int kEntriesPerClass = 5;
constexpr int kClassesPerGroup = 100;

fs::path workDir()
{
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("vorn-controller-bench-" + std::to_string(::getpid()));
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

// A text document of `classes` classes (groups of 100 below the root, each class below its group) holding
// five entries per class, with an enum block of 100 names.
const std::string& documentOf(int classes)
{
    static std::map<int, std::string> made;
    auto& file = made[classes];
    if (!file.empty())
        return file;
    file = (workDir() / ("doc-" + std::to_string(classes) + ".cpp")).string();
    std::ofstream out(file, std::ios::binary);
    out << "enum {\r\n";
    for (int i = 0; i < 100; ++i)
        out << "\tNAME_" << i << " = " << i << ",\r\n";
    out << "};\r\n";
    int count = 0;
    for (int g = 0; count < classes; ++g) {
        out << "class Group" << g << " {\r\n";
        ++count;
        for (int c = 1; c < kClassesPerGroup && count < classes; ++c, ++count) {
            out << "\tclass C" << count << " : Group" << g << " {\r\n";
            out << "\t\ti = " << count << ";\r\n\t\tf = 1.5;\r\n\t\ts = \"text\";\r\n\t\ta[] = {1, 2, 3};\r\n"
                << "\t\tn = -7;\r\n\t};\r\n";
        }
        out << "};\r\n";
    }
    return file;
}

// A document whose one class holds `entries` entries.
const std::string& wideClassOf(int entries)
{
    static std::map<int, std::string> made;
    auto& file = made[entries];
    if (!file.empty())
        return file;
    file = (workDir() / ("wide-" + std::to_string(entries) + ".cpp")).string();
    std::ofstream out(file, std::ios::binary);
    out << "class Wide {\r\n";
    for (int i = 0; i < entries; ++i)
        out << "\tv" << i << " = " << i << ";\r\n";
    out << "};\r\n";
    return file;
}

// A document with a class Big of `classes` subclasses, five entries each, and an empty class Target.
const std::string& bigClassOf(int classes)
{
    static std::map<int, std::string> made;
    auto& file = made[classes];
    if (!file.empty())
        return file;
    file = (workDir() / ("big-" + std::to_string(classes) + ".cpp")).string();
    std::ofstream out(file, std::ios::binary);
    out << "class Big {\r\n";
    for (int i = 0; i < classes; ++i)
        out << "\tclass C" << i << " { i = " << i << "; f = 1.5; s = \"text\"; a[] = {1, 2}; n = -7; };\r\n";
    out << "};\r\nclass Target {};\r\n";
    return file;
}

// A document with a class Big whose one subclass Mid holds `classes` subclasses, five entries each, and an empty class
// Target: Big's node has one child node, so deleting it steps far past its total.
const std::string& nestedClassOf(int classes)
{
    static std::map<int, std::string> made;
    auto& file = made[classes];
    if (!file.empty())
        return file;
    file = (workDir() / ("nested-" + std::to_string(classes) + ".cpp")).string();
    std::ofstream out(file, std::ios::binary);
    out << "class Big {\r\nclass Mid {\r\n";
    for (int i = 0; i < classes; ++i)
        out << "\tclass C" << i << " { i = " << i << "; f = 1.5; s = \"text\"; a[] = {1, 2}; n = -7; };\r\n";
    out << "};\r\n};\r\nclass Target {};\r\n";
    return file;
}

// A document with a class Big of `classes` subclasses, a class Source of `pasted` subclasses, five entries each, and
// an empty class Target between them.
const std::string& besideBigOf(int classes, int pasted)
{
    static std::map<std::pair<int, int>, std::string> made;
    auto& file = made[{classes, pasted}];
    if (!file.empty())
        return file;
    file = (workDir() / ("beside-" + std::to_string(classes) + "-" + std::to_string(pasted) + ".cpp")).string();
    std::ofstream out(file, std::ios::binary);
    const auto subclasses = [&out](int count) {
        for (int i = 0; i < count; ++i)
            out << "\tclass C" << i << " { i = " << i << "; f = 1.5; s = \"text\"; a[] = {1, 2}; n = -7; };\r\n";
    };
    out << "class Big {\r\n";
    subclasses(classes);
    out << "};\r\nclass Target {};\r\nclass Source {\r\n";
    subclasses(pasted);
    out << "};\r\n";
    return file;
}

// A document whose one class holds `entries` entries of every kind, in turn.
const std::string& mixedClassOf(int entries)
{
    static std::map<int, std::string> made;
    auto& file = made[entries];
    if (!file.empty())
        return file;
    file = (workDir() / ("mixed-" + std::to_string(entries) + ".cpp")).string();
    std::ofstream out(file, std::ios::binary);
    out << "class Mixed {\r\n";
    for (int i = 0; i < entries; ++i) {
        switch (i % 4) {
        case 0: out << "\tv" << i << " = " << i << ";\r\n"; break;
        case 1: out << "\tf" << i << " = " << i << ".25;\r\n"; break;
        case 2: out << "\ts" << i << " = \"text \"\"" << i << "\"\"\";\r\n"; break;
        default: out << "\ta" << i << "[] = {1, 2.5, \"x\", {3}};\r\n"; break;
        }
    }
    out << "};\r\n";
    return file;
}

struct Editor {
    Editor()
    {
        TextForm = text.get();
        form->Pages->SetActivePage(form->TabSheet1.get());
        form->Show();
    }
    ScriptedDialogs dialogs;
    std::unique_ptr<MainWindowView> form = makeMainWindow();
    std::unique_ptr<TTextForm> text = std::make_unique<TTextForm>();
    unTreeBuilder& builder() { return *form->Builder; }
};

Editor& editor()
{
    static Editor e;
    return e;
}

void BM_OpenText(benchmark::State& state)
{
    const std::string& file = documentOf(static_cast<int>(state.range(0)));
    Editor& e = editor();
    for (auto _ : state) {
        e.builder().Open(file);
        state.PauseTiming();
        if (e.form->Tree->Items()->Count() != state.range(0) + 1)
            state.SkipWithError("the tree does not hold every class");
        e.builder().FreeTree();
        state.ResumeTiming();
    }
    state.counters["classes"] = static_cast<double>(state.range(0));
}

void BM_FreeTree(benchmark::State& state)
{
    const std::string& file = documentOf(static_cast<int>(state.range(0)));
    Editor& e = editor();
    for (auto _ : state) {
        state.PauseTiming();
        e.builder().Open(file);
        state.ResumeTiming();
        e.builder().FreeTree();
    }
    state.counters["classes"] = static_cast<double>(state.range(0));
}

void BM_GridFill(benchmark::State& state)
{
    Editor& e = editor();
    e.builder().Open(wideClassOf(static_cast<int>(state.range(0))));
    TTreeNode* wide = e.form->Tree->Items()->GetFirstNode()->GetFirstChild();
    e.form->Tree->SetSelected(wide);
    for (auto _ : state)
        e.builder().TreeClick(e.form->Tree.get());
    e.builder().FreeTree();
    state.counters["entries"] = static_cast<double>(state.range(0));
}

// Opens the big-class document (or the nested one) and selects the class at index `index` below the root.
void openBig(Editor& e, benchmark::State& state, int index, bool nested = false)
{
    const int classes = static_cast<int>(state.range(0));
    e.builder().Open(nested ? nestedClassOf(classes) : bigClassOf(classes));
    e.form->Tree->SetSelected(e.form->Tree->Items()->GetFirstNode()->Item(index));
}

void countBig(benchmark::State& state)
{
    state.counters["classes"] = static_cast<double>(state.range(0));
    state.counters["entries"] = static_cast<double>(state.range(0) * kEntriesPerClass);
}

void BM_CopyPaste(benchmark::State& state)
{
    Editor& e = editor();
    for (auto _ : state) {
        state.PauseTiming();
        openBig(e, state, 0);
        state.ResumeTiming();
        e.builder().Copy();
        e.form->Tree->SetSelected(e.form->Tree->Items()->GetFirstNode()->Item(1));
        e.builder().Paste();
        state.PauseTiming();
        if (e.form->Tree->Items()->Count() != 2 * state.range(0) + 4)
            state.SkipWithError("the paste did not make every node");
        e.builder().FreeTree();
        state.ResumeTiming();
    }
    countBig(state);
}

// Paste of Source (20,000 subclasses) into Target, beside Big (100,000 subclasses) collapsed or expanded (the second
// argument): the rows the tree shows should not slow the paste down.
void BM_PasteBesideBig(benchmark::State& state)
{
    Editor& e = editor();
    const bool expanded = state.range(1) != 0;
    const int pasted = 20000;
    for (auto _ : state) {
        state.PauseTiming();
        e.builder().Open(besideBigOf(static_cast<int>(state.range(0)), pasted));
        TTreeNode* root = e.form->Tree->Items()->GetFirstNode();
        if (expanded)
            root->Item(0)->Expand(false);
        e.form->Tree->SetSelected(root->Item(2));
        e.builder().Copy();
        e.form->Tree->SetSelected(root->Item(1));
        Application->ProcessMessages();
        state.ResumeTiming();
        e.builder().Paste();
        state.PauseTiming();
        if (e.form->Tree->Items()->Count() != state.range(0) + 2 * pasted + 5)
            state.SkipWithError("the paste did not make every node");
        e.builder().FreeTree();
        state.ResumeTiming();
    }
    state.counters["classes"] = static_cast<double>(state.range(0));
    state.counters["pasted"] = pasted;
    state.SetLabel(expanded ? "expanded" : "collapsed");
}

// Cut or Delete of Big, whose subclasses sit directly below it or one level down (the second argument).
void cutOrDelete(benchmark::State& state, void (unTreeBuilder::*command)())
{
    Editor& e = editor();
    const bool nested = state.range(1) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        openBig(e, state, 0, nested);
        state.ResumeTiming();
        (e.builder().*command)();
        state.PauseTiming();
        if (e.form->Tree->Items()->Count() != 2)
            state.SkipWithError("nodes were left");
        e.builder().FreeTree();
        state.ResumeTiming();
    }
    countBig(state);
    state.SetLabel(nested ? "one level down" : "direct");
}

void BM_Cut(benchmark::State& state) { cutOrDelete(state, &unTreeBuilder::Cut); }

void BM_Delete(benchmark::State& state) { cutOrDelete(state, &unTreeBuilder::DeleteSelected); }

// `range(0)` pairs as a binary load hands them over, moved into the enum page's rows.
void fillEnums(Editor& e, benchmark::State& state)
{
    e.builder().Enums = std::make_unique<unEnums>();
    for (std::int64_t i = 0; i < state.range(0); ++i)
        e.builder().Enums->AddPair("NAME_" + std::to_string(i), static_cast<std::int32_t>(i));
}

void BM_EnumPageFill(benchmark::State& state)
{
    Editor& e = editor();
    // The page on screen, as after the start.
    e.form->Pages->SetActivePage(e.form->TabSheet2.get());
    for (auto _ : state) {
        state.PauseTiming();
        fillEnums(e, state);
        state.ResumeTiming();
        e.builder().ShowEnums();
    }
    if (e.form->ValueListEditor->RowCount() != state.range(0) + 1)
        state.SkipWithError("the page does not hold every pair");
    e.form->ValueListEditor->Clear();
    e.form->Pages->SetActivePage(e.form->TabSheet1.get());
    state.counters["pairs"] = static_cast<double>(state.range(0));
}

void BM_EnumPageCollect(benchmark::State& state)
{
    Editor& e = editor();
    fillEnums(e, state);
    e.builder().ShowEnums();
    for (auto _ : state) {
        if (e.builder().CollectEnums()->GetCount() != state.range(0))
            state.SkipWithError("the list does not hold every row");
    }
    e.builder().Enums.reset();
    e.form->ValueListEditor->Clear();
    state.counters["pairs"] = static_cast<double>(state.range(0));
}

// Shows the one class of a mixed document in the grid.
void showMixed(Editor& e, int entries)
{
    e.builder().Open(mixedClassOf(entries));
    e.form->Tree->SetSelected(e.form->Tree->Items()->GetFirstNode()->GetFirstChild());
    e.builder().TreeClick(e.form->Tree.get());
}

void BM_EditAsTextFill(benchmark::State& state)
{
    Editor& e = editor();
    showMixed(e, static_cast<int>(state.range(0)));
    for (auto _ : state)
        e.form->Editastext1->Click();
    if (e.text->Memo->Lines().size() != static_cast<std::size_t>(state.range(0)))
        state.SkipWithError("the memo does not hold every entry");
    e.text->Hide();
    e.builder().FreeTree();
    state.counters["entries"] = static_cast<double>(state.range(0));
}

// OK on the unchanged text: read, old entries removed, copies added, grid refilled.
void BM_EditAsTextApply(benchmark::State& state)
{
    Editor& e = editor();
    showMixed(e, static_cast<int>(state.range(0)));
    e.form->Editastext1->Click();
    for (auto _ : state) {
        state.PauseTiming();
        e.text->Show();
        state.ResumeTiming();
        e.text->ButtonOkClick(e.text.get());
    }
    if (e.form->CurrentClass == nullptr || e.form->CurrentClass->GetCount() != static_cast<std::uint32_t>(state.range(0)))
        state.SkipWithError("the class does not hold every entry");
    e.builder().FreeTree();
    state.counters["entries"] = static_cast<double>(state.range(0));
}

} // namespace

BENCHMARK(BM_CopyPaste)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PasteBesideBig)->ArgsProduct({{100000}, {0, 1}})->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Cut)->ArgsProduct({{100000, 200000}, {0, 1}})->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Delete)->ArgsProduct({{100000, 200000}, {0, 1}})->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EnumPageFill)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_EnumPageCollect)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_EditAsTextFill)->Arg(200000)->Arg(400000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EditAsTextApply)->Arg(200000)->Arg(400000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenText)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FreeTree)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GridFill)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    TApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The window goes before the application object.
    editor().text.reset();
    editor().form.reset();
    fs::remove_all(workDir());
    return 0;
}

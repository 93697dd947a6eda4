// The controller's document operations: construction, open, save, new document and freeing the tree.
#include "app/Untreebuilder.h"

#include "app/TreeIcons.h"
#include "engine/FormChoice.h"
#include "engine/LoadResult.h"
#include "engine/TextReadback.h"
#include "engine/Unfile.h"
#include "engine/unEnums.h"
#include "engine/unRecord.h"
#include "platform/Forms.h"
#include "platform/Grids.h"
#include "platform/TreeView.h"
#include "platform/ValueListEditor.h"

#include <cstring>
#include <memory>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace vorn {

namespace {

constexpr const char* kUntitled = "<Untitled>";

void showError(const std::string& text)
{
    Application->MessageBox(text, "!", TMsgButtons::Ok);
}

} // namespace

unTreeBuilder::unTreeBuilder(TTreeView* tree, TStringGrid* grid, TValueListEditor* enumEditor)
    : EnumEditor(enumEditor), Tree(tree), Grid(grid), FileName(kUntitled)
{
    Tree->OnClick = [this](TObject* sender) { TreeClick(sender); };
    Tree->OnDeletion = [this](TObject* sender, TTreeNode* node) { TreeDeletion(sender, node); };
    ClearGrid();
    EnumEditor->OnKeyPress = [this](TObject* sender, char& key) { EnumKeyPress(sender, key); };
}

unTreeBuilder::~unTreeBuilder()
{
    FreeTree();
    // The controls outlive the controller.
    Tree->OnClick = nullptr;
    Tree->OnDeletion = nullptr;
    EnumEditor->OnKeyPress = nullptr;
}

void unTreeBuilder::FreeTree()
{
    ClearGrid();
    ClearClipboard();
    FileName = kUntitled;
    if (Root) {
        OnMessage("Memory free");
        Root.reset();
    }
    Enums.reset();
    EnumEditor->Clear();
    OnMessage("");
    CurrentClass = nullptr;

    // The nodes still point at the deleted classes; TreeDeletion only counts them.
    OnPhase("Free Tree");
    ProgressTotal = Tree->Items()->Count();
    ProgressCount = 0;
    Tree->Items()->Clear();
#if defined(__GLIBC__)
    // A freed document leaves its many small blocks in the allocator's free lists; without a trim the
    // process keeps most of the document's memory after New or Close.
    malloc_trim(0);
#endif
    OnPhase("");
    OnProgress(0);
}

void unTreeBuilder::ClearClipboard() { ClassClipboard.Clear(); }

void unTreeBuilder::Open(const std::string& file)
{
    FreeTree();
    OnProgress(0);
    if (!unFile::Exists(file)) {
        OnMessage("File must exist...");
        OnProgress(0);
        return;
    }
    {
        unFile probe;
        if (!probe.Open(file, unFile::kRead)) {
            OnMessage("Error on opening...");
            OnProgress(0);
            return;
        }
    }
    OnPhase("");
    FileName = file;
    const FileForm form = FormOfFile(file);
    OnPhase("Parsing");

    const std::unique_ptr<unkParser> reader = MakeParser(form);
    reader->OnProgress = OnProgress;
    LoadResult loaded = reader->LoadDocument(file);
    ProgressTotal = reader->ClassCount;
    Root = std::move(loaded.Root);
    Enums = std::move(loaded.Enums);
    if (loaded.Status == LoadStatus::Failed) {
        if (!loaded.Errors.empty())
            showError(loaded.Errors);
        Root.reset();
    }

    if (Root) {
        OnPhase("Build Tree");
        TTreeNode* rootNode = addRootNode();
        ProgressCount = 1;
        for (unRecord* child = Root->First(); child; child = child->Prev)
            if (child->Type == rtClass)
                AddClassNode(rootNode, static_cast<unClass*>(child));
        rootNode->Expand(false);
        ShowEnums();
        OnProgress(0);
        OnPhase("");
        OnMessage("Done...");
        // Saving under the old name would replace the file with less than it holds.
        if (loaded.Partial()) {
            showError(loaded.Errors);
            FileName = kUntitled;
        }
    } else {
        FreeTree();
    }
    OnProgress(0);
}

bool unTreeBuilder::SaveCpp(const std::string& file) { return save(file, FileForm::Text, "Save Cpp"); }

bool unTreeBuilder::SaveBin(const std::string& file) { return save(file, FileForm::Binary, "Save Bin"); }

bool unTreeBuilder::save(const std::string& file, FileForm form, const char* phase)
{
    if (!Root)
        return false;
    const std::unique_ptr<unkParser> writer = MakeParser(form);
    writer->WriteTotal = Tree->Items()->Count();
    OnProgress(0);
    OnPhase(phase);
    OnMessage(file);
    writer->OnProgress = OnProgress;
    CollectEnums();
    // Judged on what the writer gets: the tree and the enum page as they stand.
    const TextLoss loss = form == FileForm::Text ? FindTextLoss(Root.get(), Enums.get()) : TextLoss{};
    const bool saved = writer->Save(file, Root.get(), Enums.get()) != 0;
    Enums.reset();
    OnPhase("");
    // The document now belongs to the target, also when it could not be written: a later Save
    // must not fall back on the file it was loaded from.
    FileName = file;
    if (saved) {
        OnMessage("Save done");
        if (loss.Count != 0)
            Application->MessageBox(loss.Message(), "Warning", TMsgButtons::Ok);
    } else {
        std::string text = "Error on saving...";
        if (const int error = writer->File->Error(); error != 0)
            text += std::string(": ") + std::strerror(error);
        showError(text);
        OnMessage("Error on saving...");
    }
    OnProgress(0);
    return saved;
}

void unTreeBuilder::NewFile(const std::string& file)
{
    FreeTree();
    FileName = file;
    Root = std::make_unique<unClass>(nullptr);
    Root->Name = BaseName(file);
    addRootNode();
    OnProgress(0);
}

TTreeNode* unTreeBuilder::addRootNode()
{
    // No blank before the count here; UpdateView writes the form with a blank.
    TTreeNode* node = Tree->Items()->AddChildObject(
        nullptr, Root->Name + "(" + std::to_string(Root->GetSize()) + ")", Root.get(), kClassIcon, kClassIcon);
    Root->TreeNode = node;
    return node;
}

bool unTreeBuilder::IsEmpty() const { return !Root || Root->GetSize() <= 1; }

} // namespace vorn

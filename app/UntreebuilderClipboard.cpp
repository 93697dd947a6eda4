// The class clipboard, pasting its copies, and deleting classes and entries.
#include "app/Untreebuilder.h"

#include "engine/TreeCopy.h"
#include "engine/unRecord.h"
#include "platform/TreeView.h"

#include <memory>
#include <vector>

namespace vorn {

// The static members forward to the engine's copy functions.
void unTreeBuilder::CopyClassHeader(const unClass* source, unClass* target) { vorn::CopyClassHeader(source, target); }

// Only the name is copied; type, value and links stay as they were.
void unTreeBuilder::CopyName(const unRecord* source, unRecord* target) { target->Name = source->Name; }

void unTreeBuilder::CloneChildren(const unClass* source, unClass* target) { CopyChildren(source, target); }

void unTreeBuilder::CloneArray(const unArray* source, unArray* target) { CopyChildren(source, target); }

void unTreeBuilder::Copy()
{
    // Clearing first means that a Copy with nothing selected leaves the clipboard empty.
    ClearClipboard();
    if (unClass* cls = SelectedClass())
        ClassClipboard.Refer(cls);
}

void unTreeBuilder::Cut()
{
    ClearClipboard();
    const unClass* cls = SelectedClass();
    if (!cls)
        return;
    // The copy is taken before DeleteSelected frees the class.
    ClassClipboard.Own(CopyClass(cls));
    DeleteSelected();
}

bool unTreeBuilder::PasteFits() const
{
    const unClass* target = SelectedClass();
    // The target gets a body too, should it be a declaration.
    const unClass* held = ClassClipboard.Get();
    return !held || !target || NestingDepth(target) + BodyLevels(held) <= kMaxNesting;
}

void unTreeBuilder::Paste()
{
    unClass* target = SelectedClass();
    const unClass* held = ClassClipboard.Get();
    if (!held || !target || !PasteFits())
        return;
    TTreeNode* targetNode = Tree->Selected();
    std::unique_ptr<unClass> copy = CopyClass(held);
    // The size is read before the move empties copy; it becomes the progress total for the node
    // build.
    const std::int32_t size = copy->GetSize();
    auto* pasted = static_cast<unClass*>(target->Append(std::move(copy)));
    // A declaration target that has just received a child is given a body here.
    GiveBody(target);
    ProgressTotal = size;
    ProgressCount = 0;
    // The nodes of the pasted class and its subclasses go below the selected node, and the new
    // node becomes the selection.
    Tree->SetSelected(AddClassNode(targetNode, pasted));
    OnProgress(0);
}

void unTreeBuilder::DeleteSelected()
{
    TTreeNode* node = Tree->Selected();
    unClass* cls = SelectedClass();
    if (cls) {
        ProgressTotal = node->Count();
        ProgressCount = 0;
        if (unRecord* parent = cls->Parent) {
            TTreeNode* parentNode = node->Parent();
            // The class leaves its parent before its node is deleted.
            parent->RemoveChild(cls);
            // The nodes below still point at freed classes; TreeDeletion only compares them.
            node->Delete();
            Tree->SetSelected(parentNode);
        } else {
            // A class without a parent is the root, so the whole document and tree go.
            Tree->Items()->Clear();
            Root.reset();
            CurrentClass = nullptr;
        }
    }
    OnProgress(0);
    UpdateView();
}

void unTreeBuilder::DeleteRecord(unRecord* record)
{
    // Classes are refused because they go together with their tree nodes.
    if (!record || !record->Parent || record->Type == rtClass)
        return;
    // Windows are told before removal, while the address still denotes the entry.
    if (OnRecordGone)
        OnRecordGone(record);
    record->Parent->RemoveChild(record);
    UpdateView();
    // The grid is refilled from the selected class, so the deleted row disappears.
    TreeClick(Tree);
}

} // namespace vorn

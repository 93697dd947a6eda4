// The controller's side of the class tree and the entry grid.
#include "app/Untreebuilder.h"

#include "app/TreeIcons.h"
#include "engine/unRecord.h"
#include "platform/Grids.h"
#include "platform/SysUtils.h"
#include "platform/TreeView.h"

#include <string>
#include <vector>

namespace vorn {

void unTreeBuilder::step()
{
    // A zero total returns early, which avoids dividing by zero.
    if (ProgressTotal == 0)
        return;
    // The percent is taken before the increment: with a total of 4, four calls report 0, 25, 50
    // and 75.
    const auto percent = static_cast<std::int32_t>(static_cast<double>(ProgressCount) / ProgressTotal * 100.0);
    ++ProgressCount;
    OnProgress(percent);
}

namespace {

// The text is the name alone, or for example "Veh3 : Veh1" when the class inherits.
std::string classNodeText(const unClass* cls)
{
    std::string text = cls->Name;
    if (!cls->Inherits.empty())
        text += " : " + cls->Inherits;
    return text;
}

int classIcon(const unClass* cls) { return cls->IsVirtual ? kDeclaredClassIcon : kClassIcon; }

void setClassIcon(TTreeNode* node, const unClass* cls)
{
    const int image = classIcon(cls);
    node->SetImageIndex(image);
    // Both indexes are set so the icon does not change when the node is selected.
    node->SetSelectedIndex(image);
}

} // namespace

TTreeNode* unTreeBuilder::addNode(TTreeNode* parent, unClass* cls)
{
    const int image = classIcon(cls);
    TTreeNode* node = Tree->Items()->AddChildObject(parent, classNodeText(cls), cls, image, image);
    // The back-link lets ShowClassNode, GiveBody and ApplyText reach the node from the class.
    cls->TreeNode = node;
    step();
    return node;
}

void unTreeBuilder::ShowClassNode(unClass* cls)
{
    auto* node = static_cast<TTreeNode*>(cls->TreeNode);
    if (!node)
        return;
    node->SetText(classNodeText(cls));
    setClassIcon(node, cls);
}

void unTreeBuilder::GiveBody(unClass* cls)
{
    // Only a declared class changes here; the icon is refreshed only if the class has a node.
    if (!cls->IsVirtual)
        return;
    cls->IsVirtual = false;
    if (auto* node = static_cast<TTreeNode*>(cls->TreeNode))
        setClassIcon(node, cls);
}

TTreeNode* unTreeBuilder::AddClassNode(TTreeNode* parent, unClass* cls)
{
    // However many rows the tree shows, it places the new nodes in one pass when they are all in.
    const TreeUpdateHold hold(*Tree->Items());
    TTreeNode* top = addNode(parent, cls);
    // Depth first in file order with an explicit stack: pasted classes can nest deeper than any file.
    struct Frame {
        TTreeNode* node;
        unRecord* next;  // the next child of the frame's class to look at
    };
    // Frames are popped once their children run out. A class with children A (holding A1) and B
    // gets nodes top, A, A1, B.
    std::vector<Frame> open{{top, cls->First()}};
    while (!open.empty()) {
        unRecord* child = open.back().next;
        while (child && child->Type != rtClass)
            child = child->Prev;
        if (!child) {
            open.pop_back();
            continue;
        }
        // The parent's cursor moves past this child before the child's frame is pushed, so popping
        // that frame resumes with the next sibling.
        open.back().next = child->Prev;
        auto* sub = static_cast<unClass*>(child);
        open.push_back({addNode(open.back().node, sub), sub->First()});
    }
    return top;
}

void unTreeBuilder::TreeClick(TObject*)
{
    CurrentClass = SelectedClass();
    if (!CurrentClass) {
        // With no selection the grid is left as it is; only the listener hears of the change.
        if (OnClassChanged)
            OnClassChanged(nullptr);
        return;
    }
    ClearGrid();
    OnMessage(RecordPath(CurrentClass, ""));
    if (OnClassChanged)
        OnClassChanged(CurrentClass);

    // The row count is set once: growing it row by row would make a large class quadratic.
    int entries = 0;
    // Class children live in the tree, not the grid, so only entries are counted; row 0 is the
    // header.
    for (const unRecord* child = CurrentClass->First(); child; child = child->Prev)
        if (child->Type != rtClass)
            ++entries;
    // A class with no entries keeps the one blank row left by ClearGrid.
    if (entries == 0)
        return;
    Grid->SetRowCount(entries + 1);
    int row = 1;
    for (const unRecord* child = CurrentClass->First(); child; child = child->Prev) {
        if (child->Type == rtClass)
            continue;
        Grid->SetCells(0, row, child->Name);
        Grid->SetCells(1, row, std::to_string(IconOf(child->Type)));
        Grid->SetCells(2, row, Utf8ToAnsi(CurrentClass->ChildValueText(child)));
        ++row;
    }
}

void unTreeBuilder::TreeDeletion(TObject*, TTreeNode* node)
{
    step();
    // The clipboard is dropped when it refers to the class being deleted.
    if (ClassClipboard.Refers(node->Data()))
        ClassClipboard.Clear();
    if (OnRecordGone)
        OnRecordGone(static_cast<const unRecord*>(node->Data()));
}

void unTreeBuilder::ClearGrid()
{
    if (Grid) {
        // Two rows are the header plus one blank data row.
        Grid->SetRowCount(2);
        for (int col = 0; col < 3; ++col)
            Grid->SetCells(col, 1, "");
    }
    if (OnClassChanged)
        OnClassChanged(nullptr);
}

unClass* unTreeBuilder::SelectedClass() const
{
    const TTreeNode* node = Tree->Selected();
    return node ? static_cast<unClass*>(node->Data()) : nullptr;
}

void unTreeBuilder::UpdateView()
{
    if (TTreeNode* first = Tree->Items()->GetFirstNode(); first && Root)
        first->SetText(Root->Name + " (" + std::to_string(Root->GetSize()) + ")");
    Tree->Repaint();
    TreeClick(Tree);
}

bool unTreeBuilder::ExportTree(const std::string& path)
{
    if (IsEmpty())
        return false;
    Tree->SaveToFile(path);
    return true;
}

} // namespace vorn

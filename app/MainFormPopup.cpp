// The tree's and the grid's context menus, the grid's double click, and the About and Search items.
#include "app/MainForm.h"

#include "app/About.h"
#include "app/ClassForm.h"
#include "app/EditTextForm.h"
#include "app/RecordForm.h"
#include "app/Untreebuilder.h"
#include "engine/unRecord.h"
#include "platform/Clipboard.h"
#include "platform/Forms.h"
#include "platform/Grids.h"
#include "platform/Menus.h"
#include "platform/StdCtrls.h"
#include "platform/SysUtils.h"
#include "platform/TreeView.h"

namespace vorn {

void TFormMn::connectPopups()
{
    Tree->OnContextPopup = [this](TObject* sender, TPoint pos, bool& handled) { TreeContextPopup(sender, pos, handled); };
    Grid->OnContextPopup = [this](TObject* sender, TPoint pos, bool& handled) { GridContextPopup(sender, pos, handled); };
    Grid->OnDblClick = [this](TObject* sender) { Edit2Click(sender); };
}

void TFormMn::TreeContextPopup(TObject*, TPoint MousePos, bool&)
{
    TTreeNode* node = Tree->GetNodeAt(MousePos.X, MousePos.Y);
    // Selecting without a click leaves the grid on the class it shows.
    if (node)
        Tree->SetSelected(node);
    NewClass1->SetEnabled(node != nullptr);
    Property1->SetEnabled(node != nullptr);
    const bool belowRoot = node && node != Tree->Items()->GetFirstNode();
    Copy1->SetEnabled(belowRoot);
    CopyPath1->SetEnabled(belowRoot);
    Cut1->SetEnabled(belowRoot);
    Delete1->SetEnabled(belowRoot);
    Paste1->SetEnabled(belowRoot && !Builder->IsClipboardEmpty());
}

void TFormMn::GridContextPopup(TObject*, TPoint, bool&)
{
    // GridMouseMove puts the selection on the header unless the mouse is over an entry's name or value.
    const bool overEntry = Grid->Selection().Top != 0;
    Edit2->SetEnabled(overEntry);
    Delete2->SetEnabled(overEntry);
    const bool classSelected = Builder->SelectedClass() != nullptr;
    Insert1->SetEnabled(classSelected);
    Editastext1->SetEnabled(classSelected);
}

unRecord* MainWindowView::RowEntry(const std::string& name) const
{
    if (!CurrentClass)
        return nullptr;
    const std::string key = LowerName(name);
    // Newest first: of two entries with one name, both rows lead to the newer.
    for (unRecord* child = CurrentClass->Head; child; child = child->Next)
        if (child->Type != rtClass && LowerName(child->Name) == key)
            return child;
    return nullptr;
}

void TFormMn::CopyPath1Click(TObject*)
{
    if (const unClass* cls = Builder->SelectedClass())
        Clipboard()->SetAsText(RecordPath(cls, ""));
}

void TFormMn::NewClass1Click(TObject*)
{
    NClassForm->EditName->SetText("");
    NClassForm->EditInher->SetText("");
    NClassForm->CheckBox1->SetChecked(false);
    NClassForm->CheckBox1->SetEnabled(true);
    NClassForm->CreateMode = true;
    NClassForm->Show();
}

void TFormMn::Property1Click(TObject*)
{
    unClass* cls = Builder->SelectedClass();
    if (!cls)
        return;
    NClassForm->EditName->SetText(cls->Name);
    NClassForm->EditInher->SetText(cls->Inherits);
    // The declaration flag can be cleared here but not set.
    NClassForm->CheckBox1->SetChecked(cls->IsVirtual);
    NClassForm->CheckBox1->SetEnabled(cls->IsVirtual);
    NClassForm->CreateMode = false;
    NClassForm->EditedClass = cls;
    NClassForm->Show();
}

void TFormMn::Copy1Click(TObject*) { Builder->Copy(); }

void TFormMn::Paste1Click(TObject*)
{
    if (!Builder->PasteFits()) {
        WarnTooDeep();
        return;
    }
    // The copy reports no progress of its own: before it starts, the pointer turns busy and the window redraws where
    // the menu was.
    Application->ProcessMessages();
    Builder->Paste();
}

void TFormMn::Cut1Click(TObject*)
{
    Builder->Cut();
    hideEditWindows();
}

void TFormMn::Delete1Click(TObject*)
{
    Builder->DeleteSelected();
    hideEditWindows();
}

void TFormMn::Insert1Click(TObject*)
{
    if (!CurrentClass)
        return;
    NRecordForm->Target = CurrentClass;
    NRecordForm->TargetClass = CurrentClass;
    NRecordForm->EditName->SetText("Val");
    NRecordForm->MemoValue->SetText("");
    NRecordForm->CreateMode = true;
    NRecordForm->Show();
}

void TFormMn::Edit2Click(TObject*)
{
    if (TextForm)
        TextForm->Hide();
    if (HoverName.empty() || !CurrentClass)
        return;
    unRecord* rec = RowEntry(HoverName);
    if (!rec)
        return;
    NRecordForm->Target = rec;
    NRecordForm->TargetClass = CurrentClass;
    NRecordForm->EditName->SetText(rec->Name);
    // A string shows as its literal, so that OK without a change reads it back as the same string.
    NRecordForm->MemoValue->SetText(Utf8ToAnsi(rec->ValueText()));
    NRecordForm->NoteShown();
    NRecordForm->CreateMode = false;
    NRecordForm->Show();
}

void TFormMn::Delete2Click(TObject*)
{
    const int top = Grid->Selection().Top;
    if (top != 0 && CurrentClass)
        if (unRecord* rec = RowEntry(Grid->Cells(0, top)))
            Builder->DeleteRecord(rec);
    hideEditWindows();
}

void TFormMn::Search1Click(TObject*) {}

void TFormMn::About1Click(TObject*) { AboutBox->Show(); }

} // namespace vorn

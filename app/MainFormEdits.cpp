// The windows' edits, carried out by the main window's controller.
#include "app/DocumentEdits.h"

#include "app/MainForm.h"
#include "app/Untreebuilder.h"
#include "platform/TreeView.h"

namespace vorn {

namespace {

// Forwards each edit to the main window's controller, reached through FormMn at call time, so it
// works only while the main window and its Builder exist.
class MainWindowEdits final : public DocumentEdits {
public:
    int AddClass(const std::string& name, const std::string& inherits, bool isVirtual) override
    {
        return FormMn->Builder->AddClass(name, inherits, isVirtual);
    }
    int AddRecord(const std::string& name, const std::string& value, unClass* cls, std::string* error) override
    {
        return FormMn->Builder->AddRecord(name, value, cls, error);
    }
    int ReplaceRecord(unRecord* old, const std::string& name, const std::string& value, std::string* error) override
    {
        return FormMn->Builder->ReplaceRecord(old, name, value, error);
    }
    void RenewRecord(unRecord* old) override { FormMn->Builder->RenewRecord(old); }
    std::string ApplyText(const std::string& text, unClass* cls) override
    {
        return FormMn->Builder->ApplyText(text, cls);
    }
    // The tree is repainted after the node is updated, so the new header shows at once.
    void ShowClassNode(unClass* cls) override
    {
        FormMn->Builder->ShowClassNode(cls);
        FormMn->Tree->Repaint();
    }
    void WarnInput(const std::string& key, const std::string& detail) override { FormMn->WarnInput(key, detail); }
    void WarnTooDeep() override { FormMn->WarnTooDeep(); }
};

// The window and the controller must use the same too-deep code, because the class window compares
// AddClass's result with DocumentEdits::kTooDeep.
static_assert(DocumentEdits::kTooDeep == unTreeBuilder::kTooDeep);

} // namespace

DocumentEdits& documentEdits()
{
    // One shared instance, made on first use.
    static MainWindowEdits edits;
    return edits;
}

} // namespace vorn

// What the class, entry and text windows ask of the editor: the edits their OK buttons make to the open document,
// and the warning for an input that is refused.
#pragma once

#include <string>

namespace vorn {

class unClass;
class unRecord;

class DocumentEdits {
public:
    // AddClass's result when the new class would nest deeper than the readers accept.
    static constexpr int kTooDeep = -2;

    // The controller's operations of the same names.
    virtual int AddClass(const std::string& name, const std::string& inherits, bool isVirtual) = 0;
    // A value the reader stops on gives -1 and the reader's first log line in error.
    virtual int AddRecord(const std::string& name, const std::string& value, unClass* cls, std::string* error) = 0;
    virtual int ReplaceRecord(unRecord* old, const std::string& name, const std::string& value, std::string* error) = 0;
    virtual void RenewRecord(unRecord* old) = 0;
    virtual std::string ApplyText(const std::string& text, unClass* cls) = 0;
    // Shows a changed class header on its tree node and repaints the tree.
    virtual void ShowClassNode(unClass* cls) = 0;
    // The "Warning" box of an input error, as the main window gives it.
    virtual void WarnInput(const std::string& key, const std::string& detail = {}) = 0;
    // The "Warning" box of an edit refused because it would not read back.
    virtual void WarnTooDeep() = 0;

protected:
    ~DocumentEdits() = default;
};

// Those of the main window and its controller; valid while the main window exists.
DocumentEdits& documentEdits();

} // namespace vorn

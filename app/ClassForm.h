// The class window: name, parent class and declaration flag of a class being made or changed.
#pragma once

#include "platform/ExtCtrls.h"
#include "platform/Forms.h"
#include "platform/StdCtrls.h"

#include <memory>

namespace vorn {

class unClass;

class TNClassForm : public TForm {
public:
    TNClassForm();
    ~TNClassForm() override;

    std::unique_ptr<TBevel> Bevel;
    std::unique_ptr<TLabel> Label1;
    std::unique_ptr<TLabel> Label2;
    std::unique_ptr<TSpeedButton> ButtonOk;
    std::unique_ptr<TEdit> EditName;
    std::unique_ptr<TEdit> EditInher;
    std::unique_ptr<TCheckBox> CheckBox1;

    // Creates the class under the tree's selected class, or changes EditedClass; a name that is not one
    // identifier is refused with a warning and the window stays open.
    void ButtonOkClick(TObject* Sender);
    // Keeps both name fields to one identifier, key by key.
    void EditNameKeyPress(TObject* Sender, char& Key);

    // The class that OK changes when not in create mode; not owned.
    unClass* EditedClass = nullptr;
    bool CreateMode = false;
};

// The one class window, made at start.
extern TNClassForm* NClassForm;

} // namespace vorn

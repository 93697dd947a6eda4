// The text window: the entries of one class as editable text.
#pragma once

#include "platform/ExtCtrls.h"
#include "platform/Forms.h"
#include "platform/StdCtrls.h"

#include <memory>

namespace vorn {

class unClass;

class TTextForm : public TForm {
public:
    TTextForm();
    ~TTextForm() override;

    std::unique_ptr<TMemo> Memo;
    std::unique_ptr<TSpeedButton> ButtonOk;

    // Replaces the edited class's entries by the memo's text; a text with an error keeps the window open.
    void ButtonOkClick(TObject* Sender);

    // The class whose entries the memo shows; not owned.
    unClass* EditedClass = nullptr;
};

// The one text window, made at start.
extern TTextForm* TextForm;

} // namespace vorn

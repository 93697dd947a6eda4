// The search window: a layout with translated captions and no behaviour.
#pragma once

#include "platform/ExtCtrls.h"
#include "platform/Forms.h"
#include "platform/StdCtrls.h"

#include <memory>

namespace vorn {

class TSearchForm : public TForm {
public:
    TSearchForm();
    ~TSearchForm() override;

    std::unique_ptr<TGroupBox> GroupBox1;
    std::unique_ptr<TLabel> Label1;
    std::unique_ptr<TEdit> EditSearch;
    std::unique_ptr<TCheckBox> CheckBox1;
    std::unique_ptr<TCheckBox> CheckBox2;
    std::unique_ptr<TSpeedButton> SpeedButton1;
    std::unique_ptr<TSpeedButton> SpeedButton2;
    std::unique_ptr<TSpeedButton> ButtonOk;
};

// The one search window, made at start and never shown.
extern TSearchForm* SearchForm;

} // namespace vorn

// The about window: the program's picture without a frame, its background see-through.
#pragma once

#include "platform/ExtCtrls.h"
#include "platform/Forms.h"

#include <memory>

namespace vorn {

class TAboutBox : public TForm {
public:
    TAboutBox();
    ~TAboutBox() override;

    std::unique_ptr<TImage> ProgramIcon;

    // A click anywhere on the picture hides the window; it has no other way to close.
    void SpeedButtonClick(TObject* Sender);
};

// The one about window, made at start.
extern TAboutBox* AboutBox;

} // namespace vorn

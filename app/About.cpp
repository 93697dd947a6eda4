/*
 * Builds the frameless about window from one stretched picture whose yellow background the
 * window's transparent colour cuts out; a click on the picture hides the window.
 */
#include "app/About.h"

#include "app/AboutPicture.h"
#include "app/FormLayout.h"

namespace vorn {

TAboutBox* AboutBox = nullptr;

TAboutBox::TAboutBox()
{
    SetName("AboutBox");
    SetBorderStyle(TFormBorderStyle::None);
    SetFormStyle(TFormStyle::StayOnTop);
    SetClientSize(421, 381);
    SetPosition(TPosition::ScreenCenter);
    SetCaption("About");
    // The form colour and the transparent colour are the same yellow, so any client area the
    // picture leaves uncovered disappears as well.
    SetColor(clYellow);
    SetTransparentColorValue(clYellow);
    SetTransparentColor(true);

    ProgramIcon = makeControl<TImage>(this, "ProgramIcon", {0, 0, 421, 381});
    ProgramIcon->SetAutoSize(true);
    ProgramIcon->SetStretch(true);
    // The picture's own background colour is left out, so the window's see-through yellow shows there.
    ProgramIcon->SetTransparent(true);
    ProgramIcon->LoadFromData(AboutPictureData());
    ProgramIcon->OnClick = [this](TObject* sender) { SpeedButtonClick(sender); };
}

void TAboutBox::SpeedButtonClick(TObject*) { Hide(); }

TAboutBox::~TAboutBox()
{
    // The global is cleared only while it still names this window.
    if (AboutBox == this)
        AboutBox = nullptr;
}

} // namespace vorn

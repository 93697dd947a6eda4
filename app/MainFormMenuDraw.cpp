// The look of every menu item: the caption alone on the button face, no check marks or highlight bar.
#include "app/MainForm.h"

#include "platform/Graphics.h"
#include "platform/Menus.h"

namespace vorn {

void TFormMn::MFileDrawItem(TObject* Sender, TCanvas* ACanvas, TRect ARect, bool Selected)
{
    const auto* item = dynamic_cast<const TMenuItem*>(Sender);
    if (!item || !ACanvas)
        return;
    ACanvas->Brush.Color = clBtnFace;
    ACanvas->Pen.Color = clBtnFace;
    ACanvas->Rectangle(ARect);
    ACanvas->Pen.Color = Selected ? clHighlight : clMenuText;
    ACanvas->Font.Color = item->Enabled() ? ACanvas->Pen.Color : clGrayText;
    ACanvas->Font.Underline = Selected && item->Enabled();
    // A checked item shows no mark: its caption turns white instead.
    if (item->Enabled() && item->Checked())
        ACanvas->Font.Color = clWhite;
    if (item->Caption() != "-") {
        ACanvas->TextOut(ARect.Left + 2, ARect.Top + 2, item->Caption());
        return;
    }
    const int middle = (ARect.Top + ARect.Bottom) / 2;
    ACanvas->Rectangle(ARect.Left + 2, middle, ARect.Right - 2, middle + 1);
}

void TFormMn::ownerDraw(TMenuItem* item)
{
    item->OnDrawItem = [this](TObject* sender, TCanvas* canvas, TRect rect, bool selected) {
        MFileDrawItem(sender, canvas, rect, selected);
    };
}

} // namespace vorn

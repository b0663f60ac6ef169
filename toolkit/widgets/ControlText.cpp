#include "toolkit/widgets/ControlText.h"

void DrawControlText(TCanvas& canvas, const TControl& control, const TRect& box,
                     std::string_view text, const TTextFormat& format) {
    if (control.Enabled()) {
        // The control's own font, not a copy: painting an unchanged scene allocates nothing.
        DrawText(canvas, box, text, control.Font, format);
        return;
    }
    TFont greyed = control.Font;
    // The copy must not repaint the control when its colour changes.
    greyed.OnChange = nullptr;
    greyed.SetColor(clGrayText);
    DrawText(canvas, box, text, greyed, format);
}

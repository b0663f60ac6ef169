#include "toolkit/widgets/GroupBox.h"

#include "toolkit/widgets/ControlText.h"
#include "toolkit/widgets/ThemedFrame.h"

namespace {
// The size of a new group box, until its definition or its program gives it one.
constexpr TSize DefaultSize{185, 105};

// Where the caption starts, and the room kept clear of the frame on each side of it.
constexpr int CaptionLeft = 8;
constexpr int CaptionGap = 2;
// The visual style's group frame: one light line.
constexpr TColor ThemedFrame = RGB(220, 220, 220);

// Two lines line pixels wide and apart, dark outside and light inside, read as a groove in the
// surface.
void DrawEtchedFrame(TCanvas& canvas, const TRect& frame, int line) {
    for (int inset = 0; inset < line; ++inset) {
        canvas.FrameRect({frame.Left + line + inset, frame.Top + line + inset, frame.Right - inset,
                          frame.Bottom - inset},
                         clBtnHighlight);
    }
    for (int inset = 0; inset < line; ++inset) {
        canvas.FrameRect({frame.Left + inset, frame.Top + inset, frame.Right - line - inset,
                          frame.Bottom - line - inset},
                         clBtnShadow);
    }
}
} // namespace

TGroupBox::TGroupBox(TComponent* owner) : TWinControl(owner) {
    SetBounds(0, 0, DefaultSize.Width, DefaultSize.Height);
}

void TGroupBox::PaintBackground(TCanvas& canvas, const TRect& dirty) {
    canvas.FillRect(dirty, Color());
    const TTextFormat format;
    TSize text = MeasureText(Font, Caption(), format, 0);
    TRect frame = ClientRect();
    frame.Top = text.Height / 2;
    const int line = ScaleFactor();
    if (Look() == TLook::Themed) {
        DrawThemedFrame(canvas, frame, ThemedFrame, line);
    } else {
        DrawEtchedFrame(canvas, frame, line);
    }
    if (Caption().empty()) {
        return;
    }
    TRect captionBox = Bounds(CaptionLeft * line, 0, text.Width, text.Height);
    // The frame breaks under the caption, a little wider than the text.
    canvas.FillRect(captionBox.Inflate(CaptionGap * line, 0), Color());
    DrawControlText(canvas, *this, captionBox, Caption(), format);
}

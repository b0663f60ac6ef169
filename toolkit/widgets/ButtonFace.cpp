#include "toolkit/widgets/ButtonFace.h"

#include "toolkit/widgets/ControlText.h"
#include "toolkit/widgets/ThemedFrame.h"

namespace {

// The visual style's push button, face and border for each state.
struct TThemedColors {
    TColor Face;
    TColor Border;
};
constexpr TThemedColors ThemedNormal{RGB(225, 225, 225), RGB(173, 173, 173)};
constexpr TThemedColors ThemedHot{RGB(229, 241, 251), RGB(0, 120, 215)};
constexpr TThemedColors ThemedPressed{RGB(204, 228, 247), RGB(0, 84, 153)};
constexpr TThemedColors ThemedFocused{RGB(225, 225, 225), RGB(0, 120, 215)};
constexpr TThemedColors ThemedDisabled{RGB(204, 204, 204), RGB(191, 191, 191)};

// The classic look has no hot face of its own; a slightly lighter face shows the pointer.
constexpr TColor ClassicHotFace = RGB(248, 248, 248);
// The focus rectangle stands this far inside the button.
constexpr int FocusInset = 3;

// Top and left in one colour, bottom and right in the other: the bottom-right pair owns the two
// corners where they meet, as the classic 3-D edges do.
void Bevel(TCanvas& canvas, const TRect& r, TColor topLeft, TColor bottomRight) {
    if (r.IsEmpty()) {
        return;
    }
    canvas.HorizontalLine(r.Left, r.Right - 1, r.Top, topLeft);
    canvas.VerticalLine(r.Left, r.Top, r.Bottom - 1, topLeft);
    canvas.HorizontalLine(r.Left, r.Right, r.Bottom - 1, bottomRight);
    canvas.VerticalLine(r.Right - 1, r.Top, r.Bottom, bottomRight);
}

const TThemedColors& ThemedColors(const TButtonState& state, bool enabled) {
    if (!enabled) {
        return ThemedDisabled;
    }
    if (state.Pressed) {
        return ThemedPressed;
    }
    if (state.Hot) {
        return ThemedHot;
    }
    return state.Focused ? ThemedFocused : ThemedNormal;
}

void DrawThemedFace(TCanvas& canvas, const TRect& box, const TButtonState& state, bool enabled) {
    const TThemedColors& colors = ThemedColors(state, enabled);
    canvas.FillRect(box.Inflate(-1, -1), colors.Face);
    DrawThemedFrame(canvas, box, colors.Border);
}

void DrawClassicFace(TCanvas& canvas, const TRect& box, const TButtonState& state) {
    TRect r = box;
    if (state.Focused) {
        canvas.FrameRect(r, clBlack);
        r = r.Inflate(-1, -1);
    }
    canvas.FillRect(r, state.Hot && !state.Pressed ? ClassicHotFace : clBtnFace);
    if (state.Flat) {
        // A flat button shows a thin edge only: raised under the pointer, sunk while held.
        if (state.Pressed) {
            Bevel(canvas, r, clBtnShadow, clBtnHighlight);
        } else {
            Bevel(canvas, r, clBtnHighlight, clBtnShadow);
        }
        return;
    }
    if (state.Pressed) {
        Bevel(canvas, r, cl3DDkShadow, clBtnHighlight);
        Bevel(canvas, r.Inflate(-1, -1), clBtnShadow, cl3DLight);
    } else {
        Bevel(canvas, r, clBtnHighlight, cl3DDkShadow);
        Bevel(canvas, r.Inflate(-1, -1), cl3DLight, clBtnShadow);
    }
}

} // namespace

void DrawFocusRect(TCanvas& canvas, const TRect& rect, TColor color) {
    if (rect.IsEmpty()) {
        return;
    }
    // One phase for the whole outline, so the dots of neighbouring sides meet evenly.
    auto dot = [&](int x, int y) {
        if (((x + y) & 1) == 0) {
            canvas.SetPixel(x, y, color);
        }
    };
    for (int x = rect.Left; x < rect.Right; ++x) {
        dot(x, rect.Top);
        dot(x, rect.Bottom - 1);
    }
    for (int y = rect.Top + 1; y < rect.Bottom - 1; ++y) {
        dot(rect.Left, y);
        dot(rect.Right - 1, y);
    }
}

void DrawButton(TCanvas& canvas, const TControl& button, const TButtonState& state, TLook look) {
    const TRect box = button.ClientRect();
    const bool showsFace = !state.Flat || state.Hot || state.Pressed;
    if (showsFace) {
        if (look == TLook::Themed) {
            DrawThemedFace(canvas, box, state, button.Enabled());
        } else {
            DrawClassicFace(canvas, box, state);
        }
    }
    // The classic pressed face is sunk, and its caption moves down and right with it.
    TRect textBox = box;
    if (look == TLook::Classic && state.Pressed) {
        textBox = textBox.Offset(1, 1);
    }
    DrawControlText(canvas, button, textBox, button.Caption(),
                    {.Alignment = taCenter, .Layout = tlCenter, .WordWrap = false});
    if (state.Focused) {
        DrawFocusRect(canvas, box.Inflate(-FocusInset, -FocusInset), clBlack);
    }
}

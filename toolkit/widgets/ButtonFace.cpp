#include "toolkit/widgets/ButtonFace.h"

#include "toolkit/widgets/ControlText.h"
#include "toolkit/widgets/ThemedFrame.h"

#include <algorithm>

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

// The same edge width pixels wide: that many bevels, one inside the other.
void ThickBevel(TCanvas& canvas, const TRect& r, TColor topLeft, TColor bottomRight, int width) {
    for (int inset = 0; inset < width; ++inset) {
        Bevel(canvas, r.Inflate(-inset, -inset), topLeft, bottomRight);
    }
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

// line: the width of one edge line, the control's scale factor.
void DrawThemedFace(TCanvas& canvas, const TRect& box, const TButtonState& state, bool enabled,
                    int line) {
    const TThemedColors& colors = ThemedColors(state, enabled);
    canvas.FillRect(box.Inflate(-line, -line), colors.Face);
    DrawThemedFrame(canvas, box, colors.Border, line);
}

void DrawClassicFace(TCanvas& canvas, const TRect& box, const TButtonState& state, int line) {
    TRect r = box;
    if (state.Focused) {
        ThickBevel(canvas, r, clBlack, clBlack, line);
        r = r.Inflate(-line, -line);
    }
    canvas.FillRect(r, state.Hot && !state.Pressed ? ClassicHotFace : clBtnFace);
    if (state.Flat) {
        // A flat button shows a thin edge only: raised under the pointer, sunk while held.
        if (state.Pressed) {
            ThickBevel(canvas, r, clBtnShadow, clBtnHighlight, line);
        } else {
            ThickBevel(canvas, r, clBtnHighlight, clBtnShadow, line);
        }
        return;
    }
    const TRect inner = r.Inflate(-line, -line);
    if (state.Pressed) {
        ThickBevel(canvas, r, cl3DDkShadow, clBtnHighlight, line);
        ThickBevel(canvas, inner, clBtnShadow, cl3DLight, line);
    } else {
        ThickBevel(canvas, r, clBtnHighlight, cl3DDkShadow, line);
        ThickBevel(canvas, inner, cl3DLight, clBtnShadow, line);
    }
}

} // namespace

void DrawFocusRect(TCanvas& canvas, const TRect& rect, TColor color, int dotSize) {
    if (rect.IsEmpty()) {
        return;
    }
    // One phase for the whole outline, so the dots of neighbouring sides meet evenly; counted
    // from the rectangle's corner, so that a scaled button's dots fall as its unscaled ones.
    auto dot = [&](int x, int y) {
        if ((((x - rect.Left) / dotSize + (y - rect.Top) / dotSize + rect.Left + rect.Top) & 1) ==
            0) {
            canvas.SetPixel(x, y, color);
        }
    };
    const int band = std::min({dotSize, rect.Width(), rect.Height()});
    for (int x = rect.Left; x < rect.Right; ++x) {
        for (int d = 0; d < band; ++d) {
            dot(x, rect.Top + d);
            dot(x, rect.Bottom - 1 - d);
        }
    }
    for (int y = rect.Top + band; y < rect.Bottom - band; ++y) {
        for (int d = 0; d < band; ++d) {
            dot(rect.Left + d, y);
            dot(rect.Right - 1 - d, y);
        }
    }
}

void DrawButton(TCanvas& canvas, const TControl& button, const TButtonState& state, TLook look) {
    const TRect box = button.ClientRect();
    const int line = button.ScaleFactor();
    const bool showsFace = !state.Flat || state.Hot || state.Pressed;
    if (showsFace) {
        if (look == TLook::Themed) {
            DrawThemedFace(canvas, box, state, button.Enabled(), line);
        } else {
            DrawClassicFace(canvas, box, state, line);
        }
    }
    // The classic pressed face is sunk, and its caption moves down and right with it.
    TRect textBox = box;
    if (look == TLook::Classic && state.Pressed) {
        textBox = textBox.Offset(line, line);
    }
    DrawControlText(canvas, button, textBox, button.Caption(),
                    {.Alignment = taCenter, .Layout = tlCenter, .WordWrap = false});
    if (state.Focused) {
        const int inset = FocusInset * line;
        DrawFocusRect(canvas, box.Inflate(-inset, -inset), clBlack, line);
    }
}

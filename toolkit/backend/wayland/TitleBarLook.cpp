#include "toolkit/backend/wayland/TitleBarLook.h"

#include "toolkit/graphics/Canvas.h"
#include "toolkit/text/TextLayout.h"

#include <algorithm>

namespace {

struct TBarColors {
    TColor Face;
    TColor Text;
};
constexpr TBarColors ActiveColors{clHighlight, clWhite};
constexpr TBarColors InactiveColors{clBtnFace, clGrayText};
constexpr TColor CloseHotFace = RGB(232, 17, 35);
constexpr TColor ClosePressedFace = RGB(241, 112, 122);

// The caption's face and size at factor 1, those of the toolkit's message boxes' smaller text.
constexpr const char* CaptionFont = "MS Sans Serif";
constexpr int CaptionHeight = 12;
constexpr int CaptionInset = 7;
// The cross on the close button: two diagonals of this many 1x pixels.
constexpr int CrossSide = 10;

// Each pixel of the cross's 1x drawing becomes a square of factor pixels, so that its diagonals
// stay as crisp at every scale as they are at 1x.
void DrawCross(TCanvas& canvas, const TRect& button, int factor, TColor color) {
    const int side = CrossSide * factor;
    const int left = button.Left + (button.Width() - side) / 2;
    const int top = button.Top + (button.Height() - side) / 2;
    for (int i = 0; i < CrossSide; ++i) {
        const int y = top + i * factor;
        canvas.FillRect({left + i * factor, y, left + (i + 1) * factor, y + factor}, color);
        const int mirrored = CrossSide - 1 - i;
        canvas.FillRect({left + mirrored * factor, y, left + (mirrored + 1) * factor, y + factor},
                        color);
    }
}

} // namespace

TTitleBarLayout::TTitleBarLayout(int width, int factor)
    : FWidth(std::max(width, 0)), FFactor(std::max(factor, 1)) {}

TRect TTitleBarLayout::CloseButton() const {
    return {std::max(0, FWidth - BaseCloseWidth * FFactor), 0, FWidth, Height()};
}

TTitleBarPart TTitleBarLayout::PartAt(TPoint point) const {
    if (!TRect{0, 0, FWidth, Height()}.Contains(point)) {
        return TTitleBarPart::None;
    }
    return CloseButton().Contains(point) ? TTitleBarPart::CloseButton : TTitleBarPart::Caption;
}

void DrawTitleBar(TPixelBuffer& target, const TTitleBarLayout& layout, std::string_view caption,
                  const TTitleBarState& state) {
    TCanvas canvas(target);
    const TBarColors& colors = state.Active ? ActiveColors : InactiveColors;
    canvas.FillRect(target.BoundsRect(), colors.Face);

    const TRect close = layout.CloseButton();
    TColor cross = colors.Text;
    if (state.ClosePressed || state.CloseHot) {
        canvas.FillRect(close, state.ClosePressed ? ClosePressedFace : CloseHotFace);
        cross = clWhite;
    }
    DrawCross(canvas, close, layout.Factor(), cross);

    TFont font;
    font.SetName(CaptionFont);
    font.SetHeight(CaptionHeight * layout.Factor());
    font.SetColor(colors.Text);
    const TRect box{CaptionInset * layout.Factor(), 0, close.Left, layout.Height()};
    DrawText(canvas, box, caption, font,
             {.Alignment = taLeftJustify, .Layout = tlCenter, .WordWrap = false});
}

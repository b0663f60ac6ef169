#pragma once

// The frame the toolkit draws itself where the compositor draws none: a tool window's title bar
// above the client area, as wide as it, with the caption on the left and a close button at the
// right end, nothing else (the window is neither sized nor minimised). Its colours are the
// visual style's: the accent while the window is active, the face colour while it is not, and
// the close button red under the pointer. Every size is its 1x value times the window's whole
// factor, so that the bar is as sharp as the client area at every scale.
//
// Where things are, in the bar's own pixels (its top-left corner is the window's, the client
// area starts at Height()): at factor 1 the bar is 22 pixels high and the close button the 30
// pixels at its right end, full height; at factor 2 both are twice that.
//
// Error policy: nothing here throws; a bar narrower than the close button is all close button.

#include "toolkit/graphics/PixelBuffer.h"

#include <compare>
#include <string_view>

enum class TTitleBarPart { None, Caption, CloseButton };

// What the bar shows besides its caption.
struct TTitleBarState {
    bool Active = false;
    // The pointer is over the close button.
    bool CloseHot = false;
    // A press that began on the close button is held, with the pointer over it.
    bool ClosePressed = false;
    auto operator<=>(const TTitleBarState&) const = default;
};

class TTitleBarLayout {
public:
    static constexpr int BaseHeight = 22;
    static constexpr int BaseCloseWidth = 30;

    // The bar over a client area width pixels wide, drawn at factor.
    TTitleBarLayout(int width, int factor);

    int Width() const { return FWidth; }
    int Height() const { return BaseHeight * FFactor; }
    int Factor() const { return FFactor; }
    TRect CloseButton() const;
    // The part of the bar at a point of its own pixels; None outside it.
    TTitleBarPart PartAt(TPoint point) const;

private:
    int FWidth;
    int FFactor;
};

// Paints the whole bar into target, which is of the layout's size.
void DrawTitleBar(TPixelBuffer& target, const TTitleBarLayout& layout, std::string_view caption,
                  const TTitleBarState& state);

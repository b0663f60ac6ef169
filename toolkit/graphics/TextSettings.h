#pragma once

// What the desktop asks of text drawing: smoothing, hinting and the screen's subpixel layout.
// The display reads them (on X, from the Xft resources), a window hands them to the canvas it
// paints on, and the text layer combines them with fontconfig's settings for each face. A
// setting the desktop does not give stays unset, and unset ones leave the drawing as it is
// without any.

#include <compare>
#include <optional>

// How far outlines are fitted to the pixel grid.
enum class THintStyle { None, Slight, Medium, Full };
// The order of a screen's colour stripes within a pixel, left to right (or top to bottom for
// the vertical ones); Unknown and None draw text in grey levels.
enum class TSubpixelOrder { Unknown, Rgb, Bgr, Vrgb, Vbgr, None };
// The filter that softens the colour fringes of subpixel text.
enum class TLcdFilter { None, Default, Light, Legacy };

struct TTextSettings {
    std::optional<bool> Antialias = std::nullopt;
    std::optional<bool> Hinting = std::nullopt;
    std::optional<THintStyle> HintStyle = std::nullopt;
    std::optional<TSubpixelOrder> SubpixelOrder = std::nullopt;
    std::optional<TLcdFilter> LcdFilter = std::nullopt;
    auto operator<=>(const TTextSettings&) const = default;
};

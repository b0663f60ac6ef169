#pragma once

// Faces found with fontconfig and drawn with FreeType, the way the desktop's text settings and
// fontconfig's settings for the face say (FontPattern.cpp combines them): smoothed in grey
// levels, on the subpixels of a flat screen, or in black and white, hinted fully, lightly or
// not at all. Where a glyph goes never depends on them: advances are always those of full
// hinting, so text measures and wraps the same on every desktop and a window laid out before
// its display was known keeps its layout.
//
// A face is asked for by family name and character height in pixels (the em size). Families the
// window names but Linux desktops lack ("MS Sans Serif", "Arial Unicode MS") are replaced by a
// fixed substitute of the same character height that has Cyrillic, so that text looks and
// measures the same on every machine with the project's fonts installed.
//
// Error policy: a face that cannot be found or loaded at all raises std::runtime_error naming
// the family, or the font file and why it cannot be read (MappedFontFile.h); a character the
// face lacks draws as the face's missing-glyph box.

#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/TextSettings.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

class TFontFace {
public:
    // The cached face for a family and character height, drawn as settings ask (none set by
    // default); it lives until the program ends. Requests that fontconfig resolves to the same
    // font file and way of drawing share one face.
    static const TFontFace& Find(const std::string& family, int pixelHeight,
                                 const TTextSettings& settings = {});
    // How many faces are loaded (a diagnostic, for tests of the cache's bounds).
    static size_t CachedFaceCount();

    // The family that was actually loaded, after substitution (for diagnostics and tests).
    const std::string& LoadedFamily() const;
    // Pixels above and below the baseline; their sum is the height of one line of text.
    int Ascent() const;
    int Descent() const;
    int LineHeight() const { return Ascent() + Descent(); }
    // The advance of a UTF-8 text on one line, kerning included; a tab counts as nothing here.
    int TextWidth(std::string_view utf8) const;
    // The advance of one space and the average character width (for tab stops).
    int SpaceWidth() const;
    int AverageCharWidth() const;
    // Draws one line of UTF-8 text with the top of the line at local (x, y), in the colour given,
    // through the canvas's origin and clip. Tabs are not expanded here.
    void DrawLine(TCanvas& canvas, int x, int y, std::string_view utf8, TColor color) const;

    ~TFontFace();
    TFontFace(const TFontFace&) = delete;
    TFontFace& operator=(const TFontFace&) = delete;

    struct TImpl;

private:
    explicit TFontFace(std::unique_ptr<TImpl> impl);
    std::unique_ptr<TImpl> Impl;
};

#pragma once

// TLabel: a line or a paragraph of text on its parent's surface. A transparent label paints
// only its text; an opaque one fills its box with its colour first. With auto-size on, the box
// takes the size of the text (keeping its left and top) once loading is complete, and again
// whenever the caption, the font or the word wrap changes outside loading.

#include "toolkit/controls/Control.h"
#include "toolkit/text/TextLayout.h"

class TLabel : public TGraphicControl {
public:
    explicit TLabel(TComponent* owner);

    TAlignment Alignment() const { return FFormat.Alignment; }
    void SetAlignment(TAlignment alignment);
    TTextLayout Layout() const { return FFormat.Layout; }
    void SetLayout(TTextLayout layout);
    // With word wrap, lines break between words at the width of the box.
    bool WordWrap() const { return FFormat.WordWrap; }
    void SetWordWrap(bool wordWrap);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool transparent);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool autoSize);

    void Loaded() override;
    // Wrapped text that fits its box keeps its lines: it wraps at the width it was last fitted
    // at, scaled, rather than at its narrowed box, scaled, which a line of the larger font may
    // just exceed, as glyphs at twice the height are not always exactly twice as wide.
    void ChangeScale(int m, int d) override;
    void Paint(TCanvas& canvas) override;

protected:
    void TextChanged() override;

private:
    // The text's extent may have changed: refit the box and repaint.
    void Refit();
    // Fits the box to the text when auto-size is on and loading is over.
    void AdjustBounds();

    TTextFormat FFormat;
    bool FTransparent = false;
    bool FAutoSize = true;
    // The width wrapped text was last fitted at, before the box narrowed to its widest line.
    int FWrapWidth = 0;
};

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
};

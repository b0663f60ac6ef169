/*
 * Keeps a label's box fitted to its text. Changes that can alter the text's extent go through
 * Refit, while those that only move the text or switch its background just repaint. AdjustBounds
 * does nothing during loading, so Loaded makes the fit that was put off.
 */
#include "toolkit/widgets/Label.h"

#include "toolkit/graphics/PropertyChange.h"
#include "toolkit/widgets/ControlText.h"

TLabel::TLabel(TComponent* owner) : TGraphicControl(owner) {
    Font.OnChange = [this] { Refit(); };
}

void TLabel::SetAlignment(TAlignment alignment) {
    if (ChangeProperty(FFormat.Alignment, alignment)) {
        Invalidate();
    }
}

void TLabel::SetLayout(TTextLayout layout) {
    if (ChangeProperty(FFormat.Layout, layout)) {
        Invalidate();
    }
}

void TLabel::SetWordWrap(bool wordWrap) {
    if (ChangeProperty(FFormat.WordWrap, wordWrap)) {
        Refit();
    }
}

void TLabel::SetTransparent(bool transparent) {
    if (ChangeProperty(FTransparent, transparent)) {
        Invalidate();
    }
}

void TLabel::SetAutoSize(bool autoSize) {
    if (ChangeProperty(FAutoSize, autoSize)) {
        AdjustBounds();
    }
}

void TLabel::Loaded() {
    TGraphicControl::Loaded();
    AdjustBounds();
}

void TLabel::TextChanged() {
    Refit();
}

void TLabel::Refit() {
    AdjustBounds();
    Invalidate();
}

void TLabel::AdjustBounds() {
    if (!FAutoSize || Loading()) {
        return;
    }
    // Wrapped text keeps to the box's present width; the box then narrows to the widest line.
    FWrapWidth = Width();
    TSize size = MeasureText(Font, Caption(), FFormat, FFormat.WordWrap ? FWrapWidth : 0);
    SetBounds(Left(), Top(), size.Width, size.Height);
}

void TLabel::ChangeScale(int m, int d) {
    // Worked out before the base class rescales, as a refit during that call would overwrite
    // FWrapWidth. Text fitted at 200 and narrowed to 180 wraps at 400 when doubled, not at 360.
    const int wrapWidth = FWrapWidth * m / d;
    TGraphicControl::ChangeScale(m, d);
    if (FAutoSize && FFormat.WordWrap && !Loading()) {
        // AdjustBounds wraps at the box's present width, so the box first takes the scaled wrap
        // width.
        SetBounds(Left(), Top(), wrapWidth, Height());
        AdjustBounds();
    }
}

void TLabel::Paint(TCanvas& canvas) {
    if (!FTransparent) {
        canvas.FillRect(ClientRect(), Color());
    }
    DrawControlText(canvas, *this, ClientRect(), Caption(), FFormat);
}

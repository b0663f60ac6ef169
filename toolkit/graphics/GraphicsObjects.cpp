/*
 * Setters store the new value before they call OnChange, so a listener reads the object already
 * updated. Single values go through ChangeProperty, while the brush ties colour to style and so
 * compares both itself. Either way one call reports at most once.
 */
#include "toolkit/graphics/GraphicsObjects.h"

#include "toolkit/graphics/PropertyChange.h"

namespace {
void Notify(const TNotifyChange& onChange) {
    // Calling an empty std::function throws, so an object without a listener changes silently.
    if (onChange) {
        onChange();
    }
}
} // namespace

void TPen::Changed() {
    Notify(OnChange);
}

void TPen::SetColor(TColor color) {
    if (ChangeProperty(FColor, color)) {
        Changed();
    }
}

void TPen::SetWidth(int width) {
    if (ChangeProperty(FWidth, width)) {
        Changed();
    }
}

void TPen::SetStyle(TPenStyle style) {
    if (ChangeProperty(FStyle, style)) {
        Changed();
    }
}

void TBrush::Changed() {
    Notify(OnChange);
}

void TBrush::SetColor(TColor color) {
    // Compared before storing: a clear brush given clWhite keeps its colour but turns solid, which
    // must be reported.
    bool altered = color != FColor || FStyle == bsClear;
    FColor = color;
    FStyle = bsSolid;
    if (altered) {
        Changed();
    }
}

void TBrush::SetStyle(TBrushStyle style) {
    TColor color = style == bsClear ? clWhite : FColor;
    bool altered = style != FStyle || color != FColor;
    FStyle = style;
    FColor = color;
    if (altered) {
        Changed();
    }
}

void TFont::Changed() {
    Notify(OnChange);
}

void TFont::SetName(const std::string& name) {
    if (ChangeProperty(FName, name)) {
        Changed();
    }
}

void TFont::SetHeight(int height) {
    if (ChangeProperty(FHeight, height)) {
        Changed();
    }
}

void TFont::SetColor(TColor color) {
    if (ChangeProperty(FColor, color)) {
        Changed();
    }
}

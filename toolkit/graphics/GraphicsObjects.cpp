#include "toolkit/graphics/GraphicsObjects.h"

namespace {
void Notify(const TNotifyChange& onChange) {
    if (onChange) {
        onChange();
    }
}
} // namespace

void TPen::Changed() {
    Notify(OnChange);
}

void TPen::SetColor(TColor color) {
    if (color != FColor) {
        FColor = color;
        Changed();
    }
}

void TPen::SetWidth(int width) {
    if (width != FWidth) {
        FWidth = width;
        Changed();
    }
}

void TPen::SetStyle(TPenStyle style) {
    if (style != FStyle) {
        FStyle = style;
        Changed();
    }
}

void TBrush::Changed() {
    Notify(OnChange);
}

void TBrush::SetColor(TColor color) {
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
    if (name != FName) {
        FName = name;
        Changed();
    }
}

void TFont::SetHeight(int height) {
    if (height != FHeight) {
        FHeight = height;
        Changed();
    }
}

void TFont::SetColor(TColor color) {
    if (color != FColor) {
        FColor = color;
        Changed();
    }
}

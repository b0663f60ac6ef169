#pragma once

// The drawing tools of a canvas: pen, brush and font. Each reports a change that alters it
// through OnChange, so the control that owns it repaints; a change to the same value reports
// nothing.

#include "toolkit/graphics/Types.h"

#include <functional>
#include <string>

using TNotifyChange = std::function<void()>;

enum TPenStyle { psSolid, psClear };
enum TBrushStyle { bsSolid, bsClear };

class TPen {
public:
    TColor Color() const { return FColor; }
    void SetColor(TColor color);
    int Width() const { return FWidth; }
    void SetWidth(int width);
    TPenStyle Style() const { return FStyle; }
    void SetStyle(TPenStyle style);
    TNotifyChange OnChange;

private:
    void Changed();
    TColor FColor = clBlack;
    int FWidth = 1;
    TPenStyle FStyle = psSolid;
};

class TBrush {
public:
    TColor Color() const { return FColor; }
    // Giving a clear brush a colour makes it solid: one assignment colours and fills.
    void SetColor(TColor color);
    TBrushStyle Style() const { return FStyle; }
    // Making the brush clear also makes its colour white, which a clear brush never shows.
    void SetStyle(TBrushStyle style);
    TNotifyChange OnChange;

private:
    void Changed();
    TColor FColor = clWhite;
    TBrushStyle FStyle = bsSolid;
};

// The character heights a font may have, in pixels.
inline constexpr int MinFontHeight = 1;
inline constexpr int MaxFontHeight = 256;

class TFont {
public:
    const std::string& Name() const { return FName; }
    void SetName(const std::string& name);
    // The character height in pixels: the em size of the face.
    int Height() const { return FHeight; }
    void SetHeight(int height);
    TColor Color() const { return FColor; }
    void SetColor(TColor color);
    TNotifyChange OnChange;

private:
    void Changed();
    std::string FName = "MS Sans Serif";
    int FHeight = 11;
    TColor FColor = clWindowText;
};

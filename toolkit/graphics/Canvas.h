#pragma once

// Drawing on a pixel buffer with a pen, a brush and a font, through a translation and a clip
// rectangle. Coordinates given to the primitives are local: the origin is added and the result
// is cut to the clip (in buffer coordinates) and to the buffer.
//
// Error policy: nothing here throws; drawing outside the clip is simply not done.

#include "toolkit/graphics/GraphicsObjects.h"
#include "toolkit/graphics/PixelBuffer.h"
#include "toolkit/graphics/TextSettings.h"

#include <cstdint>

class TCanvas {
public:
    explicit TCanvas(TPixelBuffer& target);

    TPen Pen;
    TBrush Brush;
    TFont Font;
    // How text is to be drawn on this target: the settings of the desktop its window is on.
    TTextSettings TextSettings;

    TPixelBuffer& Target() { return *FTarget; }

    // The buffer position of local (0, 0).
    TPoint Origin() const { return FOrigin; }
    void SetOrigin(TPoint origin) { FOrigin = origin; }
    // The part of the buffer that may be painted, in buffer coordinates; always within it.
    TRect ClipRect() const { return FClip; }
    void SetClipRect(const TRect& bufferRect);
    // Narrows the clip to a local rectangle.
    void IntersectClipRect(const TRect& localRect);

    // Saves origin and clip and puts them back when it goes out of scope.
    class TStateSaver {
    public:
        explicit TStateSaver(TCanvas& canvas)
            : Canvas(canvas), Origin(canvas.FOrigin), Clip(canvas.FClip) {}
        ~TStateSaver() {
            Canvas.FOrigin = Origin;
            Canvas.FClip = Clip;
        }
        TStateSaver(const TStateSaver&) = delete;
        TStateSaver& operator=(const TStateSaver&) = delete;

    private:
        TCanvas& Canvas;
        TPoint Origin;
        TRect Clip;
    };

    // Fills the rectangle with the brush colour, whatever the brush style.
    void FillRect(const TRect& rect, TColor color);
    void FillRect(const TRect& rect) { FillRect(rect, Brush.Color()); }
    // One pixel in the colour given.
    void SetPixel(int x, int y, TColor color);
    // Blends color over the pixel with coverage 0 (nothing) to 255 (all).
    void BlendPixel(int x, int y, TColor color, std::uint8_t coverage);
    // The same with a coverage for each of the pixel's red, green and blue stripes, for text
    // drawn on the subpixels of a flat screen.
    void BlendSubpixels(int x, int y, TColor color, std::uint8_t red, std::uint8_t green,
                        std::uint8_t blue);
    // A horizontal run from x1 to x2 - 1 and a vertical one from y1 to y2 - 1, in the pen colour.
    void HorizontalLine(int x1, int x2, int y, TColor color);
    void VerticalLine(int x, int y1, int y2, TColor color);
    // The outline of the rectangle, one pixel wide, in the colour given.
    void FrameRect(const TRect& rect, TColor color);

    // The shape figures. The figure occupies rect (Right and Bottom outside, as everywhere): the
    // outline in the pen's colour and width along its edges, the inside filled with the brush
    // unless the brush is clear. A clear pen draws no outline.
    void Rectangle(const TRect& rect);
    // The same with every corner following a quarter of an ellipse of ellipseWidth by
    // ellipseHeight; a solid brush fills inside the outline only, never the corners outside it.
    void RoundRect(const TRect& rect, int ellipseWidth, int ellipseHeight);

    // Copies an image with its top-left corner at (x, y); pixels with alpha 0 are skipped when
    // transparent is set, and copied as they are otherwise.
    void Draw(int x, int y, const TPixelBuffer& image, bool transparent);

private:
    // Paints a figure given as one horizontal span per row of rect, cut at each corner by a
    // quarter of an ellipse ellipseWidth by ellipseHeight (none when either is 0 or less).
    void PaintFigure(const TRect& rect, int ellipseWidth, int ellipseHeight);

    TPixelBuffer* FTarget;
    TPoint FOrigin;
    TRect FClip;
};

// The rectangle a shape's figure occupies in its box with a pen penWidth pixels wide: it starts
// penWidth div 2 in from the left and top and is width - penWidth + 1 wide and height - penWidth
// + 1 high, one pixel less each way for a pen of width 0, so that a thick pen's outline, drawn
// inward, stays inside the box. For the usual 1-pixel pen it is the box itself.
TRect ShapeFigureRect(const TRect& box, int penWidth);

// The full width and height of the ellipse that a rounded figure's corners follow: a quarter of
// the smaller side of the figure, any fraction dropped.
int RoundRectCorner(const TRect& figure);

#pragma once

// TShape: a rectangle or rounded rectangle drawn with a pen and a brush on its parent's surface.
// A clear brush leaves the inside unpainted, so whatever lies beneath shows through; the
// corners outside a rounded outline are never painted. Any change that alters the pen, the
// brush or the figure repaints the shape's box and nothing else.

#include "toolkit/controls/Control.h"

// The square variants use the largest square centred in the box.
enum TShapeType { stRectangle, stSquare, stRoundRect, stRoundSquare };

class TShape : public TGraphicControl {
public:
    // 65 by 65 with a black 1-pixel pen and a white solid brush, a rectangle.
    explicit TShape(TComponent* owner);

    TPen Pen;
    TBrush Brush;

    TShapeType Shape() const { return FShape; }
    void SetShape(TShapeType shape);

    // The pen widens with the box, so that the figure keeps its proportions.
    void ChangeScale(int m, int d) override;
    void Paint(TCanvas& canvas) override;

private:
    TShapeType FShape = stRectangle;
};

#include "toolkit/widgets/Shape.h"

#include "toolkit/graphics/PropertyChange.h"

#include <algorithm>

namespace {
// The size of a new shape, until its definition or its program gives it one.
constexpr TSize DefaultSize{65, 65};

// The canvas takes the shape's tools by value; assigning the objects whole would also hand it
// the shape's change notices.
void SelectTools(TCanvas& canvas, const TPen& pen, const TBrush& brush) {
    canvas.Pen.SetColor(pen.Color());
    canvas.Pen.SetWidth(pen.Width());
    canvas.Pen.SetStyle(pen.Style());
    canvas.Brush.SetColor(brush.Color());
    canvas.Brush.SetStyle(brush.Style());
}

bool IsSquare(TShapeType shape) {
    return shape == stSquare || shape == stRoundSquare;
}

// The largest square of the figure, centred in it.
TRect CentredSquare(const TRect& figure) {
    int side = std::min(figure.Width(), figure.Height());
    int left = figure.Left + (figure.Width() - side) / 2;
    int top = figure.Top + (figure.Height() - side) / 2;
    return Bounds(left, top, side, side);
}
} // namespace

TShape::TShape(TComponent* owner) : TGraphicControl(owner) {
    SetBounds(0, 0, DefaultSize.Width, DefaultSize.Height);
    Pen.OnChange = [this] { Invalidate(); };
    Brush.OnChange = [this] { Invalidate(); };
}

void TShape::SetShape(TShapeType shape) {
    if (ChangeProperty(FShape, shape)) {
        Invalidate();
    }
}

void TShape::ChangeScale(int m, int d) {
    TGraphicControl::ChangeScale(m, d);
    Pen.SetWidth(Pen.Width() * m / d);
}

void TShape::Paint(TCanvas& canvas) {
    TRect figure = ShapeFigureRect(ClientRect(), Pen.Width());
    if (IsSquare(FShape)) {
        figure = CentredSquare(figure);
    }
    SelectTools(canvas, Pen, Brush);
    switch (FShape) {
    case stRectangle:
    case stSquare:
        canvas.Rectangle(figure);
        break;
    case stRoundRect:
    case stRoundSquare: {
        int corner = RoundRectCorner(figure);
        canvas.RoundRect(figure, corner, corner);
        break;
    }
    }
}

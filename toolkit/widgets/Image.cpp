#include "toolkit/widgets/Image.h"

#include "toolkit/graphics/PropertyChange.h"

namespace {
// The size of a new image, until its definition or its program gives it one.
constexpr TSize DefaultSize{105, 105};
} // namespace

TImage::TImage(TComponent* owner) : TGraphicControl(owner) {
    SetBounds(0, 0, DefaultSize.Width, DefaultSize.Height);
    Picture.OnChange = [this] { PictureChanged(); };
}

void TImage::SetAutoSize(bool autoSize) {
    if (ChangeProperty(FAutoSize, autoSize)) {
        AdjustBounds();
    }
}

void TImage::SetTransparent(bool transparent) {
    if (ChangeProperty(FTransparent, transparent)) {
        Invalidate();
    }
}

void TImage::SetCenter(bool center) {
    if (ChangeProperty(FCenter, center)) {
        Invalidate();
    }
}

void TImage::PictureChanged() {
    AdjustBounds();
    Invalidate();
}

void TImage::AdjustBounds() {
    if (FAutoSize && Picture.Width() > 0 && Picture.Height() > 0) {
        SetBounds(Left(), Top(), Picture.Width(), Picture.Height());
    }
}

TPoint TImage::PicturePlace() const {
    if (!FCenter) {
        return {0, 0};
    }
    return {(Width() - Picture.Width()) / 2, (Height() - Picture.Height()) / 2};
}

void TImage::Paint(TCanvas& canvas) {
    const TGraphic* graphic = Picture.Graphic();
    if (graphic == nullptr || graphic->Empty()) {
        return;
    }
    TPoint place = PicturePlace();
    if (!FTransparent) {
        canvas.FillRect(Bounds(place.X, place.Y, graphic->Width(), graphic->Height()), Color());
    }
    graphic->Draw(canvas, place.X, place.Y);
}

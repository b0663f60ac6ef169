#include "toolkit/widgets/Image.h"

#include "toolkit/graphics/PropertyChange.h"

#include <stdexcept>
#include <string>

namespace {
// The size of a new image, until its definition or its program gives it one.
constexpr TSize DefaultSize{105, 105};
} // namespace

TImage::TImage(TComponent* owner) : TGraphicControl(owner) {
    SetBounds(0, 0, DefaultSize.Width, DefaultSize.Height);
    Picture.OnChange = [this] { PictureChanged(); };
    for (TPicture& scaled : FScaledPictures) {
        scaled.OnChange = [this] { PictureChanged(); };
    }
}

TPicture& TImage::ScaledPicture(int factor) {
    if (factor < 2 || factor > MaxScaleFactor) {
        throw std::invalid_argument("an image carries pictures for the factors 2 to " +
                                    std::to_string(MaxScaleFactor) + ", not for " +
                                    std::to_string(factor));
    }
    return FScaledPictures[static_cast<std::size_t>(factor - 2)];
}

const TPicture& TImage::ShownPicture() const {
    const int factor = ScaleFactor();
    if (factor >= 2) {
        const TPicture& scaled = FScaledPictures[static_cast<std::size_t>(factor - 2)];
        if (scaled.Graphic() != nullptr) {
            return scaled;
        }
    }
    return Picture;
}

void TImage::ChangeScale(int factor) {
    TGraphicControl::ChangeScale(factor);
    PictureChanged();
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
    const TPicture& shown = ShownPicture();
    if (FAutoSize && shown.Width() > 0 && shown.Height() > 0) {
        SetBounds(Left(), Top(), shown.Width(), shown.Height());
    }
}

TPoint TImage::PicturePlace() const {
    if (!FCenter) {
        return {0, 0};
    }
    const TPicture& shown = ShownPicture();
    return {(Width() - shown.Width()) / 2, (Height() - shown.Height()) / 2};
}

void TImage::Paint(TCanvas& canvas) {
    const TGraphic* graphic = ShownPicture().Graphic();
    if (graphic == nullptr || graphic->Empty()) {
        return;
    }
    TPoint place = PicturePlace();
    if (!FTransparent) {
        canvas.FillRect(Bounds(place.X, place.Y, graphic->Width(), graphic->Height()), Color());
    }
    graphic->Draw(canvas, place.X, place.Y);
}

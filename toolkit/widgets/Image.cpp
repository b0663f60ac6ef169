/*
 * Draws one of several pictures, chosen by the window's scale factor, and keeps the box in step
 * with it. Stored bytes wait until ChangeScale, which decodes those for the current factor into
 * the matching scaled picture and then drops them all. Sizing, centring and painting share the
 * choice ShownPicture makes. Change notices from the pictures and the end of a rescale meet in
 * PictureChanged.
 */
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

namespace {
std::size_t ScaledIndex(int factor) {
    if (factor < 2 || factor > MaxScaleFactor) {
        throw std::invalid_argument("an image carries pictures for the factors 2 to " +
                                    std::to_string(MaxScaleFactor) + ", not for " +
                                    std::to_string(factor));
    }
    // Factor 2 goes to slot 0 and MaxScaleFactor to the last slot, MaxScaleFactor - 2; factor 1
    // has none, as Picture serves it.
    return static_cast<std::size_t>(factor - 2);
}
} // namespace

TPicture& TImage::ScaledPicture(int factor) {
    return FScaledPictures[ScaledIndex(factor)];
}

void TImage::SetStoredScaledPicture(int factor, const std::string& className,
                                    std::span<const std::byte> bytes) {
    TStoredPicture& stored = FStoredPictures[ScaledIndex(factor)];
    // Both checks come before anything is written, so a refused call leaves the slot's former
    // picture in place.
    if (!TPicture::IsRegistered(className)) {
        throw EInvalidGraphic("no graphic class " + className + " is registered");
    }
    stored.ClassName = className;
    stored.Bytes.assign(bytes.begin(), bytes.end());
}

void TImage::LoadStoredScaledPicture() {
    const int factor = ScaleFactor();
    if (factor >= 2 && factor <= MaxScaleFactor) {
        TStoredPicture& stored = FStoredPictures[ScaledIndex(factor)];
        if (!stored.Bytes.empty()) {
            try {
                ScaledPicture(factor).LoadFromStream(stored.ClassName, stored.Bytes);
            } catch (const EInvalidGraphic& error) {
                throw EInvalidGraphic("the picture " + Name() + " carries for a window drawn at " +
                                      std::to_string(factor) +
                                      " times cannot be read: " + error.what());
            }
        }
    }
    // The window's factor is set once; the other pictures will not be wanted.
    for (TStoredPicture& unused : FStoredPictures) {
        // Assigning a fresh object gives the bytes' memory back, where clearing the vector would
        // keep its capacity.
        unused = TStoredPicture();
    }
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

void TImage::ChangeScale(int m, int d) {
    TGraphicControl::ChangeScale(m, d);
    LoadStoredScaledPicture();
    // Needed even when nothing was decoded: the new factor may select another picture, and with
    // auto-size the picture's own size must replace the scaled box.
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
    // A picture larger than the box gets a negative corner and overhangs evenly: a 100-pixel box
    // with a 140-pixel picture gives -20.
    return {(Width() - shown.Width()) / 2, (Height() - shown.Height()) / 2};
}

void TImage::Paint(TCanvas& canvas) {
    const TGraphic* graphic = ShownPicture().Graphic();
    if (graphic == nullptr || graphic->Empty()) {
        return;
    }
    TPoint place = PicturePlace();
    if (!FTransparent) {
        // Only the picture's rectangle is filled, not the whole box, and this comes before
        // drawing, or the colour would cover the picture.
        canvas.FillRect(Bounds(place.X, place.Y, graphic->Width(), graphic->Height()), Color());
    }
    graphic->Draw(canvas, place.X, place.Y);
}

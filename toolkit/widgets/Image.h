#pragma once

// TImage: a picture on its parent's surface, drawn at its own size from the box's top-left
// corner (or centred in the box). With auto-size on, the box takes the picture's size whenever
// a picture arrives. A transparent image leaves what lies beneath wherever the picture is
// transparent; an opaque one shows its colour there instead.
//
// A window drawn at a whole factor above 1 (TControl::ScaleFactor) shows the picture drawn for
// that factor when the image carries one (ScaledPicture), and Picture at its own size where it
// carries none: a picture stretched by whole pixels would come out blocky, and a smoothed one
// blurred. A definition hands the pictures for the factors over stored (SetStoredScaledPicture),
// and only the one for the window's factor is ever decoded, when the window is scaled: the
// others would cost a start the time of decoding several large pictures for nothing.

#include "toolkit/controls/Control.h"
#include "toolkit/pictures/Picture.h"

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

class TImage : public TGraphicControl {
public:
    explicit TImage(TComponent* owner);

    // Loading a graphic into it resizes the box (with auto-size) and repaints.
    TPicture Picture;
    // The picture for a window drawn at factor (2 to MaxScaleFactor): Picture drawn at that
    // many times its size. Any other factor raises std::invalid_argument.
    TPicture& ScaledPicture(int factor);
    // Keeps a stored picture for factor (2 to MaxScaleFactor): a graphic of the registered class
    // className, decoded into ScaledPicture(factor) only when the window is scaled by it. An
    // unregistered class raises EInvalidGraphic at once; bytes that are no such graphic raise
    // it then, naming the image and the factor.
    void SetStoredScaledPicture(int factor, const std::string& className,
                                std::span<const std::byte> bytes);
    // What the image shows at its window's factor.
    const TPicture& ShownPicture() const;

    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool autoSize);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool transparent);
    bool Center() const { return FCenter; }
    void SetCenter(bool center);

    void ChangeScale(int m, int d) override;
    void Paint(TCanvas& canvas) override;

private:
    void PictureChanged();
    // Takes the picture's size when auto-size is on and there is a picture.
    void AdjustBounds();
    // The picture's top-left corner in the box.
    TPoint PicturePlace() const;

    struct TStoredPicture {
        std::string ClassName;
        std::vector<std::byte> Bytes;
    };
    // Decodes the stored picture for the window's factor, if there is one, and lets go of all.
    void LoadStoredScaledPicture();

    std::array<TPicture, MaxScaleFactor - 1> FScaledPictures;
    std::array<TStoredPicture, MaxScaleFactor - 1> FStoredPictures;
    bool FAutoSize = false;
    bool FTransparent = false;
    bool FCenter = false;
};

#pragma once

// TImage: a picture on its parent's surface, drawn at its own size from the box's top-left
// corner (or centred in the box). With auto-size on, the box takes the picture's size whenever
// a picture arrives. A transparent image leaves what lies beneath wherever the picture is
// transparent; an opaque one shows its colour there instead.

#include "toolkit/controls/Control.h"
#include "toolkit/pictures/Picture.h"

class TImage : public TGraphicControl {
public:
    explicit TImage(TComponent* owner);

    // Loading a graphic into it resizes the box (with auto-size) and repaints.
    TPicture Picture;

    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool autoSize);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool transparent);
    bool Center() const { return FCenter; }
    void SetCenter(bool center);

    void Paint(TCanvas& canvas) override;

private:
    void PictureChanged();
    // Takes the picture's size when auto-size is on and there is a picture.
    void AdjustBounds();
    // The picture's top-left corner in the box.
    TPoint PicturePlace() const;

    bool FAutoSize = false;
    bool FTransparent = false;
    bool FCenter = false;
};

#include "toolkit/forms/ApplicationIcon.h"

#include "toolkit/forms/Resources.h"
#include "toolkit/pictures/GIFImage.h"
#include "toolkit/pictures/ScaleImage.h"

namespace {
// The sizes desktops show a window's icon at, besides the picture's own.
constexpr int ScaledSizes[] = {16, 32};
} // namespace

std::vector<TPixelBuffer> LoadApplicationIcons() {
    std::vector<TPixelBuffer> icons;
    TResourceData icon = FindResource("MAINICON");
    if (icon.Found) {
        TGIFImage image;
        image.LoadFromBytes(icon.Bytes);
        for (int size : ScaledSizes) {
            icons.push_back(ScaleImage(image.Pixels(), size, size));
        }
        icons.push_back(image.Pixels());
    }
    return icons;
}

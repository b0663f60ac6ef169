#include "toolkit/forms/ApplicationIcon.h"

#include "toolkit/forms/Resources.h"
#include "toolkit/pictures/GIFImage.h"
#include "toolkit/pictures/ScaleImage.h"

namespace {
// The sizes desktops show a window's icon at, besides the picture's own.
constexpr int ScaledSizes[] = {16, 32};

TPixelBuffer DecodeIcon(const TResourceData& icon) {
    TGIFImage image;
    image.LoadFromBytes(icon.Bytes);
    return image.Pixels();
}
} // namespace

std::string ApplicationIconName(int factor) {
    return factor == 1 ? "MAINICON" : "MAINICON" + std::to_string(factor) + "x";
}

std::vector<TPixelBuffer> LoadApplicationIcons(int factor) {
    std::vector<TPixelBuffer> icons;
    TResourceData icon = FindResource(ApplicationIconName(1));
    if (!icon.Found) {
        return icons;
    }
    TPixelBuffer picture = DecodeIcon(icon);
    for (int size : ScaledSizes) {
        icons.push_back(ScaleImage(picture, size, size));
    }
    icons.push_back(std::move(picture));
    // Beside the others rather than in their place: the desktop takes the size it shows, and
    // on a dense screen that is the large one, drawn for it rather than stretched.
    if (factor > 1) {
        TResourceData scaled = FindResource(ApplicationIconName(factor));
        if (scaled.Found) {
            icons.push_back(DecodeIcon(scaled));
        }
    }
    return icons;
}

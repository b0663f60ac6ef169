// The application icon at every size of the icon theme: each drawn for its size, the small ones
// crisp, and the window's 48-pixel icon exactly the picture it has always been.

#include "art/Drawings.h"
#include "art/PNGWriter.h"
#include "art/Quantise.h"
#include "tests/art/Fingerprint.h"
#include "tests/support/ImageReading.h"
#include "toolkit/pictures/GIFImage.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <set>
#include <stdexcept>

namespace {

std::uint32_t Alpha(std::uint32_t argb) {
    return argb >> 24U;
}

int CountPartlyTransparent(const TPixelBuffer& image) {
    int count = 0;
    for (std::uint32_t p : image.Data()) {
        count += Alpha(p) != 0 && Alpha(p) != 255 ? 1 : 0;
    }
    return count;
}

// A box filter: each pixel of the result averages the pixels of image whose centres fall in it,
// their colours weighted by alpha, as a careful resampler would make a small icon.
TPixelBuffer BoxDownscale(const TPixelBuffer& image, int size) {
    struct TSum {
        double A = 0, R = 0, G = 0, B = 0;
        int Count = 0;
    };
    std::vector<TSum> sums(static_cast<std::size_t>(size) * size);
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            TSum& s = sums[static_cast<std::size_t>(y * size / image.Height()) * size +
                           x * size / image.Width()];
            const std::uint32_t p = image.At(x, y);
            const double a = Alpha(p) / 255.0;
            const TColor c = TColor::FromPacked(p);
            s.A += a;
            s.R += a * c.R;
            s.G += a * c.G;
            s.B += a * c.B;
            ++s.Count;
        }
    }
    TPixelBuffer result(size, size, 0);
    for (int i = 0; i < size * size; ++i) {
        const TSum& s = sums[static_cast<std::size_t>(i)];
        if (s.A > 0) {
            const auto alpha = static_cast<std::uint32_t>(255 * s.A / s.Count + 0.5);
            const TColor c =
                RGB(static_cast<int>(s.R / s.A + 0.5), static_cast<int>(s.G / s.A + 0.5),
                    static_cast<int>(s.B / s.A + 0.5));
            result.Set(i % size, i / size, alpha << 24U | c.Packed());
        }
    }
    return result;
}

// Each size and whether its silhouette is smoothed in the alpha channel: not the pixel-grid
// sizes, and not the 48 one, which is also the GIF's, whose transparency is one keyed colour.
struct TIconCase {
    int Size;
    bool SoftEdges;
};
constexpr TIconCase IconCases[] = {{16, false}, {22, false}, {24, false}, {32, true},
                                   {48, false}, {64, true},  {128, true}, {256, true}};

TEST(Icon, EachSizeIsSquareClearAtTheCornersSolidInTheMiddleAndSoftEdgedOrNotAsItsKind) {
    ASSERT_EQ(std::size(IconCases), IconSizes.size());
    for (std::size_t i = 0; i < IconSizes.size(); ++i) {
        const auto [size, softEdges] = IconCases[i];
        SCOPED_TRACE(size);
        ASSERT_EQ(size, IconSizes[i]);
        const TPixelBuffer icon = DrawIcon(size);
        ASSERT_EQ(icon.Width(), size);
        ASSERT_EQ(icon.Height(), size);
        const int last = size - 1;
        for (auto [x, y] : {std::pair{0, 0}, {last, 0}, {0, last}, {last, last}}) {
            EXPECT_EQ(Alpha(icon.At(x, y)), 0U) << x << ", " << y;
        }
        EXPECT_EQ(Alpha(icon.At(size / 2, size / 2)), 255U);
        if (softEdges) {
            EXPECT_GT(CountPartlyTransparent(icon), size);
        } else {
            EXPECT_EQ(CountPartlyTransparent(icon), 0);
        }
    }
}

// What makes a small icon crisp rather than a shrunken big one: no pixel half in, the whole
// silhouette outlined in opaque dark rim, and no blends of two colours where parts meet.
struct TCrispness {
    int PartlyTransparent = 0;
    int PaleSilhouettePixels = 0;
    std::size_t Colours = 0;
};

TCrispness Crispness(const TPixelBuffer& icon) {
    TCrispness crisp{.PartlyTransparent = CountPartlyTransparent(icon)};
    std::set<std::uint32_t> colours;
    const int size = icon.Width();
    auto clear = [&](int x, int y) {
        return x < 0 || y < 0 || x >= size || y >= size || Alpha(icon.At(x, y)) == 0;
    };
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            if (clear(x, y)) {
                continue;
            }
            colours.insert(icon.At(x, y));
            const TColor c = icon.ColorAt(x, y);
            const bool onSilhouette =
                clear(x - 1, y) || clear(x + 1, y) || clear(x, y - 1) || clear(x, y + 1);
            if (onSilhouette && (Alpha(icon.At(x, y)) != 255 || c.R + c.G + c.B > 3 * 80)) {
                ++crisp.PaleSilhouettePixels;
            }
        }
    }
    crisp.Colours = colours.size();
    return crisp;
}

TEST(Icon, SmallSizesAreDrawnOnThePixelGridNotShrunkFromTheBigOne) {
    const TPixelBuffer big = DrawIcon(256);
    for (int size : {16, 22, 24}) {
        SCOPED_TRACE(size);
        const TCrispness drawn = Crispness(DrawIcon(size));
        EXPECT_EQ(drawn.PartlyTransparent, 0);
        EXPECT_EQ(drawn.PaleSilhouettePixels, 0);
        // The head is painted in at most seven flat colours; every blend would add one.
        EXPECT_LE(drawn.Colours, 7U);

        // The same checks tell a box-filtered copy of the 256-pixel icon apart.
        const TCrispness shrunk = Crispness(BoxDownscale(big, size));
        EXPECT_GT(shrunk.PartlyTransparent, size);
        EXPECT_GT(shrunk.PaleSilhouettePixels, size / 2);
        EXPECT_GT(shrunk.Colours, 7U * 3);
    }
}

TEST(Icon, EachSizeShowsTwoLikeYellowEyesAndAnOrangeBeakOnTheMidline) {
    auto yellow = [](TColor c) { return c.R > 220 && c.G > 180 && c.B < 80; };
    auto orange = [](TColor c) { return c.R > 220 && c.G > 110 && c.G < 180 && c.B < 80; };
    for (int size : IconSizes) {
        SCOPED_TRACE(size);
        const TPixelBuffer icon = DrawIcon(size);
        int left = 0, right = 0, beakOnMidline = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                if (Alpha(icon.At(x, y)) != 255) {
                    continue;
                }
                const TColor c = icon.ColorAt(x, y);
                (x < size / 2 ? left : right) += yellow(c) ? 1 : 0;
                beakOnMidline += orange(c) && (x == size / 2 - 1 || x == size / 2) ? 1 : 0;
            }
        }
        // Each eye's yellow covers a good part of its half of the face, and the two match but
        // for where the rims cross between them.
        EXPECT_GT(left, size * size / 25);
        EXPECT_NEAR(left, right, left / 20.0);
        EXPECT_GE(beakOnMidline, 4);
    }
}

TEST(Icon, The48PixelOneIsTheWindowsIconUnchangedAndItsPNGShowsTheSamePixels) {
    const TPixelBuffer icon = DrawIcon(WindowIconSize);
    // The window's icon property is made from this picture, so no pixel of it may change
    // unnoticed: this is the fingerprint of the picture the program has always embedded.
    EXPECT_EQ(Fingerprint(icon), 0x66073e81a4afde1eULL)
        << "the 48-pixel icon, and with it the window's icon, has changed";

    // The embedded GIF and the installed PNG hold the same pixels, so the desktop and the
    // window show the same icon at 48.
    TGIFImage gif;
    gif.LoadFromBytes(EncodeGIF(Quantise(icon)));
    EXPECT_EQ(gif.Pixels(), icon);
    EXPECT_EQ(DecodePNG(EncodePNG(icon)), icon);
}

TEST(Icon, RefusesASizeItHasNoLayoutFor) {
    for (int size : {0, 20, 47, 512}) {
        EXPECT_THROW(DrawIcon(size), std::invalid_argument) << size;
    }
}

} // namespace

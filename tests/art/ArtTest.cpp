// The program's drawn pictures, as they come out of the build's art tool: the sizes and
// palette the window relies on, and the owl's parts where they belong.

#include "art/Drawings.h"
#include "art/Quantise.h"
#include "tests/art/Fingerprint.h"
#include "toolkit/pictures/GIFImage.h"

#include <gtest/gtest.h>

namespace {

TPixelBuffer ThroughGIF(const TPixelBuffer& drawing) {
    TGIFImage image;
    image.LoadFromBytes(EncodeGIF(Quantise(drawing)));
    return image.Pixels();
}

bool IsTransparent(const TPixelBuffer& image, int x, int y) {
    return (image.At(x, y) >> 24U) == 0;
}

TEST(Art, OwlIsA67By78GIFWithAFull256ColourPaletteAndOneTransparentEntry) {
    const TIndexedPicture owl = Quantise(DrawOwl());
    EXPECT_EQ(owl.ScreenWidth, 67);
    EXPECT_EQ(owl.ScreenHeight, 78);
    EXPECT_EQ(owl.GlobalPalette.size(), 256U);
    EXPECT_TRUE(owl.ControlBlock);
    EXPECT_EQ(owl.TransparentIndex, 255);
    const std::vector<std::byte> gif = EncodeGIF(owl);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(gif.data()), 6), "GIF89a");
    // Global palette flag with the largest size, 2^(7+1) entries.
    EXPECT_EQ(static_cast<unsigned>(gif[10]) & 0x87U, 0x87U);
}

TEST(Art, OwlIsThePictureTheWindowHasAlwaysShown) {
    // The fingerprint of the owl as the window has shown it since it was first drawn; the icon's
    // drawings share its head and colours, and must not move a pixel of it.
    const TPixelBuffer owl = DrawOwl();
    ASSERT_EQ(owl.Width(), 67);
    ASSERT_EQ(owl.Height(), 78);
    EXPECT_EQ(Fingerprint(owl), 0xb9003ef451156241ULL) << "the window's owl has changed";
}

TEST(Art, OwlHasTransparentCornersYellowEyesOrangeFeetAndARaisedThumb) {
    const TPixelBuffer owl = ThroughGIF(DrawOwl());
    for (auto [x, y] : {std::pair{0, 0}, {66, 0}, {0, 77}, {66, 77}, {62, 60}}) {
        EXPECT_TRUE(IsTransparent(owl, x, y)) << x << ", " << y;
    }
    auto yellow = [](TColor c) { return c.R > 220 && c.G > 180 && c.B < 80; };
    auto orange = [](TColor c) { return c.R > 220 && c.G > 100 && c.G < 180 && c.B < 80; };
    auto brown = [](TColor c) { return c.R > c.G && c.G > c.B && c.R < 180; };
    EXPECT_TRUE(yellow(owl.ColorAt(16, 20)));  // left eye, beside its pupil
    EXPECT_TRUE(yellow(owl.ColorAt(42, 20)));  // right eye
    EXPECT_FALSE(yellow(owl.ColorAt(23, 25))); // the left pupil is dark
    EXPECT_TRUE(orange(owl.ColorAt(22, 75)));  // a foot
    EXPECT_TRUE(brown(owl.ColorAt(56, 22)));   // the thumb, beside the head
    EXPECT_TRUE(IsTransparent(owl, 50, 20));   // clear air between head and thumb
    EXPECT_TRUE(IsTransparent(owl, 8, 52));    // the gap inside the wing on the hip
}

TEST(Art, IconIs48By48WithTransparentCorners) {
    const TPixelBuffer icon = ThroughGIF(DrawIcon(WindowIconSize));
    ASSERT_EQ(icon.Width(), 48);
    ASSERT_EQ(icon.Height(), 48);
    EXPECT_TRUE(IsTransparent(icon, 0, 47));
    EXPECT_TRUE(IsTransparent(icon, 47, 47));
    EXPECT_FALSE(IsTransparent(icon, 24, 24));
}

} // namespace

// The median cut's edges: a picture with no opaque pixel has no colour to cut, one colour fills
// one entry, and more colours than entries still leave each box at least one pixel to average.
TEST(Art, QuantisingFewOrManyColoursKeepsEveryPixelAndTheTransparentEntry) {
    TPixelBuffer clear(4, 3, 0x00000000U);
    TPixelBuffer one(4, 3, 0xFF336699U);
    TPixelBuffer many(64, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            many.Set(x, y,
                     0xFF000000U | std::uint32_t(x * 4) << 16U | std::uint32_t(y * 4) << 8U |
                         std::uint32_t((x ^ y) * 4));
        }
    }
    for (const TPixelBuffer* image : {&clear, &one, &many}) {
        const TPixelBuffer back = ThroughGIF(*image);
        ASSERT_EQ(back.Width(), image->Width());
        for (int y = 0; y < image->Height(); ++y) {
            for (int x = 0; x < image->Width(); ++x) {
                EXPECT_EQ(IsTransparent(back, x, y), IsTransparent(*image, x, y));
            }
        }
    }
    EXPECT_EQ(ThroughGIF(one).At(2, 1), 0xFF336699U);
}

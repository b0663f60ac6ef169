// The PNG writer, read back by libpng: every pixel's colour and alpha as they were.

#include "art/PNGWriter.h"

#include "tests/support/ImageReading.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace {

TEST(PNGWriter, KeepsEveryPixelsColourAndAlphaUnpremultiplied) {
    // Odd sizes, so that a row stride or a swapped width and height would show; a colour under
    // every alpha from clear to opaque, so that premultiplying or dropping alpha would show.
    TPixelBuffer picture(5, 3, 0);
    const std::uint32_t alphas[] = {0x00, 0x01, 0x40, 0x80, 0xFE, 0xFF};
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            const int i = y * picture.Width() + x;
            const std::uint32_t alpha = i == 0 ? 0 : alphas[i % 6];
            const TColor colour = RGB(40 * x + 7, 90 * y + 3, 255 - 16 * i);
            picture.Set(x, y, i == 0 ? 0 : alpha << 24U | colour.Packed());
        }
    }
    const TPixelBuffer back = DecodePNG(EncodePNG(picture));
    ASSERT_EQ(back.Width(), 5);
    ASSERT_EQ(back.Height(), 3);
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            EXPECT_EQ(back.At(x, y), picture.At(x, y)) << x << ", " << y;
        }
    }
}

TEST(PNGWriter, RefusesAnEmptyPictureSayingItsSize) {
    try {
        EncodePNG(TPixelBuffer(0, 4));
        FAIL() << "an empty picture was written";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("empty picture (0 by 4)"), std::string::npos)
            << e.what();
    }
}

} // namespace

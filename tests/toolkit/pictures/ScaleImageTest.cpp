/*
 * Small hand-made images are scaled and compared with exact results, which pins down rounding and
 * the handling of alpha. Colours count by the area a target pixel covers and by their opacity, and
 * the edge cases cover empty, negative and unchanged sizes.
 */
#include "toolkit/pictures/ScaleImage.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

TPixelBuffer Row(std::initializer_list<std::uint32_t> pixels) {
    TPixelBuffer buffer(static_cast<int>(pixels.size()), 1, 0);
    int x = 0;
    for (std::uint32_t p : pixels) {
        buffer.Set(x++, 0, p);
    }
    return buffer;
}

TEST(ScaleImage, HalvingAveragesEachBlockOfFour) {
    TPixelBuffer source(4, 2, 0);
    for (int x = 0; x < 2; ++x) {
        source.Set(x, 0, 0xFF000000U);
        source.Set(x, 1, 0xFFFFFFFFU);
        source.Set(x + 2, 0, 0xFF0000C8U);
        source.Set(x + 2, 1, 0xFF0000C8U);
    }
    // On the left, two black and two white pixels average to 127.5, which rounds up to 128, or
    // 0x80.
    EXPECT_EQ(ScaleImage(source, 2, 1), Row({0xFF808080U, 0xFF0000C8U}));
}

TEST(ScaleImage, UnevenRatioWeighsSourcePixelsByTheAreaTheyCover) {
    // Three grey pixels onto two: each target takes two thirds of one and a third of the next.
    const TPixelBuffer source = Row({0xFF000000U, 0xFF5A5A5AU, 0xFFB4B4B4U});
    // Each target spans 1.5 source pixels: (0 + 0.5 * 90) / 1.5 = 30, or 0x1E, and (0.5 * 90 +
    // 180) / 1.5 = 150, or 0x96.
    EXPECT_EQ(ScaleImage(source, 2, 1), Row({0xFF1E1E1EU, 0xFF969696U}));
}

TEST(ScaleImage, TransparentPixelsDoNotTintTheEdge) {
    // The transparent pixel holds green; averaged without alpha it would turn the red brown.
    const TPixelBuffer source = Row({0xFFC80000U, 0x0000FF00U});
    // Alpha averages to 0x80, while red stays 0xC8 because the transparent pixel has no weight in
    // the colour.
    EXPECT_EQ(ScaleImage(source, 1, 1), Row({0x80C80000U}));
}

TEST(ScaleImage, AllTransparentStaysTransparent) {
    // With no opacity to weigh by, the hidden white is dropped and the pixels become plain zero.
    EXPECT_EQ(ScaleImage(TPixelBuffer(4, 4, 0x00FFFFFFU), 2, 2), TPixelBuffer(2, 2, 0));
}

TEST(ScaleImage, SameSizeAndEnlargingKeepTheColours) {
    const TPixelBuffer source = Row({0xFF102030U, 0x00000000U, 0xFFFFFFFFU});
    EXPECT_EQ(ScaleImage(source, 3, 1), source);
    EXPECT_EQ(ScaleImage(Row({0xFF102030U}), 3, 2), TPixelBuffer(3, 2, 0xFF102030U));
}

TEST(ScaleImage, ZeroSizeGivesAnEmptyImage) {
    EXPECT_EQ(ScaleImage(TPixelBuffer(3, 3), 0, 5).Width(), 0);
}

TEST(ScaleImage, NegativeSizeOrEmptySourceIsRefused) {
    EXPECT_THROW(ScaleImage(TPixelBuffer(3, 3), -1, 2), std::invalid_argument);
    EXPECT_THROW(ScaleImage(TPixelBuffer(), 2, 2), std::invalid_argument);
}

} // namespace

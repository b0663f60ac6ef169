// The encoding of presented rectangles for a link without shared memory, without a server: for
// each scene, the fills and strips applied to a blank buffer give the image's pixels exactly
// inside the rectangle and touch nothing outside it, and the encoding never costs more bytes than
// the plain image.

#include "toolkit/backend/x11/X11LinkEncoding.h"

#include "tests/support/PixelAssertions.h"
#include "tests/toolkit/backend/x11/LinkScenes.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// As large as a server without BIG-REQUESTS takes.
constexpr std::size_t MaxRequest = 262140;
constexpr std::uint32_t White = 0xFFFFFFFFU;
constexpr std::uint32_t Red = 0xFFE01010U;
constexpr std::uint32_t Blue = 0xFF1010E0U;
// Not a colour of any scene, and with an alpha no pixel has, so that a pixel no operation
// reached shows.
constexpr std::uint32_t Blank = 0x00123456U;

// What the server makes of the encoding: the fills first, then the strips from the image.
TPixelBuffer Apply(const TX11LinkEncoding& encoding, const TPixelBuffer& image) {
    TPixelBuffer screen(image.Width(), image.Height(), Blank);
    for (const TX11Fill& fill : encoding.Fills) {
        for (int y = fill.Rect.Top; y < fill.Rect.Bottom; ++y) {
            for (int x = fill.Rect.Left; x < fill.Rect.Right; ++x) {
                screen.Set(x, y, fill.Colour);
            }
        }
    }
    for (const TRect& strip : encoding.Strips) {
        for (int y = strip.Top; y < strip.Bottom; ++y) {
            for (int x = strip.Left; x < strip.Right; ++x) {
                screen.Set(x, y, image.At(x, y));
            }
        }
    }
    return screen;
}

// The image inside part, Blank elsewhere; the alpha the server ignores made opaque.
TPixelBuffer Expected(const TPixelBuffer& image, const TRect& part) {
    TPixelBuffer expected(image.Width(), image.Height(), Blank);
    for (int y = part.Top; y < part.Bottom; ++y) {
        for (int x = part.Left; x < part.Right; ++x) {
            expected.Set(x, y, image.At(x, y) | 0xFF000000U);
        }
    }
    return expected;
}

TPixelBuffer Opaque(TPixelBuffer screen) {
    for (int y = 0; y < screen.Height(); ++y) {
        for (int x = 0; x < screen.Width(); ++x) {
            if (screen.At(x, y) != Blank) {
                screen.Set(x, y, screen.At(x, y) | 0xFF000000U);
            }
        }
    }
    return screen;
}

TEST(X11LinkEncodingTest, GivesTheImageExactlyInsideEachRectangleAndNothingOutside) {
    TX11LinkEncoding encoding;
    for (const TLinkScene& scene : LinkScenes()) {
        ASSERT_FALSE(scene.Rects.empty()) << scene.Name;
        for (const TRect& rect : scene.Rects) {
            SCOPED_TRACE(scene.Name + ", the rectangle " + std::to_string(rect.Left) + "," +
                         std::to_string(rect.Top) + " to " + std::to_string(rect.Right) + "," +
                         std::to_string(rect.Bottom));
            EncodeForLink(scene.Image, rect, MaxRequest, encoding);
            const TRect part = rect.Intersect(scene.Image.BoundsRect());
            EXPECT_TRUE(ImageMatches(Opaque(Apply(encoding, scene.Image)),
                                     Expected(scene.Image, part), "link-encoding"));
            EXPECT_LE(encoding.Bytes, PutImageBytes(part, MaxRequest));
            for (const TX11Fill& fill : encoding.Fills) {
                EXPECT_GE(std::max(fill.Rect.Width(), fill.Rect.Height()), MinimumFillRun);
            }
            // One colour's fills together, so that each colour costs one ChangeGC.
            for (std::size_t i = 0; i < encoding.Fills.size(); ++i) {
                const std::uint32_t colour = encoding.Fills[i].Colour;
                const bool again = std::any_of(
                    encoding.Fills.begin() + std::ptrdiff_t(i) + 1, encoding.Fills.end(),
                    [&](const TX11Fill& later) { return later.Colour == colour; });
                EXPECT_TRUE(!again || encoding.Fills[i + 1].Colour == colour)
                    << "the fills of colour " << colour << " are apart";
            }
        }
    }
}

TEST(X11LinkEncodingTest, ChoosesWhatCostsFewerBytes) {
    struct TCase {
        const char* Name;
        TPixelBuffer Image;
        bool Fills;
        std::size_t Bytes;
    };
    const TCase cases[] = {
        // One ChangeGC of 16 bytes and one PolyFillRectangle of 12 + 8.
        {"one colour", TPixelBuffer(534, 409, White), true, 36},
        {"noise", Noise(120, 80), false, 24 + 120 * 80 * 4},
        {"checkerboard", Checkerboard(64, 64), false, 24 + 64 * 64 * 4},
        // A run of 7 is never filled; one of 8 is, as it costs fewer bytes so.
        {"a run of 7", TPixelBuffer(7, 1, Red), false, 24 + 7 * 4},
        {"a run of 8", TPixelBuffer(8, 1, Red), true, 16 + 12 + 8},
        // Two rows of one colour and a row of another: two colours, one rectangle each.
        {"two colours",
         [] {
             TPixelBuffer image(8, 3, Red);
             for (int x = 0; x < 8; ++x) {
                 image.Set(x, 2, Blue);
             }
             return image;
         }(),
         true, 2 * (16 + 12 + 8)},
    };
    TX11LinkEncoding encoding;
    for (const TCase& c : cases) {
        EncodeForLink(c.Image, c.Image.BoundsRect(), MaxRequest, encoding);
        EXPECT_EQ(!encoding.Fills.empty(), c.Fills) << c.Name;
        EXPECT_EQ(encoding.Bytes, c.Bytes) << c.Name;
        if (!c.Fills) {
            EXPECT_EQ(encoding.Strips, std::vector<TRect>{c.Image.BoundsRect()}) << c.Name;
        }
    }
}

TEST(X11LinkEncodingTest, CutsEveryRequestToTheServersLargestRequest) {
    // The smallest request limit a server may have is 4096 bytes; a row of the window's width
    // does not fit a request of 2000 bytes.
    for (const std::size_t limit : {std::size_t(4096), std::size_t(2000), MaxRequest}) {
        for (const int width : {1, 534, 1000, 40000}) {
            const TX11PutChunks chunks = PutChunksFor(width, limit);
            EXPECT_GE(chunks.Width, 1);
            EXPECT_LE(chunks.Width, width);
            EXPECT_GE(chunks.Rows, 1);
            EXPECT_LE(24 + std::size_t(chunks.Width) * std::size_t(chunks.Rows) * 4U, limit)
                << width << " pixels wide, at most " << limit << " bytes";
        }
        EXPECT_LE(12 + FillRectsPerRequest(limit) * 8U, limit);
    }
    // The noise picture in requests of 4096 bytes: 1016 pixels a request at most.
    TX11LinkEncoding encoding;
    const TPixelBuffer noise = Noise(120, 80);
    EncodeForLink(noise, noise.BoundsRect(), 4096, encoding);
    EXPECT_EQ(encoding.Bytes, std::size_t((80 + 7) / 8) * 24U + 120U * 80U * 4U);
}

} // namespace

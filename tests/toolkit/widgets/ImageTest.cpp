/*
 * Checks how an image widget sizes, places and paints its picture, and when it decodes pictures
 * stored for a scale factor. Two picture classes, registered by name for the whole suite, stand
 * behind the tests: one turns rows of text into pixels, the other throws on any load. A test puts
 * an image in a 40 by 30 host, loads text through a registered class name, and then compares the
 * image's box, the host's invalid region or the painted pixels with values worked out by hand.
 */
#include "toolkit/widgets/Image.h"

#include "tests/support/PixelAssertions.h"
#include "tests/toolkit/widgets/WidgetHost.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace {

// Differs from both Red and clWhite, so a pixel that shows the backdrop can be told from one
// painted by the picture or by the image's colour.
constexpr TColor Backdrop = RGB(0, 128, 255);
constexpr TColor Red = RGB(255, 0, 0);

// A picture class for the tests: rows of text, 'r' a red pixel and '.' a transparent one.
class TRowsGraphic : public TGraphic {
public:
    // The first row sets the width and the pixels are read without a bounds check, so every row
    // must be at least that long and the text must not end in a line break.
    void LoadFromBytes(std::span<const std::byte> bytes) override {
        std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        std::vector<std::string_view> rows;
        // With <= even an empty text yields one row, so rows.front() exists. Ring has 14
        // characters: rows start at 0, 5 and 10, and the next start, 15, ends the loop.
        for (size_t start = 0; start <= text.size();) {
            // After the last line break find gives npos, which min cuts down to the end of the
            // text.
            size_t end = std::min(text.find('\n', start), text.size());
            rows.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        TPixelBuffer image(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()));
        for (int y = 0; y < image.Height(); ++y) {
            for (int x = 0; x < image.Width(); ++x) {
                image.Set(x, y, rows[y][x] == 'r' ? 0xFFFF0000U : 0x00000000U);
            }
        }
        Image = std::move(image);
    }
    int Width() const override { return Image.Width(); }
    int Height() const override { return Image.Height(); }
    void Draw(TCanvas& canvas, int x, int y) const override { canvas.Draw(x, y, Image, true); }

private:
    TPixelBuffer Image;
};

// A picture class whose bytes never hold a picture.
class TBrokenGraphic : public TGraphic {
public:
    // Throwing on every load makes decoding visible: a test that stores this class and sees no
    // exception knows its bytes were left alone.
    void LoadFromBytes(std::span<const std::byte>) override {
        throw EInvalidGraphic("these bytes hold no picture");
    }
    int Width() const override { return 0; }
    int Height() const override { return 0; }
    void Draw(TCanvas&, int, int) const override {}
};

class ImageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        TPicture::RegisterFileFormat("rows", "Rows of text", "TRowsGraphic",
                                     [] { return std::make_unique<TRowsGraphic>(); });
        TPicture::RegisterFileFormat("broken", "Never a picture", "TBrokenGraphic",
                                     [] { return std::make_unique<TBrokenGraphic>(); });
    }
    // The registry outlives the suite, so the names are taken out again for whatever tests run
    // later in the same process.
    static void TearDownTestSuite() {
        TPicture::UnregisterGraphicClass("TRowsGraphic");
        TPicture::UnregisterGraphicClass("TBrokenGraphic");
    }

    TImage* AddImage(const TRect& box) { return Host.Add<TImage>(box); }

    static void Load(TImage& image, std::string_view rows) {
        image.Picture.LoadFromStream("TRowsGraphic", std::as_bytes(std::span(rows)));
    }

    // GoogleTest builds a new fixture for each test, so no widget or invalid region carries over
    // from one to the next.
    TWidgetHost Host{40, 30, Backdrop};
};

// A ring of red around a transparent middle, 4 by 3.
constexpr std::string_view Ring = "rrrr\nr..r\nrrrr";

TEST_F(ImageTest, AutoSizeTakesThePictureSizeKeepingLeftAndTop) {
    TImage* image = AddImage(Bounds(5, 6, 20, 20));
    image->SetAutoSize(true);
    Load(*image, Ring);
    EXPECT_EQ(image->BoundsRect(), Bounds(5, 6, 4, 3));
}

TEST_F(ImageTest, AutoSizeSwitchedOnAfterThePictureFitsAtOnce) {
    TImage* image = AddImage(Bounds(5, 6, 20, 20));
    Load(*image, Ring);
    EXPECT_EQ(image->BoundsRect(), Bounds(5, 6, 20, 20));
    image->SetAutoSize(true);
    EXPECT_EQ(image->BoundsRect(), Bounds(5, 6, 4, 3));
}

TEST_F(ImageTest, PictureChangeRepaintsTheBox) {
    TImage* image = AddImage(Bounds(5, 6, 20, 20));
    Load(*image, Ring);
    // The whole 20 by 20 box is invalid, not just the 4 by 3 the picture covers.
    EXPECT_EQ(Host.InvalidRegion(), std::vector<TRect>{Bounds(5, 6, 20, 20)});
}

TEST_F(ImageTest, TransparentPictureIsDrawnFromTheTopLeftOverWhatLiesBeneath) {
    TImage* image = AddImage(Bounds(5, 6, 20, 20));
    image->SetTransparent(true);
    Load(*image, Ring);
    TPixelBuffer pixels = Host.PaintFromScratch();

    EXPECT_EQ(BoundsOfPixelsUnlike(pixels, Backdrop), Bounds(5, 6, 4, 3));
    // The ring's hole is left out of the check for red: columns 1 and 2 of row 1, moved by the
    // box's corner (5, 6), are (6, 7) and (7, 7).
    EXPECT_TRUE(RegionIsColor(pixels, Bounds(5, 6, 4, 3), Red, {{6, 7}, {7, 7}}, "ring"));
    EXPECT_EQ(pixels.ColorAt(6, 7), Backdrop);
    EXPECT_EQ(pixels.ColorAt(7, 7), Backdrop);
}

TEST_F(ImageTest, OpaqueImageShowsItsColourWhereThePictureIsTransparent) {
    TImage* image = AddImage(Bounds(5, 6, 20, 20));
    image->SetColor(clWhite);
    Load(*image, Ring);
    TPixelBuffer pixels = Host.PaintFromScratch();

    EXPECT_EQ(pixels.ColorAt(6, 7), clWhite);
    EXPECT_EQ(pixels.ColorAt(5, 6), Red);
    // White differs from the backdrop too, so these bounds show that the colour fills only the
    // picture's 4 by 3, not the rest of the box.
    EXPECT_EQ(BoundsOfPixelsUnlike(pixels, Backdrop), Bounds(5, 6, 4, 3));
}

TEST_F(ImageTest, CentredPictureStandsInTheMiddleOfTheBox) {
    TImage* image = AddImage(Bounds(5, 6, 20, 20));
    image->SetTransparent(true);
    image->SetCenter(true);
    Load(*image, Ring);
    // The offsets are (20 - 4) / 2 = 8 across and (20 - 3) / 2 = 8.5 down, rounded down to 8.
    EXPECT_EQ(BoundsOfPixelsUnlike(Host.PaintFromScratch(), Backdrop), Bounds(5 + 8, 6 + 8, 4, 3));
}

TEST_F(ImageTest, EmptyPictureDrawsNothingAndKeepsTheBox) {
    TImage* image = AddImage(Bounds(5, 6, 20, 20));
    image->SetAutoSize(true);
    // Without a picture, automatic sizing must not shrink the box to nothing.
    EXPECT_EQ(image->BoundsRect(), Bounds(5, 6, 20, 20));
    EXPECT_EQ(BoundsOfPixelsUnlike(Host.PaintFromScratch(), Backdrop), TRect{});
}

// Stored pictures for the factors are decoded only for the factor the window is scaled by, so
// a broken one for another factor costs nothing and raises nothing; the one for the window's
// factor is shown, and is an error naming the image when it is broken.
TEST_F(ImageTest, OnlyTheStoredPictureForTheWindowsFactorIsDecoded) {
    // Ring with each pixel doubled both ways, 8 by 6, so its size tells it from the plain 4 by 3
    // picture.
    constexpr std::string_view Ring2x =
        "rrrrrrrr\nrrrrrrrr\nrr....rr\nrr....rr\nrrrrrrrr\nrrrrrrrr";
    const auto bytes = [](std::string_view text) { return std::as_bytes(std::span(text)); };
    struct TCase {
        int Factor;
        const char* ClassFor3;
        bool Raises;
    };
    for (const TCase c : {TCase{2, "TBrokenGraphic", false}, TCase{3, "TBrokenGraphic", true},
                          TCase{3, "TRowsGraphic", false}}) {
        SCOPED_TRACE(c.Factor);
        // Each case changes the scale factor, so it gets a host of its own instead of the
        // fixture's.
        TWidgetHost host{40, 30, Backdrop};
        auto* image = host.Add<TImage>(Bounds(1, 2, 20, 20));
        image->SetName("Owl");
        image->SetAutoSize(true);
        Load(*image, Ring);
        image->SetStoredScaledPicture(2, "TRowsGraphic", bytes(Ring2x));
        image->SetStoredScaledPicture(3, c.ClassFor3, bytes(Ring2x));
        // Storing the bytes decodes nothing yet, even for a sound picture.
        EXPECT_EQ(image->ScaledPicture(2).Graphic(), nullptr);
        if (c.Raises) {
            try {
                host.SetScaleFactor(c.Factor);
                ADD_FAILURE() << "the broken picture for the window's factor raised nothing";
            } catch (const EInvalidGraphic& error) {
                EXPECT_THAT(error.what(), ::testing::HasSubstr("Owl"));
                EXPECT_THAT(error.what(), ::testing::HasSubstr("3 times"));
            }
            continue;
        }
        host.SetScaleFactor(c.Factor);
        EXPECT_EQ(image->ShownPicture().Width(), 8);
        // The corner (1, 2) is multiplied by the factor, but the size is that of the shown
        // picture: at factor 3 the box is at (3, 6) and still 8 by 6, not 12 by 9.
        EXPECT_EQ(image->BoundsRect(), Bounds(c.Factor, 2 * c.Factor, 8, 6));
        // 5 less the factor is the other stored one, 3 for 2 and 2 for 3, which must remain
        // undecoded.
        EXPECT_EQ(image->ScaledPicture(5 - c.Factor).Graphic(), nullptr);
    }
    TImage image(nullptr);
    // An unregistered class name is refused on storing, unlike broken bytes, which raise only once
    // their factor is in use.
    EXPECT_THROW(image.SetStoredScaledPicture(2, "TNoSuchGraphic", bytes(Ring)), EInvalidGraphic);
}

} // namespace

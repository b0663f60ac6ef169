/*
 * Pictures are built as palette indices, turned into GIF bytes by EncodeGIF and read back by
 * TGIFImage, so the tests compare whole pixel buffers instead of keeping sample files. Decode and
 * Expected produce the two sides of such a comparison. Because writer and reader could share a
 * mistake about interlacing, giflib reads the interlaced frame on its own first, and the decoding
 * test builds on that result. The last tests go through TPicture, whose registry is shared by the
 * whole process, so their fixture registers the GIF class before each test and removes it
 * afterwards.
 */
#include "toolkit/pictures/GIFImage.h"

#include "tests/toolkit/pictures/GIFFixtures.h"
#include "toolkit/pictures/Picture.h"

#include <cstring>
#include <gif_lib.h>
#include <gtest/gtest.h>

namespace {

// Returns the pixels by value, because the image that holds them is gone when the function ends.
TPixelBuffer Decode(const TIndexedPicture& picture) {
    TGIFImage image;
    image.LoadFromBytes(EncodeGIF(picture));
    return image.Pixels();
}

// Takes the pixels row by row, left to right. The list must hold width times height values, as the
// iterator moves on once per pixel and is not compared with the end.
TPixelBuffer Expected(int width, int height, std::initializer_list<std::uint32_t> pixels) {
    TPixelBuffer buffer(width, height, 0);
    auto it = pixels.begin();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            buffer.Set(x, y, *it++);
        }
    }
    return buffer;
}

constexpr std::uint32_t R = Opaque(FixtureRed);
constexpr std::uint32_t G = Opaque(FixtureGreen);
constexpr std::uint32_t B = Opaque(FixtureBlue);
constexpr std::uint32_t W = Opaque(FixtureWhite);
// The whole value is zero, not just the alpha, so a decoder that kept the white of entry 3 under a
// zero alpha would fail the comparison.
constexpr std::uint32_t T = 0; // transparent

TEST(GIFImage, TransparentEntryHasAlphaZeroAndTheRestTheirPaletteColours) {
    EXPECT_EQ(Decode(SmallPicture()), Expected(4, 3, {R, G, B, T, T, B, G, R, R, R, T, T}));
}

TEST(GIFImage, WithoutControlBlockEveryEntryIsOpaque) {
    TIndexedPicture picture = SmallPicture();
    // TransparentIndex is still 3, but it is the control block that carries it. Without the block,
    // the four pixels of index 3 come out as opaque white.
    picture.ControlBlock = false;
    EXPECT_EQ(Decode(picture), Expected(4, 3, {R, G, B, W, W, B, G, R, R, R, W, W}));
}

TEST(GIFImage, ControlBlockWithoutTransparencyLeavesEveryEntryOpaque) {
    TIndexedPicture picture = SmallPicture();
    picture.TransparentIndex = -1;
    EXPECT_EQ(Decode(picture), Expected(4, 3, {R, G, B, W, W, B, G, R, R, R, W, W}));
}

TEST(GIFImage, LocalPaletteIsUsedBeforeTheGlobalOne) {
    TIndexedPicture picture = SmallPicture();
    // The colours move round by one entry, so the first row 0 1 2 3 becomes blue, red, green,
    // transparent. Entry 3 stays transparent because transparency goes by index, whichever palette
    // is used.
    picture.LocalPalette = {FixtureBlue, FixtureRed, FixtureGreen, FixtureWhite};
    EXPECT_EQ(Decode(picture), Expected(4, 3, {B, R, G, T, T, G, R, B, B, B, T, T}));
}

TEST(GIFImage, LocalPaletteAloneIsEnough) {
    TIndexedPicture picture = SmallPicture();
    // The copy has to come before the clear, or both palettes would be empty.
    picture.LocalPalette = picture.GlobalPalette;
    picture.GlobalPalette.clear();
    EXPECT_EQ(Decode(picture), Expected(4, 3, {R, G, B, T, T, B, G, R, R, R, T, T}));
}

TEST(GIFImage, PixelsOutsideAFrameSmallerThanTheScreenAreTransparent) {
    TIndexedPicture picture = SmallPicture();
    picture.ScreenWidth = 4;
    picture.ScreenHeight = 4;
    // The edges are left 1, top 2, right 3 and bottom 4, a 2 by 2 frame that needs four indices.
    // They land at (1, 2), (2, 2), (1, 3) and (2, 3); the other twelve pixels of the screen belong
    // to no frame.
    picture.Frame = {1, 2, 3, 4};
    picture.Indices = {0, 1, 2, 0};
    EXPECT_EQ(Decode(picture), Expected(4, 4, {T, T, T, T, T, T, T, T, T, R, G, T, T, B, R, T}));
}

TEST(GIFImage, DrawCopiesOpaquePixelsAndLeavesTheCanvasUnderTransparentOnes) {
    TGIFImage image;
    image.LoadFromBytes(EncodeGIF(SmallPicture()));
    constexpr std::uint32_t Back = 0xFF808080U;
    // The target is larger than the picture on every side, so a wrong offset or a write past the
    // picture's edge shows in the border. Drawn at (1, 1), the picture covers columns 1 to 4 and
    // rows 1 to 3.
    TPixelBuffer target(6, 5, Back);
    TCanvas canvas(target);
    image.Draw(canvas, 1, 1);
    const std::uint32_t o = Back;
    EXPECT_EQ(target, Expected(6, 5, {o, o, o, o, o, o, //
                                      o, R, G, B, o, o, //
                                      o, o, B, G, R, o, //
                                      o, R, R, o, o, o, //
                                      o, o, o, o, o, o}));
}

// A frame whose rows differ in every row, so any mix-up of the interlaced row order shows.
TIndexedPicture InterlacedPicture() {
    TIndexedPicture picture;
    picture.ScreenWidth = 3;
    picture.ScreenHeight = 11;
    picture.Frame = {0, 0, 3, 11};
    for (int row = 0; row < 11; ++row) {
        // Each row gets a palette entry of its own, such as RGB(60, 195, 3) for row 3. Eleven rows
        // keep row * 20 at 200 or less, within the range of a colour channel.
        picture.GlobalPalette.push_back(RGB(row * 20, 255 - row * 20, row));
        for (int x = 0; x < 3; ++x) {
            picture.Indices.push_back(static_cast<std::uint8_t>(row));
        }
    }
    // Interlacing stores the eleven rows in the order 0 8, 4, 2 6 10, 1 3 5 7 9, so each of the
    // four passes has at least one row. Indices stays in display order.
    picture.Interlaced = true;
    picture.ControlBlock = false;
    return picture;
}

// The input callback of giflib. UserData is the pointer given to DGifOpen, here the span of unread
// bytes; each call copies from its front and shortens it, so the next call goes on from there. At
// the end of the data the count falls short of the length asked for.
int ReadBytes(GifFileType* file, GifByteType* buffer, int length) {
    auto* rest = static_cast<std::span<const std::byte>*>(file->UserData);
    const auto count = std::min(static_cast<std::size_t>(length), rest->size());
    std::memcpy(buffer, rest->data(), count);
    *rest = rest->subspan(count);
    return static_cast<int>(count);
}

TEST(GIFImage, InterlacedFrameIsWrittenAsGiflibsOwnReaderExpects) {
    // giflib's whole-file reader puts interlaced rows in display order; it is the reference
    // for the writer, which the other interlace test then relies on.
    const std::vector<std::byte> gif = EncodeGIF(InterlacedPicture());
    // Only a view, and giflib keeps a pointer to it, so both this span and the vector behind it
    // must live until the file is closed.
    std::span<const std::byte> rest(gif);
    int error = 0;
    GifFileType* file = DGifOpen(&rest, ReadBytes, &error);
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(DGifSlurp(file), GIF_OK);
    ASSERT_EQ(file->ImageCount, 1);
    ASSERT_TRUE(file->SavedImages[0].ImageDesc.Interlace);
    // The 33 indices are 3 columns by 11 rows. They are copied out here because DGifCloseFile
    // frees the saved images.
    const std::vector<std::uint8_t> indices(file->SavedImages[0].RasterBits,
                                            file->SavedImages[0].RasterBits + 33);
    DGifCloseFile(file, &error);
    EXPECT_EQ(indices, InterlacedPicture().Indices);
}

TEST(GIFImage, InterlacedFrameIsDecodedInDisplayOrder) {
    const TIndexedPicture picture = InterlacedPicture();
    const TPixelBuffer pixels = Decode(picture);
    for (int row = 0; row < 11; ++row) {
        // One column is enough, since the pixels of a row are all alike.
        EXPECT_EQ(pixels.At(1, row), Opaque(picture.GlobalPalette[row])) << "row " << row;
    }
}

TEST(GIFImage, OnlyTheFirstFrameIsRead) {
    std::vector<std::byte> gif = EncodeGIF(SmallPicture());
    gif.pop_back(); // the trailer; a second frame of garbage follows instead
    for (int b : {0x2C, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x01, 0x00, 0x00, 0x99}) {
        gif.push_back(static_cast<std::byte>(b));
    }
    TGIFImage image;
    image.LoadFromBytes(gif);
    // A reader that went on past the first frame would run into the added bytes; the result must
    // equal that of the untouched file.
    EXPECT_EQ(image.Pixels(), Decode(SmallPicture()));
}

TEST(GIFImage, WriterMakesGIF89a) {
    const std::vector<std::byte> gif = EncodeGIF(SmallPicture());
    // Must stop the test when it fails, because the next line reads six bytes without a further
    // check.
    ASSERT_GE(gif.size(), 6U);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(gif.data()), 6), "GIF89a");
}

class GIFRegistration : public ::testing::Test {
protected:
    void SetUp() override { RegisterGIFImage(); }
    void TearDown() override { UnregisterGIFImage(); }
};

TEST_F(GIFRegistration, StoredPictureOfClassTGIFImageIsRebuilt) {
    ASSERT_TRUE(TPicture::IsRegistered("TGIFImage"));
    TPicture picture;
    picture.LoadFromStream("TGIFImage", EncodeGIF(SmallPicture()));
    // The cast gives null both for a missing graphic and for one of another class, so this covers
    // both.
    ASSERT_NE(dynamic_cast<const TGIFImage*>(picture.Graphic()), nullptr);
    EXPECT_EQ(picture.Width(), 4);
    EXPECT_EQ(picture.Height(), 3);
}

TEST_F(GIFRegistration, ExtensionGifInAnyCaseChoosesTGIFImage) {
    TPicture picture;
    picture.LoadFromBytesWithExtension("GIF", EncodeGIF(SmallPicture()));
    EXPECT_NE(dynamic_cast<const TGIFImage*>(picture.Graphic()), nullptr);
}

TEST_F(GIFRegistration, UnregisteredTGIFImageNoLongerRebuildsPictures) {
    // TearDown unregisters once more after this, so removing a class that is already gone has to
    // be harmless.
    UnregisterGIFImage();
    TPicture picture;
    EXPECT_THROW(picture.LoadFromStream("TGIFImage", EncodeGIF(SmallPicture())), EInvalidGraphic);
    EXPECT_FALSE(TPicture::IsRegistered("TGIFImage"));
}

} // namespace

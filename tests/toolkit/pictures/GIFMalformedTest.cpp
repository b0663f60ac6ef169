// Bytes that do not hold a valid GIF: each must raise EInvalidGraphic saying what is wrong, and
// none may crash the reader or change the picture already loaded.

#include "tests/toolkit/pictures/GIFFixtures.h"
#include "toolkit/pictures/GIFImage.h"

#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <random>

namespace {

using ::testing::HasSubstr;

struct TBadCase {
    const char* Name;
    std::function<std::vector<std::byte>()> Make;
    const char* Message;
};

std::vector<std::byte> Encoded(const std::function<void(TIndexedPicture&)>& change) {
    TIndexedPicture picture = SmallPicture();
    change(picture);
    return EncodeGIF(picture);
}

const TBadCase BadCases[] = {
    {"NoBytes", [] { return std::vector<std::byte>{}; }, "there are no bytes"},
    {"NotAGIF",
     [] {
         return Bytes({'P', 'N', 'G', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e', 0, 0});
     },
     "signature"},
    {"HeaderOnly",
     [] {
         return Bytes({'G', 'I', 'F', '8', '9', 'a'});
     },
     "ends before"},
    {"NoFrame",
     [] {
         return Bytes({'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, 0x3B});
     },
     "without holding a frame"},
    {"EmptyScreen", [] { return Encoded([](TIndexedPicture& p) { p.ScreenHeight = 0; }); },
     "logical screen is empty"},
    {"HugeScreen",
     [] {
         return Encoded([](TIndexedPicture& p) {
             p.ScreenWidth = 65535;
             p.ScreenHeight = 65535;
         });
     },
     "larger than"},
    {"FrameOutsideScreen",
     [] { return Encoded([](TIndexedPicture& p) { p.Frame = p.Frame.Offset(1, 0); }); },
     "does not lie within its logical screen of 4 by 3"},
    {"NoPalette", [] { return WithoutGlobalPalette(EncodeGIF(SmallPicture())); },
     "neither a local nor a global palette"},
    {"IndexBeyondPalette",
     [] {
         // A two-colour palette is stored with two-bit codes, so index 3 can be written.
         return Encoded([](TIndexedPicture& p) {
             p.GlobalPalette.resize(2);
             p.TransparentIndex = -1;
         });
     },
     "colour index 2 but the palette has only 2 colours"},
    {"TransparentIndexBeyondPalette",
     [] {
         return Encoded([](TIndexedPicture& p) {
             p.GlobalPalette.resize(2);
             p.Indices.assign(12, 1);
             p.TransparentIndex = 7;
         });
     },
     "transparent colour index 7"},
    {"BackgroundIndexBeyondPalette",
     [] { return Encoded([](TIndexedPicture& p) { p.BackgroundIndex = 9; }); },
     "background colour index 9"},
};

class GIFBadBytes : public ::testing::TestWithParam<TBadCase> {};

TEST_P(GIFBadBytes, RaiseEInvalidGraphicAndKeepThePreviousPicture) {
    TGIFImage image;
    image.LoadFromBytes(EncodeGIF(SmallPicture()));
    const TPixelBuffer before = image.Pixels();
    try {
        image.LoadFromBytes(GetParam().Make());
        FAIL() << "the bytes were accepted";
    } catch (const EInvalidGraphic& e) {
        EXPECT_THAT(e.what(), HasSubstr("Invalid GIF picture: "));
        EXPECT_THAT(e.what(), HasSubstr(GetParam().Message));
    }
    EXPECT_EQ(image.Pixels(), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, GIFBadBytes, ::testing::ValuesIn(BadCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Reading a prefix or a mutation must end in one of two ways: an EInvalidGraphic, or a picture
// of the screen's size. Returns whether it decoded.
bool DecodesOrRejects(std::span<const std::byte> bytes, TPixelBuffer* decoded = nullptr) {
    TGIFImage image;
    try {
        image.LoadFromBytes(bytes);
    } catch (const EInvalidGraphic&) {
        return false;
    }
    if (decoded != nullptr) {
        *decoded = image.Pixels();
    }
    return true;
}

TEST(GIFTruncated, EveryPrefixIsRejectedUnlessItHoldsTheWholeFirstFrame) {
    const std::vector<std::byte> gif = EncodeGIF(SmallPicture());
    TPixelBuffer full;
    ASSERT_TRUE(DecodesOrRejects(gif, &full));
    for (std::size_t length = 0; length < gif.size(); ++length) {
        TPixelBuffer decoded;
        if (DecodesOrRejects(std::span(gif).first(length), &decoded)) {
            // Only the trailer may be missing: the frame is read and nothing after it.
            EXPECT_EQ(length, gif.size() - 1);
            EXPECT_EQ(decoded, full);
        }
    }
}

TEST(GIFMutated, RandomlyChangedBytesAreRejectedOrDecodedButNeverCrash) {
    TIndexedPicture picture = SmallPicture();
    picture.Interlaced = true;
    const std::vector<std::byte> gif = EncodeGIF(picture);
    std::mt19937 random(20261222);
    std::uniform_int_distribution<std::size_t> position(0, gif.size() - 1);
    std::uniform_int_distribution<int> value(0, 255);
    std::uniform_int_distribution<int> changes(1, 4);
    int rejected = 0;
    for (int round = 0; round < 3000; ++round) {
        std::vector<std::byte> mutated = gif;
        for (int n = changes(random); n > 0; --n) {
            mutated[position(random)] = static_cast<std::byte>(value(random));
        }
        TPixelBuffer decoded;
        if (DecodesOrRejects(mutated, &decoded)) {
            EXPECT_GT(decoded.Width(), 0);
            EXPECT_GT(decoded.Height(), 0);
        } else {
            ++rejected;
        }
    }
    // The mutations hit the header and the palette often enough that some must be refused.
    EXPECT_GT(rejected, 0);
}

} // namespace

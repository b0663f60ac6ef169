// The .ico file of the Windows build: its directory names each picture's size and finds its PNG
// bytes, and pictures an icon cannot hold are refused.

#include "art/IconFile.h"

#include "art/Drawings.h"
#include "art/PNGWriter.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

namespace {

// Reads a little-endian number of up to four bytes, starting from its highest byte: 0x00 0x01
// gives 0x0100, or 256. Reading past the end throws through at().
std::uint32_t Read(const std::vector<std::byte>& file, std::size_t at, int bytes) {
    std::uint32_t value = 0;
    for (int n = bytes - 1; n >= 0; --n) {
        value = value << 8U | std::to_integer<std::uint32_t>(file.at(at + std::size_t(n)));
    }
    return value;
}

TEST(IconFileTest, ItsDirectoryNamesEachSizeAndFindsItsPicture) {
    std::vector<TPixelBuffer> pictures;
    std::vector<std::vector<std::byte>> encoded;
    for (int size : WindowsIconSizes) {
        pictures.push_back(DrawIcon(size));
        encoded.push_back(EncodePNG(pictures.back()));
    }
    // Pictures and encoded bytes are parallel lists, matched by index.
    const std::vector<std::byte> file = EncodeIconFile(pictures, encoded);
    ASSERT_EQ(Read(file, 0, 2), 0U);
    ASSERT_EQ(Read(file, 2, 2), 1U) << "an icon";
    ASSERT_EQ(Read(file, 4, 2), std::size(WindowsIconSizes));
    // The header takes 6 bytes and each directory entry 16, so with three pictures the first would
    // start at 54. From here on, end is where the next picture must begin.
    std::size_t end = 6 + 16 * std::size(WindowsIconSizes);
    for (std::size_t n = 0; n < std::size(WindowsIconSizes); ++n) {
        SCOPED_TRACE(WindowsIconSizes[n]);
        const std::size_t entry = 6 + 16 * n;
        // Width and height have one byte each, which cannot hold 256; the format stores 0 for it.
        const std::uint32_t side = WindowsIconSizes[n] == 256 ? 0 : WindowsIconSizes[n];
        EXPECT_EQ(Read(file, entry, 1), side);
        EXPECT_EQ(Read(file, entry + 1, 1), side);
        EXPECT_EQ(Read(file, entry + 6, 2), 32U);
        const std::uint32_t bytes = Read(file, entry + 8, 4);
        const std::uint32_t offset = Read(file, entry + 12, 4);
        ASSERT_EQ(bytes, encoded[n].size());
        ASSERT_EQ(offset, end) << "the pictures follow each other";
        // Must hold before the comparison below, which would otherwise run past the file's end.
        ASSERT_LE(offset + bytes, file.size());
        EXPECT_TRUE(std::equal(encoded[n].begin(), encoded[n].end(), file.begin() + offset));
        end += bytes;
    }
    // Nothing may follow the last picture.
    EXPECT_EQ(end, file.size());
}

// In turn: no pictures, a picture without its bytes, one that is not square, one too large for the
// directory, and the same size twice.
TEST(IconFileTest, RefusesWhatAnIconCannotHold) {
    const std::vector<std::byte> png = EncodePNG(DrawIcon(16));
    EXPECT_THROW(EncodeIconFile({}, {}), std::invalid_argument);
    EXPECT_THROW(EncodeIconFile({TPixelBuffer(16, 16)}, {}), std::invalid_argument);
    EXPECT_THROW(EncodeIconFile({TPixelBuffer(16, 8)}, {png}), std::invalid_argument);
    EXPECT_THROW(EncodeIconFile({TPixelBuffer(512, 512)}, {png}), std::invalid_argument);
    EXPECT_THROW(EncodeIconFile({TPixelBuffer(16, 16), TPixelBuffer(16, 16)}, {png, png}),
                 std::invalid_argument);
}

} // namespace

#include "tests/toolkit/pictures/GIFFixtures.h"

TIndexedPicture SmallPicture() {
    TIndexedPicture picture;
    picture.ScreenWidth = 4;
    picture.ScreenHeight = 3;
    picture.Frame = {0, 0, 4, 3};
    picture.GlobalPalette = {FixtureRed, FixtureGreen, FixtureBlue, FixtureWhite};
    picture.Indices = {0, 1, 2, 3, 3, 2, 1, 0, 0, 0, 3, 3};
    picture.TransparentIndex = 3;
    return picture;
}

std::vector<std::byte> WithoutGlobalPalette(std::vector<std::byte> gif) {
    // Header (6 bytes), then the logical screen descriptor, whose byte 10 holds the palette flag
    // (bit 7) and size (bits 0-2); the palette follows at byte 13.
    const auto packed = static_cast<unsigned>(gif.at(10));
    if ((packed & 0x80U) != 0) {
        const std::size_t size = 3U << ((packed & 0x07U) + 1U);
        gif.erase(gif.begin() + 13, gif.begin() + 13 + static_cast<std::ptrdiff_t>(size));
        gif[10] = static_cast<std::byte>(packed & 0x70U);
    }
    return gif;
}

std::vector<std::byte> Bytes(std::initializer_list<int> values) {
    std::vector<std::byte> bytes;
    for (int v : values) {
        bytes.push_back(static_cast<std::byte>(v));
    }
    return bytes;
}

/*
 * Builds an icon file in memory: a header, a directory with one entry per picture, then the
 * encoded pictures end to end. The input is checked in full before a byte is written. The pixel
 * buffers supply only the sizes for the directory; the image data comes from the encodings, paired
 * with them by position.
 */
#include "art/IconFile.h"

#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>

namespace {

// Low byte first, whatever the machine's own order: 0x0120 becomes 20 01. Bits above the sixteenth
// are dropped.
void Put16(std::vector<std::byte>& out, std::uint32_t value) {
    out.push_back(std::byte(value & 0xFFU));
    out.push_back(std::byte((value >> 8U) & 0xFFU));
}

void Put32(std::vector<std::byte>& out, std::uint32_t value) {
    Put16(out, value & 0xFFFFU);
    Put16(out, value >> 16U);
}

} // namespace

std::vector<std::byte> EncodeIconFile(const std::vector<TPixelBuffer>& pictures,
                                      const std::vector<std::vector<std::byte>>& encoded) {
    if (pictures.empty() || pictures.size() != encoded.size()) {
        throw std::invalid_argument("an icon file needs one encoding for each of its pictures, "
                                    "and at least one picture");
    }
    std::set<int> sizes;
    for (const TPixelBuffer& picture : pictures) {
        const int size = picture.Width();
        if (picture.Height() != size || size < 1 || size > 256) {
            throw std::invalid_argument("an icon's picture is square, 1 to 256 pixels, not " +
                                        std::to_string(picture.Width()) + " by " +
                                        std::to_string(picture.Height()));
        }
        // insert reports false in second when the size is already there.
        if (!sizes.insert(size).second) {
            throw std::invalid_argument("the icon has two pictures of " + std::to_string(size) +
                                        " pixels");
        }
    }
    constexpr std::uint32_t HeaderBytes = 6;
    constexpr std::uint32_t EntryBytes = 16;
    std::vector<std::byte> file;
    Put16(file, 0);
    Put16(file, 1); // an icon, not a cursor
    Put16(file, std::uint32_t(pictures.size()));
    // Offsets count from the start of the file, so the first picture follows the whole directory:
    // with 7 pictures, at 6 + 16 * 7 = 118.
    std::uint32_t offset = HeaderBytes + EntryBytes * std::uint32_t(pictures.size());
    for (std::size_t n = 0; n < pictures.size(); ++n) {
        // 256 is written as 0.
        const auto side = std::byte(pictures[n].Width() & 0xFF);
        file.push_back(side);
        file.push_back(side);
        file.push_back(std::byte{0}); // no palette
        file.push_back(std::byte{0});
        Put16(file, 1);  // planes
        Put16(file, 32); // bits per pixel
        Put32(file, std::uint32_t(encoded[n].size()));
        Put32(file, offset);
        offset += std::uint32_t(encoded[n].size());
    }
    // This must keep the order of the entries, as their offsets were summed in it.
    for (const std::vector<std::byte>& picture : encoded) {
        file.insert(file.end(), picture.begin(), picture.end());
    }
    return file;
}

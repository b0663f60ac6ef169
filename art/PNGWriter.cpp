/*
 * Encodes a pixel buffer as PNG with libpng's simplified interface, called twice: once to learn
 * the size, once to write into a buffer of that size. Either call's failure becomes an exception
 * built by fail.
 */
#include "art/PNGWriter.h"

#include <cstdint>
#include <png.h>
#include <stdexcept>
#include <string>

std::vector<std::byte> EncodePNG(const TPixelBuffer& image) {
    if (image.Width() <= 0 || image.Height() <= 0) {
        throw std::runtime_error("cannot write an empty picture (" + std::to_string(image.Width()) +
                                 " by " + std::to_string(image.Height()) + ") as PNG");
    }
    // The pixel buffer's 0xAARRGGBB words, byte by byte in the order the format stores them.
    std::vector<std::uint8_t> rgba;
    rgba.reserve(image.Data().size() * 4);
    for (std::uint32_t argb : image.Data()) {
        // Red, green, blue, then alpha: 0x80FF6600 becomes FF 66 00 80.
        for (unsigned shift : {16U, 8U, 0U, 24U}) {
            rgba.push_back(static_cast<std::uint8_t>(argb >> shift));
        }
    }

    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.Width());
    png.height = static_cast<png_uint_32>(image.Height());
    png.format = PNG_FORMAT_RGBA;
    // Copies the message and releases libpng's state before the caller throws.
    auto fail = [&png] {
        const std::string message = png.message;
        png_image_free(&png);
        return std::runtime_error("libpng cannot write the picture: " + message);
    };
    png_alloc_size_t size = 0;
    // A macro that takes png and size by name and sets size; the row stride of 0 means rows
    // without padding.
    if (png_image_write_get_memory_size(png, size, 0, rgba.data(), 0, nullptr) == 0) {
        throw fail();
    }
    std::vector<std::byte> bytes(size);
    if (png_image_write_to_memory(&png, bytes.data(), &size, 0, rgba.data(), 0, nullptr) == 0) {
        throw fail();
    }
    bytes.resize(size);
    return bytes;
}

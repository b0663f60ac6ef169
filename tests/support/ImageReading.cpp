/*
 * Decodes PNG data with libpng's simplified interface and repacks it into 0xAARRGGBB pixels.
 * LoadPNG and DecodePNG only begin the read, from a path or from memory, and FinishRead does the
 * rest for both. A failure in either step raises with libpng's own message.
 */
#include "tests/support/ImageReading.h"

#include <cstdint>
#include <png.h>
#include <stdexcept>

namespace {

// Finishes a read begun on png; what names the file in errors.
TPixelBuffer FinishRead(png_image& png, const std::string& what) {
    // Must be set before the next line, as PNG_IMAGE_SIZE depends on it: four bytes a pixel here.
    png.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(png));
    if (png_image_finish_read(&png, nullptr, rgba.data(), 0, nullptr) == 0) {
        throw std::runtime_error("cannot read the pixels of " + what + ": " + png.message);
    }
    TPixelBuffer image(static_cast<int>(png.width), static_cast<int>(png.height));
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            // Rows follow each other without padding, so pixel (2, 1) of a picture 10 wide starts
            // at byte 48.
            const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * png.width + x) * 4];
            image.Set(x, y,
                      std::uint32_t{p[3]} << 24U | std::uint32_t{p[0]} << 16U |
                          std::uint32_t{p[1]} << 8U | p[2]);
        }
    }
    return image;
}

} // namespace

TPixelBuffer LoadPNG(const std::string& path) {
    png_image png{};
    // libpng refuses to begin a read unless the version is filled in.
    png.version = PNG_IMAGE_VERSION;
    const std::string what = "the PNG file '" + path + "'";
    if (png_image_begin_read_from_file(&png, path.c_str()) == 0) {
        throw std::runtime_error("cannot read " + what + ": " + png.message);
    }
    return FinishRead(png, what);
}

TPixelBuffer DecodePNG(const std::vector<std::byte>& file) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    const std::string what = "a PNG file in memory";
    if (png_image_begin_read_from_memory(&png, file.data(), file.size()) == 0) {
        throw std::runtime_error("cannot read " + what + ": " + png.message);
    }
    return FinishRead(png, what);
}

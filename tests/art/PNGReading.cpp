/*
 * Decodes a PNG in two libpng steps, the header first and then the pixels, and repacks the bytes
 * into the picture's 32-bit values. Either step's failure throws.
 */
#include "tests/art/PNGReading.h"

#include <cstdint>
#include <png.h>
#include <stdexcept>
#include <string>

TPixelBuffer DecodePNG(const std::vector<std::byte>& file) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&png, file.data(), file.size()) == 0) {
        throw std::runtime_error(std::string("libpng cannot read the file: ") + png.message);
    }
    // Set before the buffer is sized, because PNG_IMAGE_SIZE depends on the format.
    png.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(png));
    if (png_image_finish_read(&png, nullptr, rgba.data(), 0, nullptr) == 0) {
        throw std::runtime_error(std::string("libpng cannot read the pixels: ") + png.message);
    }
    TPixelBuffer image(static_cast<int>(png.width), static_cast<int>(png.height), 0);
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            // Rows are packed without padding, four bytes a pixel: in a picture 5 wide, pixel (2,
            // 1) starts at byte 28.
            const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * image.Width() + x) * 4];
            image.Set(x, y,
                      static_cast<std::uint32_t>(p[3]) << 24U |
                          static_cast<std::uint32_t>(p[0]) << 16U |
                          static_cast<std::uint32_t>(p[1]) << 8U | p[2]);
        }
    }
    return image;
}

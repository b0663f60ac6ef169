/*
 * Builds a PPM or PNG file whole in a byte vector and hands it to WriteFile, the one place that
 * touches the disk and raises when writing fails. A PNG is nested: rows with a filter byte in
 * front go into a zlib stream of stored blocks, the stream into an IDAT chunk, and the chunks
 * follow the signature in the order IHDR, IDAT, IEND. Both savers take their pixels through
 * AppendRgb, which drops the top byte. Enlarge works on buffers alone.
 */
#include "tests/support/ImageFiles.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace {

using TBytes = std::vector<std::uint8_t>;

void WriteFile(const std::string& path, const TBytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Closing before the test flushes the last bytes, so a disk that fills up late is noticed too.
    // A failed open also leaves the stream in a failed state and ends in the same error.
    out.close();
    if (!out) {
        throw std::runtime_error("cannot write the image file '" + path + "'");
    }
}

// PNG and zlib store numbers with the highest byte first: 0x01020304 becomes 01 02 03 04.
void AppendBigEndian(TBytes& bytes, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

// The table is built on the first call and kept. It holds the checksum step for each byte value,
// so the loop below takes a byte at a time instead of a bit.
std::uint32_t Crc32(const std::uint8_t* data, size_t size) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                // Bits leave at the low end, so the polynomial is in its bit-reversed form.
                c = (c & 1U) != 0 ? 0xEDB88320U ^ (c >> 1U) : c >> 1U;
            }
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFU;
    for (size_t i = 0; i < size; ++i) {
        crc = table[(crc ^ data[i]) & 0xFFU] ^ (crc >> 8U);
    }
    return crc ^ 0xFFFFFFFFU;
}

// The bytes 1, 2 take a to 2 then 4 and b to 2 then 6, giving 0x00060004. Reducing at each step
// keeps both sums within 16 bits, so they pack into one word.
std::uint32_t Adler32(const TBytes& data) {
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (std::uint8_t byte : data) {
        a = (a + byte) % 65521U;
        b = (b + a) % 65521U;
    }
    return (b << 16U) | a;
}

void AppendChunk(TBytes& png, const char* type, const TBytes& data) {
    AppendBigEndian(png, static_cast<std::uint32_t>(data.size()));
    // Taken after the length is written, because a chunk's checksum covers its type and data but
    // not its length.
    size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    AppendBigEndian(png, Crc32(png.data() + start, png.size() - start));
}

// A zlib stream of stored (uncompressed) deflate blocks, each at most 65535 bytes.
TBytes StoredZlib(const TBytes& raw) {
    TBytes z{0x78, 0x01};
    size_t pos = 0;
    // The body runs once even for no data, since a stream needs a block marked last. With 70000
    // bytes the blocks hold 65535 (mark 0) and 4465 (mark 1).
    do {
        size_t length = std::min<size_t>(raw.size() - pos, 65535);
        bool last = pos + length == raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(static_cast<std::uint8_t>(length));
        z.push_back(static_cast<std::uint8_t>(length >> 8U));
        // The length is repeated with its bits inverted, low byte first: 4465 is 71 11, then 8E
        // EE.
        z.push_back(static_cast<std::uint8_t>(~length));
        z.push_back(static_cast<std::uint8_t>(~length >> 8U));
        z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(pos),
                 raw.begin() + static_cast<std::ptrdiff_t>(pos + length));
        pos += length;
    } while (pos < raw.size());
    AppendBigEndian(z, Adler32(raw));
    return z;
}

void AppendRgb(TBytes& bytes, std::uint32_t pixel) {
    bytes.push_back(static_cast<std::uint8_t>(pixel >> 16U));
    bytes.push_back(static_cast<std::uint8_t>(pixel >> 8U));
    bytes.push_back(static_cast<std::uint8_t>(pixel));
}

} // namespace

void SavePPM(const TPixelBuffer& image, const std::string& path) {
    std::string header =
        "P6\n" + std::to_string(image.Width()) + " " + std::to_string(image.Height()) + "\n255\n";
    TBytes bytes(header.begin(), header.end());
    for (std::uint32_t pixel : image.Data()) {
        AppendRgb(bytes, pixel);
    }
    WriteFile(path, bytes);
}

void SavePNG(const TPixelBuffer& image, const std::string& path) {
    TBytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    TBytes header;
    AppendBigEndian(header, static_cast<std::uint32_t>(image.Width()));
    AppendBigEndian(header, static_cast<std::uint32_t>(image.Height()));
    // 8 bits per sample, truecolour, deflate, adaptive filtering, no interlace.
    header.insert(header.end(), {8, 2, 0, 0, 0});
    AppendChunk(png, "IHDR", header);
    TBytes raw;
    raw.reserve(static_cast<size_t>(image.Height()) * (1 + 3 * static_cast<size_t>(image.Width())));
    for (int y = 0; y < image.Height(); ++y) {
        raw.push_back(0); // filter: none
        const std::uint32_t* row = image.Row(y);
        for (int x = 0; x < image.Width(); ++x) {
            AppendRgb(raw, row[x]);
        }
    }
    AppendChunk(png, "IDAT", StoredZlib(raw));
    AppendChunk(png, "IEND", {});
    WriteFile(path, png);
}

TPixelBuffer Enlarge(const TPixelBuffer& image, int factor) {
    if (factor < 1) {
        throw std::invalid_argument("an image can only be enlarged by a factor of 1 or more, not " +
                                    std::to_string(factor));
    }
    TPixelBuffer large(image.Width() * factor, image.Height() * factor);
    for (int y = 0; y < large.Height(); ++y) {
        // Whole-number division repeats each source row: at factor 8, rows 0 to 7 read row 0.
        const std::uint32_t* source = image.Row(y / factor);
        std::uint32_t* dest = large.Row(y);
        for (int x = 0; x < large.Width(); ++x) {
            dest[x] = source[x / factor];
        }
    }
    return large;
}

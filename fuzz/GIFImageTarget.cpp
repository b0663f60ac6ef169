/*
 * Loads a known picture, then the input over it, and checks what the image holds afterwards. A
 * refusal with EInvalidGraphic must leave the pixels equal to those kept from before; an accepted
 * picture must have a positive size that matches its pixels, and is then drawn. A failed check
 * prints one line and aborts, while other exceptions pass through.
 */
#include "fuzz/FuzzTargets.h"
#include "toolkit/pictures/GIFImage.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Two by one, one opaque pixel and one transparent: what a refused load must leave behind.
constexpr std::array<unsigned char, 43> Previous = {
    0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x02, 0x00, 0x01, 0x00, 0xf0, 0x00, 0x00, 0x12, 0x34,
    0x56, 0x00, 0x00, 0x00, 0x21, 0xf9, 0x04, 0x01, 0x00, 0x00, 0x01, 0x00, 0x2c, 0x00, 0x00,
    0x00, 0x00, 0x02, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x0a, 0x00, 0x3b};

[[noreturn]] void Fault(const char* what) {
    std::fprintf(stderr, "GIF target: %s\n", what);
    std::abort();
}

} // namespace

bool FuzzGIFImage(std::span<const std::byte> bytes) {
    TGIFImage image;
    image.LoadFromBytes(std::as_bytes(std::span(Previous)));
    // Held by value: a reference into the image could end up comparing it with itself after the
    // second load.
    const TPixelBuffer before = image.Pixels();
    try {
        image.LoadFromBytes(bytes);
    } catch (const EInvalidGraphic&) {
        if (!(image.Pixels() == before)) {
            Fault("a refused picture changed the image");
        }
        return false;
    }
    if (image.Width() <= 0 || image.Height() <= 0 || image.Pixels().Width() != image.Width() ||
        image.Pixels().Height() != image.Height()) {
        Fault("an accepted picture has no size or a size unlike its pixels");
    }
    // Drawn partly outside a small canvas: the clipping must hold for any size.
    TPixelBuffer target(16, 16, 0xFF808080U);
    TCanvas canvas(target);
    image.Draw(canvas, -3, 5);
    return true;
}

#ifdef DRILL_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzGIFImage(std::as_bytes(std::span(data, size)));
    return 0;
}
#endif

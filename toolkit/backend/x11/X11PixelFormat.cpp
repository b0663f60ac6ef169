/*
 * Converts the toolkit's 0xAARRGGBB pixels to the layout of an X visual. The constructor turns the
 * three colour masks into shifts and widths and refuses layouts it cannot handle; after that Pixel
 * builds one value, ConvertRow writes values in the server's byte order, and WriteRow skips the
 * conversion when both layouts agree.
 */
#include "toolkit/backend/x11/X11PixelFormat.h"

#include <bit>
#include <cstring>
#include <stdexcept>
#include <string>

// The order of the tests matters: zero and over-wide masks are caught before either shift by Bits.
// 0xFF00 gives shift 8 and 8 bits, and 0xFF equals (1 << 8) - 1, so it passes.
TX11PixelFormat::TChannel TX11PixelFormat::ChannelOf(std::uint32_t mask, const char* name) {
    TChannel channel;
    if (mask != 0) {
        channel.Shift = std::countr_zero(mask);
        channel.Bits = std::popcount(mask);
    }
    // A mask with a gap (0x00F0F000) or a very wide one would need a different conversion;
    // no TrueColor visual of depth 24 or 32 has one.
    if (mask == 0 || channel.Bits > 16 || (mask >> channel.Shift) != (1U << channel.Bits) - 1U) {
        throw std::invalid_argument(std::string("the X visual's ") + name +
                                    " mask is not one run of 1 to 16 bits");
    }
    return channel;
}

TX11PixelFormat::TX11PixelFormat(std::uint32_t redMask, std::uint32_t greenMask,
                                 std::uint32_t blueMask, int depth, bool msbFirst)
    : FRed(ChannelOf(redMask, "red")), FGreen(ChannelOf(greenMask, "green")),
      FBlue(ChannelOf(blueMask, "blue")), FMsbFirst(msbFirst) {
    if (depth != 24 && depth != 32) {
        throw std::invalid_argument("the X visual has depth " + std::to_string(depth) +
                                    "; only depths 24 and 32 are supported");
    }
    // In depth 24 the bits beyond the masks are padding, not alpha.
    FOpaqueBits = depth == 32 ? ~(redMask | greenMask | blueMask) : 0U;
    const bool hostMsbFirst = std::endian::native == std::endian::big;
    // Depth 32 is not native even with these masks, because its remaining bits must be set to
    // opaque and a plain copy would not do that.
    FNative = redMask == 0xFF0000U && greenMask == 0xFF00U && blueMask == 0xFFU && depth == 24 &&
              msbFirst == hostMsbFirst;
}

// With 5 bits 0xFF becomes 0xFF >> 3 = 31, full intensity. With 10 bits 0x80 becomes 0x200 | 0x2 =
// 0x202, and 0xFF becomes 0x3FF.
std::uint32_t TX11PixelFormat::TChannel::Scale(std::uint32_t value8) const {
    // Widening repeats the high bits so that 0xFF stays full intensity.
    if (Bits <= 8) {
        return (value8 >> (8 - Bits)) << Shift;
    }
    return (((value8 << (Bits - 8)) | (value8 >> (16 - Bits))) & ((1U << Bits) - 1U)) << Shift;
}

std::uint32_t TX11PixelFormat::Pixel(std::uint32_t argb) const {
    return FRed.Scale((argb >> 16) & 0xFFU) | FGreen.Scale((argb >> 8) & 0xFFU) |
           FBlue.Scale(argb & 0xFFU) | FOpaqueBits;
}

void TX11PixelFormat::ConvertRow(const std::uint32_t* argb, int count, std::uint8_t* out) const {
    for (int i = 0; i < count; ++i, out += 4) {
        const std::uint32_t p = Pixel(argb[i]);
        // Bytes are picked by shifting, so the result does not depend on the host's byte order.
        // Pixel 0x00112233 is written as 33 22 11 00 when the server wants the low byte first.
        if (FMsbFirst) {
            out[0] = std::uint8_t(p >> 24);
            out[1] = std::uint8_t(p >> 16);
            out[2] = std::uint8_t(p >> 8);
            out[3] = std::uint8_t(p);
        } else {
            out[0] = std::uint8_t(p);
            out[1] = std::uint8_t(p >> 8);
            out[2] = std::uint8_t(p >> 16);
            out[3] = std::uint8_t(p >> 24);
        }
    }
}

void TX11PixelFormat::WriteRow(const std::uint32_t* argb, int count, std::uint8_t* out) const {
    if (FNative) {
        std::memcpy(out, argb, std::size_t(count) * sizeof(std::uint32_t));
    } else {
        ConvertRow(argb, count, out);
    }
}

#pragma once

// Turns the toolkit's 0xAARRGGBB pixels into the pixels of a TrueColor visual, laid out in the
// byte order of the X server, which need not be the byte order of this machine.

#include <cstdint>

class TX11PixelFormat {
public:
    // The colour masks of the visual, its depth and whether the server stores the most
    // significant byte of a pixel first. Every mask must be one run of 1 to 16 bits.
    TX11PixelFormat(std::uint32_t redMask, std::uint32_t greenMask, std::uint32_t blueMask,
                    int depth, bool msbFirst);

    // Whether the server's pixels are laid out as the toolkit's own: red, green and blue in the
    // low three bytes of a 32-bit word in this machine's byte order, the top byte padding that
    // the server ignores (depth 24). An image the toolkit painted then goes to the server as it
    // is, alpha and all, with no conversion.
    bool Native() const { return FNative; }
    // The server's value for an opaque pixel of this colour; the alpha of argb is ignored.
    std::uint32_t Pixel(std::uint32_t argb) const;
    // Writes count pixels of 4 bytes each, as an image of depth 24 or 32 wants them.
    void ConvertRow(const std::uint32_t* argb, int count, std::uint8_t* out) const;
    // The same where a conversion is needed; a Native format copies the pixels as they are.
    void WriteRow(const std::uint32_t* argb, int count, std::uint8_t* out) const;

private:
    struct TChannel {
        int Shift = 0;
        int Bits = 0;
        std::uint32_t Scale(std::uint32_t value8) const;
    };
    static TChannel ChannelOf(std::uint32_t mask, const char* name);

    TChannel FRed;
    TChannel FGreen;
    TChannel FBlue;
    // Bits of the depth that no colour mask covers: the alpha of a depth-32 visual, set so
    // that a compositing manager does not show the window as transparent.
    std::uint32_t FOpaqueBits = 0;
    bool FMsbFirst = false;
    bool FNative = false;
};

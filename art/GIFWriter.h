#pragma once

// Writing GIF89a pictures of one frame with giflib's encoder, into memory. The build uses it to
// make the program's pictures, the picture tests to make their fixtures; for the tests it can
// also write what a careless encoder would (a frame outside the screen, no palette, indices
// beyond the palette), since giflib checks none of that.
//
// Error policy: what giflib refuses, or a picture whose indices do not fill its frame, raises
// std::runtime_error saying what.

#include "toolkit/graphics/Types.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct TIndexedPicture {
    int ScreenWidth = 0;
    int ScreenHeight = 0;
    // Where the frame lies on the logical screen.
    TRect Frame;
    // Either may be empty (no palette of that kind); a size that is not a power of two is
    // padded with black up to the next one, as the format requires.
    std::vector<TColor> GlobalPalette;
    std::vector<TColor> LocalPalette;
    // The frame's colour indices, row by row from the top, in display order even when the
    // frame is stored interlaced.
    std::vector<std::uint8_t> Indices;
    // Written into a graphic control block when ControlBlock is set; -1 marks no entry.
    int TransparentIndex = -1;
    bool ControlBlock = true;
    bool Interlaced = false;
    int BackgroundIndex = 0;
};

std::vector<std::byte> EncodeGIF(const TIndexedPicture& picture);

/*
 * Decodes a GIF embedded in the program and copies its first image into a frame's pixels. DrawOwl
 * opens giflib on a TReader, whose position ReadBytes moves on with each request, and reads the
 * whole GIF into memory before it draws. No decoded state is kept, so each call decodes afresh.
 * Failures leave as std::runtime_error, and the unique_ptr closes the GIF on the way out.
 */
#include "bench/floor/FloorPicture.h"

#include <algorithm>
#include <cstring>
#include <gif_lib.h>
#include <memory>
#include <stdexcept>
#include <string>

// The picture's bytes, put into the read-only data by the assembler from the file the build
// draws (DRILL_OWL_GIF is its path), so that nothing is read from disk at run time.
asm(".section .rodata\n"
    ".global FloorOwlGif\n"
    "FloorOwlGif:\n"
    ".incbin \"" DRILL_OWL_GIF "\"\n"
    ".global FloorOwlGifEnd\n"
    "FloorOwlGifEnd:\n"
    ".previous\n");
extern "C" const unsigned char FloorOwlGif[];
extern "C" const unsigned char FloorOwlGifEnd[];

namespace {

struct TReader {
    const unsigned char* Next = FloorOwlGif;
};

// At the end of the data giflib gets fewer bytes than it asked for, which it takes as a failed
// read: with 10 left, a request for 16 copies 10.
int ReadBytes(GifFileType* file, GifByteType* buffer, int length) {
    auto* reader = static_cast<TReader*>(file->UserData);
    const long left = FloorOwlGifEnd - reader->Next;
    const long count = length < 0 ? 0 : std::min<long>(length, left);
    std::memcpy(buffer, reader->Next, static_cast<std::size_t>(count));
    reader->Next += count;
    return static_cast<int>(count);
}

struct TGifCloser {
    void operator()(GifFileType* file) const {
        int error = D_GIF_SUCCEEDED;
        DGifCloseFile(file, &error);
    }
};

[[noreturn]] void Fail(int error) {
    const char* text = GifErrorString(error);
    throw std::runtime_error(std::string("the owl picture cannot be decoded: ") +
                             (text != nullptr ? text : "giflib gave no reason"));
}

} // namespace

void DrawOwl(const TFloorFrame& frame, int x, int y) {
    TReader reader;
    int error = D_GIF_SUCCEEDED;
    std::unique_ptr<GifFileType, TGifCloser> gif(DGifOpen(&reader, ReadBytes, &error));
    if (!gif) {
        Fail(error);
    }
    if (DGifSlurp(gif.get()) == GIF_ERROR) {
        Fail(gif->Error);
    }
    if (gif->ImageCount < 1) {
        throw std::runtime_error("the owl picture holds no image");
    }
    const SavedImage& image = gif->SavedImages[0];
    const GifImageDesc& desc = image.ImageDesc;
    const ColorMapObject* palette = desc.ColorMap != nullptr ? desc.ColorMap : gif->SColorMap;
    if (palette == nullptr) {
        throw std::runtime_error("the owl picture has no colour table");
    }
    GraphicsControlBlock control{};
    // A GIF need not carry a graphics control block. This default then stands, and being negative
    // it matches no raster index, so every pixel is drawn.
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    DGifSavedExtensionToGCB(gif.get(), 0, &control);
    for (int row = 0; row < desc.Height; ++row) {
        for (int col = 0; col < desc.Width; ++col) {
            const int index = image.RasterBits[row * desc.Width + col];
            // Tested before the range check, so the transparent index may lie outside the colour
            // table.
            if (index == control.TransparentColor) {
                continue;
            }
            if (index >= palette->ColorCount) {
                throw std::runtime_error("the owl picture uses colour " + std::to_string(index) +
                                         " of a table of " + std::to_string(palette->ColorCount));
            }
            const GifColorType& c = palette->Colors[index];
            // The image may sit inside a larger GIF canvas: with x 456 and Left 3, column 2 lands
            // at 461.
            const int px = x + desc.Left + col;
            const int py = y + desc.Top + row;
            if (px >= 0 && py >= 0 && px < frame.Width && py < frame.Height) {
                frame.Pixels[py * frame.Width + px] = FloorRgb(c.Red, c.Green, c.Blue);
            }
        }
    }
}

/*
 * Encodes an indexed picture as GIF bytes by driving giflib in the order the format stores its
 * blocks: screen descriptor and global palette, optional graphic control block, then image
 * descriptor, local palette and rows. EncodeGIF checks the picture and opens the encoder, whose
 * output reaches the result through WriteToMemory. A step that giflib refuses goes to Fail, and
 * the exception closes the encoder on its way out.
 */
#include "art/GIFWriter.h"

#include "toolkit/pictures/GIFInterlace.h"

#include <algorithm>
#include <gif_lib.h>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

// giflib's output callback: UserData is the vector given to EGifOpen, and returning the full
// length reports the chunk as written.
int WriteToMemory(GifFileType* file, const GifByteType* data, int length) {
    auto* out = static_cast<std::vector<std::byte>*>(file->UserData);
    const auto* bytes = reinterpret_cast<const std::byte*>(data);
    out->insert(out->end(), bytes, bytes + length);
    return length;
}

[[noreturn]] void Fail(const std::string& step, int code) {
    // GifErrorString gives null for a code it does not know, and null must not be added to a
    // string.
    const char* reason = GifErrorString(code);
    throw std::runtime_error("Cannot write the GIF picture: " + step + " failed (" +
                             (reason != nullptr ? reason : "no reason given") + ")");
}

struct TMapDeleter {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};
using TColorMap = std::unique_ptr<ColorMapObject, TMapDeleter>;

// An empty palette becomes a null map, which giflib takes as no palette of that kind.
TColorMap MakeColorMap(const std::vector<TColor>& palette) {
    if (palette.empty()) {
        return nullptr;
    }
    if (palette.size() > 256) {
        throw std::runtime_error("Cannot write the GIF picture: a palette holds at most 256 "
                                 "colours, not " +
                                 std::to_string(palette.size()));
    }
    // giflib accepts only powers of two, and the format's smallest table has two entries: 5
    // colours go 2, 4, 8 and leave three black ones.
    int size = 2;
    while (size < static_cast<int>(palette.size())) {
        size *= 2;
    }
    std::vector<GifColorType> colors(static_cast<std::size_t>(size), GifColorType{0, 0, 0});
    for (std::size_t i = 0; i < palette.size(); ++i) {
        colors[i] = {palette[i].R, palette[i].G, palette[i].B};
    }
    return TColorMap(GifMakeMapObject(size, colors.data()));
}

void WriteFrame(GifFileType* file, const TIndexedPicture& picture, const ColorMapObject* local) {
    const TRect& frame = picture.Frame;
    if (EGifPutImageDesc(file, frame.Left, frame.Top, frame.Width(), frame.Height(),
                         picture.Interlaced, local) == GIF_ERROR) {
        Fail("the image descriptor", file->Error);
    }
    std::vector<GifPixelType> line(static_cast<std::size_t>(frame.Width()));
    // giflib stores rows in the order they arrive and does not interlace them itself, so the order
    // must agree with the flag in the descriptor above.
    for (int row : GIFStoredRowOrder(frame.Height(), picture.Interlaced)) {
        auto begin = picture.Indices.begin() + static_cast<std::ptrdiff_t>(row) * frame.Width();
        // EGifPutLine takes a writable pointer and may mask the pixels in place, so it gets a copy
        // of the row.
        std::copy(begin, begin + frame.Width(), line.begin());
        if (EGifPutLine(file, line.data(), frame.Width()) == GIF_ERROR) {
            Fail("row " + std::to_string(row), file->Error);
        }
    }
}

} // namespace

std::vector<std::byte> EncodeGIF(const TIndexedPicture& picture) {
    // WriteFrame steps through Indices without a bounds check and relies on this: a frame of 67 by
    // 78 needs exactly 5226 indices.
    if (picture.Frame.IsEmpty() ||
        picture.Indices.size() != static_cast<std::size_t>(picture.Frame.Area())) {
        throw std::runtime_error(
            "Cannot write the GIF picture: " + std::to_string(picture.Indices.size()) +
            " indices do not fill a frame of " + std::to_string(picture.Frame.Width()) + " by " +
            std::to_string(picture.Frame.Height()));
    }
    std::vector<std::byte> out;
    int error = E_GIF_SUCCEEDED;
    // The encoder keeps the address of out until it is closed.
    GifFileType* file = EGifOpen(&out, WriteToMemory, &error);
    if (file == nullptr) {
        Fail("opening the encoder", error);
    }
    // EGifCloseFile writes the trailer and frees the encoder even when it fails, so it is
    // called exactly once on every path out.
    try {
        const TColorMap global = MakeColorMap(picture.GlobalPalette);
        const TColorMap local = MakeColorMap(picture.LocalPalette);
        // Selects GIF89a; it has to come before the screen descriptor, which is written together
        // with the signature.
        EGifSetGifVersion(file, true);
        if (EGifPutScreenDesc(file, picture.ScreenWidth, picture.ScreenHeight, 8,
                              picture.BackgroundIndex, global.get()) == GIF_ERROR) {
            Fail("the screen descriptor", file->Error);
        }
        // The control block applies to the image that follows it, so it goes out before the frame.
        if (picture.ControlBlock) {
            GraphicsControlBlock gcb{DISPOSAL_UNSPECIFIED, false, 0, picture.TransparentIndex};
            GifByteType extension[4];
            const auto length = EGifGCBToExtension(&gcb, extension);
            if (EGifPutExtension(file, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length),
                                 extension) == GIF_ERROR) {
                Fail("the graphic control block", file->Error);
            }
        }
        WriteFrame(file, picture, local.get());
    } catch (...) {
        int ignored = E_GIF_SUCCEEDED;
        EGifCloseFile(file, &ignored); // the first failure is the one worth reporting
        throw;
    }
    // The picture is complete only after this call, so a failure here also fails the encoding.
    int closeError = E_GIF_SUCCEEDED;
    if (EGifCloseFile(file, &closeError) == GIF_ERROR) {
        Fail("closing the file", closeError);
    }
    return out;
}

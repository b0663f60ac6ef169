#include "toolkit/pictures/GIFImage.h"

#include "toolkit/pictures/GIFInterlace.h"
#include "toolkit/pictures/Picture.h"

#include <algorithm>
#include <cstring>
#include <gif_lib.h>
#include <memory>
#include <optional>
#include <vector>

namespace {

// A bound on the logical screen, so that a corrupt header cannot make us reserve gigabytes.
constexpr long long MaxPicturePixels = 1LL << 24;

[[noreturn]] void Fail(const std::string& what) {
    throw EInvalidGraphic("Invalid GIF picture: " + what);
}

std::string SizeText(int width, int height) {
    return std::to_string(width) + " by " + std::to_string(height);
}

struct TMemoryReader {
    std::span<const std::byte> Bytes;
    std::size_t Position = 0;
    // Set once giflib asked for more than was left: whatever it then reports, the cause is
    // that the data was cut short.
    bool Exhausted = false;
};

// giflib's input callback: hands out at most what is left, so a short count tells giflib that
// the data ended.
int ReadFromMemory(GifFileType* file, GifByteType* buffer, int length) {
    auto* reader = static_cast<TMemoryReader*>(file->UserData);
    if (length <= 0) {
        return 0;
    }
    std::size_t count =
        std::min(static_cast<std::size_t>(length), reader->Bytes.size() - reader->Position);
    std::memcpy(buffer, reader->Bytes.data() + reader->Position, count);
    reader->Position += count;
    reader->Exhausted = reader->Exhausted || count < static_cast<std::size_t>(length);
    return static_cast<int>(count);
}

std::string DescribeGifError(int code, const TMemoryReader& reader) {
    if (reader.Exhausted) {
        return "the data ends before the picture is complete";
    }
    switch (code) {
    case D_GIF_SUCCEEDED:
        // Some giflib paths fail without recording why.
        return "giflib could not decode the data and gave no reason";
    case D_GIF_ERR_READ_FAILED:
    case D_GIF_ERR_EOF_TOO_SOON:
        return "the data ends before the picture is complete";
    case D_GIF_ERR_NOT_GIF_FILE:
        return "the data does not start with the signature GIF87a or GIF89a";
    default: {
        const char* text = GifErrorString(code);
        return text != nullptr ? text : "giflib reported error " + std::to_string(code);
    }
    }
}

// DGifCloseFile frees the decoder even when it reports a failure, so it is called exactly once,
// here, and its report is of no use after the picture was read or rejected.
struct TGifCloser {
    void operator()(GifFileType* file) const {
        int error = D_GIF_SUCCEEDED;
        DGifCloseFile(file, &error);
    }
};
using TGifFile = std::unique_ptr<GifFileType, TGifCloser>;

void Check(GifFileType* file, int result) {
    if (result == GIF_ERROR) {
        Fail(DescribeGifError(file->Error, *static_cast<const TMemoryReader*>(file->UserData)));
    }
}

// The graphic control block, if the extension is one; every other extension is skipped.
void ReadExtension(GifFileType* file, std::optional<GraphicsControlBlock>& control) {
    int code = 0;
    GifByteType* block = nullptr;
    Check(file, DGifGetExtension(file, &code, &block));
    if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr) {
        GraphicsControlBlock gcb{};
        if (DGifExtensionToGCB(block[0], block + 1, &gcb) == GIF_ERROR) {
            Fail("its graphic control block holds " + std::to_string(block[0]) +
                 " bytes instead of 4");
        }
        control = gcb;
    }
    while (block != nullptr) {
        Check(file, DGifGetExtensionNext(file, &block));
    }
}

std::uint32_t OpaquePixel(const GifColorType& color) {
    return 0xFF000000U | TColor{color.Red, color.Green, color.Blue}.Packed();
}

TPixelBuffer DecodeFrame(GifFileType* file, const std::optional<GraphicsControlBlock>& control) {
    const GifImageDesc& desc = file->Image;
    const TRect screen{0, 0, file->SWidth, file->SHeight};
    const TRect frame = Bounds(desc.Left, desc.Top, desc.Width, desc.Height);
    if (frame.IsEmpty()) {
        Fail("its first frame is empty (" + SizeText(desc.Width, desc.Height) + ")");
    }
    if (!screen.Contains(frame)) {
        Fail("its first frame (" + SizeText(desc.Width, desc.Height) + " at " +
             std::to_string(desc.Left) + ", " + std::to_string(desc.Top) +
             ") does not lie within its logical screen of " +
             SizeText(file->SWidth, file->SHeight));
    }
    const ColorMapObject* palette = desc.ColorMap != nullptr ? desc.ColorMap : file->SColorMap;
    if (palette == nullptr || palette->Colors == nullptr || palette->ColorCount <= 0) {
        Fail("its first frame has neither a local nor a global palette");
    }
    int transparent = -1;
    if (control && control->TransparentColor != NO_TRANSPARENT_COLOR) {
        transparent = control->TransparentColor;
        if (transparent >= palette->ColorCount) {
            Fail("its transparent colour index " + std::to_string(transparent) +
                 " lies outside the palette of " + std::to_string(palette->ColorCount) +
                 " colours");
        }
    }

    std::vector<GifPixelType> raster(static_cast<std::size_t>(frame.Area()));
    for (int row : GIFStoredRowOrder(desc.Height, desc.Interlace)) {
        Check(file, DGifGetLine(file, raster.data() + static_cast<std::size_t>(row) * desc.Width,
                                desc.Width));
    }

    // Everything outside the frame, and the frame's transparent pixels, stay at alpha 0.
    TPixelBuffer image(file->SWidth, file->SHeight, 0);
    const GifPixelType* index = raster.data();
    for (int y = 0; y < desc.Height; ++y) {
        std::uint32_t* out = image.Row(desc.Top + y) + desc.Left;
        for (int x = 0; x < desc.Width; ++x, ++index) {
            if (*index >= palette->ColorCount) {
                Fail("the pixel at " + std::to_string(x) + ", " + std::to_string(y) +
                     " of its first frame has colour index " + std::to_string(*index) +
                     " but the palette has only " + std::to_string(palette->ColorCount) +
                     " colours");
            }
            if (*index != transparent) {
                out[x] = OpaquePixel(palette->Colors[*index]);
            }
        }
    }
    return image;
}

void CheckScreen(const GifFileType* file) {
    if (file->SWidth <= 0 || file->SHeight <= 0) {
        Fail("its logical screen is empty (" + SizeText(file->SWidth, file->SHeight) + ")");
    }
    if (1LL * file->SWidth * file->SHeight > MaxPicturePixels) {
        Fail("its logical screen of " + SizeText(file->SWidth, file->SHeight) +
             " pixels is larger than the " + std::to_string(MaxPicturePixels) +
             " pixels a picture may have");
    }
    if (file->SColorMap != nullptr && file->SBackGroundColor >= file->SColorMap->ColorCount) {
        Fail("its background colour index " + std::to_string(file->SBackGroundColor) +
             " lies outside the global palette of " + std::to_string(file->SColorMap->ColorCount) +
             " colours");
    }
}

// Reads up to the first frame and no further: what follows it (more frames, the trailer) is
// never looked at, since the picture is a still one.
TPixelBuffer DecodeFirstFrame(std::span<const std::byte> bytes) {
    if (bytes.empty()) {
        Fail("there are no bytes");
    }
    TMemoryReader reader{bytes};
    int error = D_GIF_SUCCEEDED;
    TGifFile file(DGifOpen(&reader, ReadFromMemory, &error));
    if (!file) {
        Fail(DescribeGifError(error, reader));
    }
    CheckScreen(file.get());
    std::optional<GraphicsControlBlock> control;
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        Check(file.get(), DGifGetRecordType(file.get(), &type));
        switch (type) {
        case EXTENSION_RECORD_TYPE:
            ReadExtension(file.get(), control);
            break;
        case IMAGE_DESC_RECORD_TYPE:
            Check(file.get(), DGifGetImageDesc(file.get()));
            return DecodeFrame(file.get(), control);
        case TERMINATE_RECORD_TYPE:
            Fail("it ends without holding a frame");
        default:
            Fail("it holds a record of unknown type");
        }
    }
}

} // namespace

void TGIFImage::LoadFromBytes(std::span<const std::byte> bytes) {
    // Decoded in full before it replaces the image, so a failure keeps the picture as it was.
    Image = DecodeFirstFrame(bytes);
}

void TGIFImage::Draw(TCanvas& canvas, int x, int y) const {
    canvas.Draw(x, y, Image, true);
}

void RegisterGIFImage() {
    TPicture::RegisterFileFormat("gif", "GIF picture", "TGIFImage",
                                 [] { return std::make_unique<TGIFImage>(); });
}

void UnregisterGIFImage() {
    TPicture::UnregisterGraphicClass("TGIFImage");
}

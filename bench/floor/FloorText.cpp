/*
 * Finds a font file through fontconfig, opens it with FreeType, and measures or draws single lines
 * of text. Font must come first, as Width and Draw take the TFloorFont it returns; it caches one
 * per pixel height, and fonts from the same file share a face. Both then go through Walk, so a
 * measured width is exactly how far the pen moves when the text is drawn. Walk switches the shared
 * face to the font's own size each time, so calls for different heights may be mixed freely.
 */
#include "bench/floor/FloorText.h"

#include <fontconfig/fontconfig.h>
#include <memory>
#include <stdexcept>

namespace {

struct TPatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using TPattern = std::unique_ptr<FcPattern, TPatternDeleter>;

// 26.6 fixed point to whole pixels, to the nearest.
int RoundPixels(FT_Pos value) {
    // Integer division truncates towards zero, so negative values are mirrored to round alike: 96
    // (1.5 pixels) gives 2 and -96 gives -2.
    return static_cast<int>(value >= 0 ? (value + 32) / 64 : -((-value + 32) / 64));
}

} // namespace

TFloorText::TFloorText() {
    if (FT_Init_FreeType(&FLibrary) != 0) {
        throw std::runtime_error("FreeType could not be initialised");
    }
}

TFloorText::~TFloorText() {
    // Faces go before the library that made them, and fontconfig is shut down only if Font started
    // it.
    for (TOpenFile& file : FFiles) {
        FT_Done_Face(file.Face); // and with it the size objects made for it
    }
    FT_Done_FreeType(FLibrary);
    if (FFontconfigReady) {
        FcFini();
    }
}

const TFloorFont& TFloorText::Font(int pixelHeight) {
    for (const TFloorFont& font : FFonts) {
        if (font.PixelHeight == pixelHeight) {
            return font;
        }
    }
    // fontconfig reads its configuration and caches only when the first face is wanted, after
    // the window has been asked for.
    if (!FFontconfigReady && FcInit() == FcFalse) {
        throw std::runtime_error("fontconfig could not be initialised; check its configuration");
    }
    FFontconfigReady = true;
    TPattern pattern(FcPatternCreate());
    if (!pattern) {
        throw std::runtime_error("fontconfig could not create a pattern");
    }
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(Family));
    FcPatternAddDouble(pattern.get(), FC_PIXEL_SIZE, pixelHeight);
    // FcFontMatch expects both substitutions to have been made on the pattern: the configuration's
    // rules first, then defaults for whatever is still unset.
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    TPattern match(FcFontMatch(nullptr, pattern.get(), &result));
    FcChar8* path = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &path) != FcResultMatch) {
        throw std::runtime_error(std::string("fontconfig has no face for ") + Family +
                                 "; install fonts-liberation2");
    }
    // Stays 0, the first face in the file, if the match names no index.
    int index = 0;
    FcPatternGetInteger(match.get(), FC_INDEX, 0, &index);
    const std::string file(reinterpret_cast<const char*>(path));

    FT_Face face = nullptr;
    for (const TOpenFile& open : FFiles) {
        if (open.Path == file && open.Index == index) {
            face = open.Face;
        }
    }
    if (face == nullptr) {
        if (FT_New_Face(FLibrary, file.c_str(), index, &face) != 0) {
            throw std::runtime_error("FreeType cannot load the font file " + file);
        }
        // Recorded before the size is set up, so the destructor frees the face even if a later
        // step throws.
        FFiles.push_back({file, index, face});
    }
    TFloorFont font;
    font.Face = face;
    font.PixelHeight = pixelHeight;
    // FT_Set_Pixel_Sizes changes the face's active size, so the new one is activated first;
    // otherwise the size of an earlier font on this face would be altered. Width 0 means the same
    // as the height.
    if (FT_New_Size(face, &font.Size) != 0 || FT_Activate_Size(font.Size) != 0 ||
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelHeight)) != 0) {
        throw std::runtime_error(file + " cannot be set to " + std::to_string(pixelHeight) +
                                 " pixels");
    }
    font.Ascent = RoundPixels(font.Size->metrics.ascender);
    // FreeType gives the descender as negative below the baseline; negated, it can be added to
    // Ascent for the line height.
    font.Descent = RoundPixels(-font.Size->metrics.descender);
    return FFonts.emplace_back(font);
}

template <typename TPlace>
int TFloorText::Walk(const TFloorFont& font, std::u32string_view text, bool render,
                     TPlace place) const {
    FT_Face face = font.Face;
    if (FT_Activate_Size(font.Size) != 0) {
        throw std::runtime_error("FreeType cannot switch to the " +
                                 std::to_string(font.PixelHeight) + " pixel size");
    }
    int pen = 0;
    // Glyph 0 stands for a character the face lacks. It is still placed, but not kerned with its
    // neighbours.
    FT_UInt previous = 0;
    for (char32_t c : text) {
        FT_UInt index = FT_Get_Char_Index(face, c);
        FT_Vector kerning{};
        if (previous != 0 && index != 0 && FT_HAS_KERNING(face) &&
            FT_Get_Kerning(face, previous, index, FT_KERNING_DEFAULT, &kerning) == 0) {
            pen += RoundPixels(kerning.x);
        }
        if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0 ||
            (render && FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0)) {
            throw std::runtime_error("FreeType cannot render the glyph " + std::to_string(index));
        }
        // The face has one glyph slot, which the next load overwrites, so place must finish with
        // it before returning.
        place(face->glyph, pen);
        pen += RoundPixels(face->glyph->advance.x);
        previous = index;
    }
    return pen;
}

int TFloorText::Width(const TFloorFont& font, std::u32string_view text) const {
    return Walk(font, text, false, [](FT_GlyphSlot, int) {});
}

void TFloorText::Draw(const TFloorFrame& frame, const TFloorFont& font, int x, int y,
                      std::u32string_view text, std::uint32_t colour) const {
    const int baseline = y + font.Ascent;
    Walk(font, text, true, [&](FT_GlyphSlot slot, int pen) {
        const FT_Bitmap& bitmap = slot->bitmap;
        if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
            throw std::runtime_error("FreeType gave a glyph that is not in 8-bit grey");
        }
        const int left = x + pen + slot->bitmap_left;
        // bitmap_top counts upwards from the baseline while y grows downwards: with y 10, Ascent
        // 22 and bitmap_top 17, the top row is 15.
        const int top = baseline - slot->bitmap_top;
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            // Rows are pitch bytes apart, which may differ from width. The signed cast keeps a
            // negative pitch from wrapping in unsigned arithmetic.
            const unsigned char* coverage = bitmap.buffer + static_cast<long>(row) * bitmap.pitch;
            for (unsigned col = 0; col < bitmap.width; ++col) {
                frame.Blend(left + static_cast<int>(col), top + static_cast<int>(row), colour,
                            coverage[col]);
            }
        }
    });
}

#include "toolkit/text/FontFace.h"

#include "toolkit/text/FontLookup.h"
#include "toolkit/text/MappedFontFile.h"
#include "toolkit/text/Utf8.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_LCD_FILTER_H
#include FT_TRUETYPE_TABLES_H

#include <compare>
#include <cstddef>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// A rendered glyph: its coverage, where it sits against the pen position on the baseline, and
// how far it moves the pen. Coverage holds Channels values a pixel, row by row: one, or three
// for the red, green and blue stripes of subpixel text.
struct TGlyph {
    FT_UInt Index = 0;
    int Advance = 0;
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Rows = 0;
    int Channels = 1;
    std::vector<std::uint8_t> Coverage;
};

// The memory a cached glyph takes: its coverage and its entry in the glyph map.
size_t GlyphCost(const TGlyph& glyph) {
    return glyph.Coverage.size() + sizeof(char32_t) + sizeof(TGlyph) + 2 * sizeof(void*);
}

// 26.6 fixed point to whole pixels, to the nearest.
int RoundPixels(FT_Pos value) {
    return static_cast<int>(value >= 0 ? (value + 32) / 64 : -((-value + 32) / 64));
}

// The stripes of a subpixel bitmap come in red, green, blue order whatever the screen's; a
// screen with blue first takes them the other way round.
bool BlueFirst(TSubpixelOrder order) {
    return order == TSubpixelOrder::Bgr || order == TSubpixelOrder::Vbgr;
}

// The rendered bitmap as glyph's Width, Rows, Channels and Coverage.
void CopyCoverage(const FT_Bitmap& bitmap, TSubpixelOrder order, TGlyph& glyph) {
    // A subpixel bitmap holds three values a pixel: side by side (LCD) or one above the
    // other (LCD_V).
    const int across = bitmap.pixel_mode == FT_PIXEL_MODE_LCD ? 3 : 1;
    const int down = bitmap.pixel_mode == FT_PIXEL_MODE_LCD_V ? 3 : 1;
    glyph.Channels = across * down;
    glyph.Width = static_cast<int>(bitmap.width) / across;
    glyph.Rows = static_cast<int>(bitmap.rows) / down;
    glyph.Coverage.assign(static_cast<size_t>(glyph.Width) * static_cast<size_t>(glyph.Rows) *
                              static_cast<size_t>(glyph.Channels),
                          0);
    const int rows = static_cast<int>(bitmap.rows);
    const int stride = bitmap.pitch < 0 ? -bitmap.pitch : bitmap.pitch;
    auto value = [&](int x, int y) -> std::uint8_t {
        // A negative pitch means the rows are stored bottom up.
        int sourceRow = bitmap.pitch < 0 ? rows - 1 - y : y;
        const unsigned char* source = bitmap.buffer + static_cast<ptrdiff_t>(sourceRow) * stride;
        if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
            return (source[x / 8] & (0x80U >> (x % 8))) != 0 ? 255 : 0;
        }
        return source[x];
    };
    const bool reversed = BlueFirst(order);
    std::uint8_t* out = glyph.Coverage.data();
    for (int y = 0; y < glyph.Rows; ++y) {
        for (int x = 0; x < glyph.Width; ++x) {
            for (int c = 0; c < glyph.Channels; ++c) {
                int stripe = reversed ? glyph.Channels - 1 - c : c;
                *out++ = value(across == 3 ? x * 3 + stripe : x, down == 3 ? y * 3 + stripe : y);
            }
        }
    }
}

bool Horizontal(TSubpixelOrder order) {
    return order == TSubpixelOrder::Rgb || order == TSubpixelOrder::Bgr;
}

bool Vertical(TSubpixelOrder order) {
    return order == TSubpixelOrder::Vrgb || order == TSubpixelOrder::Vbgr;
}

// FreeType's load flags and render mode for a way of drawing, as X programs map fontconfig's
// settings: no antialiasing is the monochrome target; the hint styles none, slight, medium and
// full are no hinting, the light target, the normal target, and the normal target or, for
// subpixel text, the LCD target of the screen's direction. Full hinting in grey levels is
// FreeType's default, which is how text is drawn where nothing else is asked.
FT_Int32 LoadFlags(const TFaceRendering& rendering) {
    FT_Int32 flags = FT_LOAD_DEFAULT;
    if (!rendering.Hinting || rendering.HintStyle == THintStyle::None) {
        flags |= FT_LOAD_NO_HINTING;
    }
    if (rendering.AutoHint) {
        flags |= FT_LOAD_FORCE_AUTOHINT;
    }
    if (!rendering.Antialias) {
        return flags | FT_LOAD_TARGET_MONO;
    }
    switch (rendering.HintStyle) {
    case THintStyle::Slight:
        return flags | FT_LOAD_TARGET_LIGHT;
    case THintStyle::Full:
        if (Horizontal(rendering.SubpixelOrder)) {
            return flags | FT_LOAD_TARGET_LCD;
        }
        if (Vertical(rendering.SubpixelOrder)) {
            return flags | FT_LOAD_TARGET_LCD_V;
        }
        return flags | FT_LOAD_TARGET_NORMAL;
    case THintStyle::None:
    case THintStyle::Medium:
        break;
    }
    return flags | FT_LOAD_TARGET_NORMAL;
}

FT_Render_Mode RenderMode(const TFaceRendering& rendering) {
    if (!rendering.Antialias) {
        return FT_RENDER_MODE_MONO;
    }
    if (Horizontal(rendering.SubpixelOrder)) {
        return FT_RENDER_MODE_LCD;
    }
    if (Vertical(rendering.SubpixelOrder)) {
        return FT_RENDER_MODE_LCD_V;
    }
    return FT_RENDER_MODE_NORMAL;
}

FT_LcdFilter LcdFilterOf(TLcdFilter filter) {
    switch (filter) {
    case TLcdFilter::None:
        return FT_LCD_FILTER_NONE;
    case TLcdFilter::Light:
        return FT_LCD_FILTER_LIGHT;
    case TLcdFilter::Legacy:
        return FT_LCD_FILTER_LEGACY;
    case TLcdFilter::Default:
        break;
    }
    return FT_LCD_FILTER_DEFAULT;
}

// FreeType is built without its error texts; the errors a face file can give, in words.
std::string FreeTypeCause(FT_Error error) {
    switch (error) {
    case FT_Err_Out_Of_Memory:
        return "not enough memory";
    case FT_Err_Unknown_File_Format:
        return "it is in no format FreeType reads";
    case FT_Err_Invalid_File_Format:
        return "its contents are broken";
    default:
        return "FreeType error " + std::to_string(error);
    }
}

// Control characters (tabs, line breaks) take no room and draw nothing: layout handles them.
bool IsControl(char32_t c) {
    return c < 0x20 || c == 0x7F;
}

} // namespace

struct TFontFace::TImpl {
    // The file's contents, which FreeType reads the face from for as long as it lives.
    TMappedFontFile File;
    FT_Face Face = nullptr;
    std::string Family;
    TFaceRendering Rendering;
    FT_Int32 LoadFlags = FT_LOAD_DEFAULT;
    FT_Render_Mode RenderMode = FT_RENDER_MODE_NORMAL;
    int Ascent = 0;
    int Descent = 0;
    int AverageWidth = 0;
    // Rendered once per character, so repainting unchanged text renders nothing.
    std::unordered_map<char32_t, TGlyph> Glyphs;

    TImpl(FT_Library library, const TFontFile& file, int pixelHeight);
    ~TImpl() { FT_Done_Face(Face); }
    TImpl(const TImpl&) = delete;
    TImpl& operator=(const TImpl&) = delete;

    const TGlyph& Glyph(char32_t c);
    TGlyph Render(FT_UInt index) const;
    int Kerning(FT_UInt left, FT_UInt right) const;

    // Calls place(glyph, penX) for each drawable character of a line and gives the final pen.
    template <typename TPlace>
    int Walk(std::string_view utf8, TPlace place) {
        int pen = 0;
        FT_UInt previous = 0;
        for (size_t pos = 0; pos < utf8.size();) {
            char32_t c = NextCodePoint(utf8, pos);
            if (IsControl(c)) {
                continue;
            }
            const TGlyph& glyph = Glyph(c);
            pen += Kerning(previous, glyph.Index);
            place(glyph, pen);
            pen += glyph.Advance;
            previous = glyph.Index;
        }
        return pen;
    }
};

TFontFace::TImpl::TImpl(FT_Library library, const TFontFile& file, int pixelHeight)
    : File(file.Path), Family(file.Family), Rendering(file.Rendering),
      LoadFlags(::LoadFlags(file.Rendering)), RenderMode(::RenderMode(file.Rendering)) {
    const FT_Error error = FT_New_Memory_Face(library, File.Bytes(),
                                              static_cast<FT_Long>(File.Size()), file.Index, &Face);
    if (error != 0) {
        throw std::runtime_error("FreeType cannot load the font file '" + file.Path +
                                 "' for the family '" + file.Family + "': " + FreeTypeCause(error));
    }
    if (FT_Set_Pixel_Sizes(Face, 0, static_cast<FT_UInt>(pixelHeight)) != 0) {
        FT_Done_Face(Face);
        throw std::runtime_error("the font '" + file.Family + "' cannot be set to " +
                                 std::to_string(pixelHeight) + " pixels");
    }
    const FT_Size_Metrics& metrics = Face->size->metrics;
    Ascent = RoundPixels(metrics.ascender);
    Descent = RoundPixels(-metrics.descender);
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(Face, FT_SFNT_OS2));
    if (os2 != nullptr && os2->xAvgCharWidth > 0 && FT_IS_SCALABLE(Face)) {
        AverageWidth = RoundPixels(FT_MulFix(os2->xAvgCharWidth, metrics.x_scale));
    } else {
        AverageWidth = Glyph('x').Advance;
    }
}

TGlyph TFontFace::TImpl::Render(FT_UInt index) const {
    auto failed = [&] {
        return std::runtime_error("the font '" + Family + "' cannot render its glyph " +
                                  std::to_string(index));
    };
    TGlyph glyph;
    glyph.Index = index;
    // The advance is always that of the default hinting, whatever the glyph is drawn with.
    if (LoadFlags != FT_LOAD_DEFAULT) {
        if (FT_Load_Glyph(Face, index, FT_LOAD_DEFAULT) != 0) {
            throw failed();
        }
        glyph.Advance = RoundPixels(Face->glyph->advance.x);
    }
    if (FT_Load_Glyph(Face, index, LoadFlags) != 0) {
        throw failed();
    }
    if (LoadFlags == FT_LOAD_DEFAULT) {
        glyph.Advance = RoundPixels(Face->glyph->advance.x);
    }
    if (RenderMode == FT_RENDER_MODE_LCD || RenderMode == FT_RENDER_MODE_LCD_V) {
        // The filter belongs to the library that all faces share, so each sets its own. A
        // FreeType built without the filters answers that it has none and renders subpixel
        // glyphs its own way, which is as good as it can do.
        FT_Error error =
            FT_Library_SetLcdFilter(Face->glyph->library, LcdFilterOf(Rendering.LcdFilter));
        if (error != 0 && error != FT_Err_Unimplemented_Feature) {
            throw failed();
        }
    }
    if (FT_Render_Glyph(Face->glyph, RenderMode) != 0) {
        throw failed();
    }
    const FT_GlyphSlotRec* slot = Face->glyph;
    glyph.Left = slot->bitmap_left;
    glyph.Top = slot->bitmap_top;
    CopyCoverage(slot->bitmap, Rendering.SubpixelOrder, glyph);
    return glyph;
}

int TFontFace::TImpl::Kerning(FT_UInt left, FT_UInt right) const {
    if (left == 0 || right == 0 || !FT_HAS_KERNING(Face)) {
        return 0;
    }
    FT_Vector delta{};
    if (FT_Get_Kerning(Face, left, right, FT_KERNING_DEFAULT, &delta) != 0) {
        return 0;
    }
    return RoundPixels(delta.x);
}

namespace {

// A cached face is looked up by family, height and text settings without building a key
// string, so that finding a face already loaded allocates nothing.
struct TFaceKeyView {
    std::string_view Family;
    int PixelHeight = 0;
    TTextSettings Settings;
    auto operator<=>(const TFaceKeyView&) const = default;
};

struct TFaceKey {
    std::string Family;
    int PixelHeight = 0;
    TTextSettings Settings;
    operator TFaceKeyView() const { return {Family, PixelHeight, Settings}; }
};

struct TFaceKeyLess {
    using is_transparent = void;
    bool operator()(TFaceKeyView left, TFaceKeyView right) const { return left < right; }
};

// What a loaded face is made of: the font file fontconfig chose, the face within it, the
// character height and the way its glyphs are drawn. Requests that resolve to the same file
// and way share one face.
struct TLoadedKey {
    std::string Path;
    int Index = 0;
    int PixelHeight = 0;
    TFaceRendering Rendering;
    auto operator<=>(const TLoadedKey&) const = default;
};

// Definitions may name any family, so the requests remembered are dropped all at once when they
// reach this many; a window names a handful, and a forgotten request only costs one fontconfig
// match the next time it is made.
constexpr size_t MaxRememberedRequests = 256;

// What all faces together may hold in rendered glyphs, in bytes. The window's text (15 numbers
// and a few labels at three heights) takes a small fraction of it, so painting it never reaches
// the limit and renders nothing twice; text with thousands of distinct characters or at hundreds of
// heights would otherwise keep every glyph forever. Reaching it drops every face's glyphs, which
// are rendered again as they are next drawn.
constexpr size_t GlyphBudgetBytes = size_t{8} << 20;

// The FreeType library and every face loaded with it. The faces are released before the library
// that owns them, which separate statics would not guarantee.
struct TFaceCache {
    FT_Library Library = nullptr;
    // Faces are handed out by reference and kept until the program ends; keyed by what they are
    // made of, their number is bounded by the installed faces times the heights used.
    std::map<TLoadedKey, std::unique_ptr<TFontFace>> Faces;
    // The face that answers each requested family and height, so that a repaint finds its face
    // without fontconfig and without allocating.
    std::map<TFaceKey, const TFontFace*, TFaceKeyLess> Requests;
    // The bytes of glyphs held by all faces, counted against GlyphBudgetBytes.
    size_t GlyphBytes = 0;

    TFaceCache() {
        if (FT_Init_FreeType(&Library) != 0) {
            throw std::runtime_error("FreeType could not be initialised, so no text can be drawn");
        }
    }
    ~TFaceCache() {
        Requests.clear();
        Faces.clear();
        FT_Done_FreeType(Library);
        ReleaseFontLookup();
    }
    TFaceCache(const TFaceCache&) = delete;
    TFaceCache& operator=(const TFaceCache&) = delete;
};

TFaceCache& FaceCache() {
    static TFaceCache cache;
    return cache;
}

} // namespace

const TFontFace& TFontFace::Find(const std::string& family, int pixelHeight,
                                 const TTextSettings& settings) {
    if (pixelHeight <= 0) {
        throw std::runtime_error("the font '" + family + "' was asked for at " +
                                 std::to_string(pixelHeight) +
                                 " pixels; a character height must be at least 1");
    }
    TFaceCache& cache = FaceCache();
    auto found = cache.Requests.find(TFaceKeyView{family, pixelHeight, settings});
    if (found != cache.Requests.end()) {
        return *found->second;
    }
    TFontFile file = FindFontFile(family, pixelHeight, settings);
    TLoadedKey loaded{file.Path, file.Index, pixelHeight, file.Rendering};
    auto face = cache.Faces.find(loaded);
    if (face == cache.Faces.end()) {
        std::unique_ptr<TFontFace> created(
            new TFontFace(std::make_unique<TImpl>(cache.Library, file, pixelHeight)));
        face = cache.Faces.emplace(std::move(loaded), std::move(created)).first;
    }
    if (cache.Requests.size() >= MaxRememberedRequests) {
        cache.Requests.clear();
    }
    cache.Requests.emplace(TFaceKey{family, pixelHeight, settings}, face->second.get());
    return *face->second;
}

const TGlyph& TFontFace::TImpl::Glyph(char32_t c) {
    auto found = Glyphs.find(c);
    if (found != Glyphs.end()) {
        return found->second;
    }
    // Index 0 is the face's missing-glyph box, drawn for characters the face lacks.
    TGlyph glyph = Render(FT_Get_Char_Index(Face, c));
    TFaceCache& cache = FaceCache();
    size_t cost = GlyphCost(glyph);
    if (cache.GlyphBytes + cost > GlyphBudgetBytes) {
        // Walk keeps no glyph from one call to the next, so no reference is left dangling.
        for (auto& entry : cache.Faces) {
            entry.second->Impl->Glyphs.clear();
        }
        Glyphs.clear();
        cache.GlyphBytes = 0;
    }
    cache.GlyphBytes += cost;
    return Glyphs.emplace(c, std::move(glyph)).first->second;
}

size_t TFontFace::CachedFaceCount() {
    return FaceCache().Faces.size();
}

TFontFace::TFontFace(std::unique_ptr<TImpl> impl) : Impl(std::move(impl)) {}

TFontFace::~TFontFace() = default;

const std::string& TFontFace::LoadedFamily() const {
    return Impl->Family;
}

int TFontFace::Ascent() const {
    return Impl->Ascent;
}

int TFontFace::Descent() const {
    return Impl->Descent;
}

int TFontFace::TextWidth(std::string_view utf8) const {
    return Impl->Walk(utf8, [](const TGlyph&, int) {});
}

int TFontFace::SpaceWidth() const {
    return Impl->Glyph(' ').Advance;
}

int TFontFace::AverageCharWidth() const {
    return Impl->AverageWidth;
}

void TFontFace::DrawLine(TCanvas& canvas, int x, int y, std::string_view utf8, TColor color) const {
    const int baseline = y + Impl->Ascent;
    const TRect clip = canvas.ClipRect().Offset(-canvas.Origin().X, -canvas.Origin().Y);
    Impl->Walk(utf8, [&](const TGlyph& glyph, int pen) {
        TRect placed = Bounds(x + pen + glyph.Left, baseline - glyph.Top, glyph.Width, glyph.Rows);
        TRect visible = placed.Intersect(clip);
        for (int row = visible.Top; row < visible.Bottom; ++row) {
            const std::uint8_t* coverage =
                glyph.Coverage.data() +
                static_cast<std::ptrdiff_t>(row - placed.Top) * glyph.Width * glyph.Channels;
            for (int col = visible.Left; col < visible.Right; ++col) {
                const std::uint8_t* pixel =
                    coverage + static_cast<std::ptrdiff_t>(col - placed.Left) * glyph.Channels;
                if (glyph.Channels == 3) {
                    canvas.BlendSubpixels(col, row, color, pixel[0], pixel[1], pixel[2]);
                } else {
                    canvas.BlendPixel(col, row, color, pixel[0]);
                }
            }
        }
    });
}

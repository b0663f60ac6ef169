#include "toolkit/backend/x11/X11Cursors.h"

#include "toolkit/backend/x11/X11Connection.h"
#include "toolkit/backend/x11/X11CursorTheme.h"
#include "toolkit/backend/x11/X11Density.h"
#include "toolkit/backend/x11/X11Reply.h"
#include "toolkit/backend/x11/X11ReplyData.h"
#include "toolkit/backend/x11/X11ResourceDatabase.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string_view>
#include <xcb/xcb_cursor.h>

namespace {

// Glyphs of the core cursor font; each glyph's mask is the one after it.
constexpr std::uint16_t XcHand2 = 60;
constexpr std::uint16_t XcLeftPtr = 68;

// The size libxcb-cursor takes from Xft.dpi on an ordinary screen: 16 pixels per 72 points at
// 96 dots per inch. A factor multiplies it, so that at factor 2 the theme gives what it gives
// for "Xft.dpi: 192".
constexpr int OrdinaryThemeSize = int(DefaultScreenDensity) * 16 / 72;

// No side of a pixmap or a coordinate of the protocol goes beyond this.
constexpr int MaxSide = 32767;

// A shape's names in the cursor theme and its glyph in the core cursor font.
struct TShapeNames {
    const char* ThemeName;
    const char* CssName;
    std::uint16_t CoreGlyph;
};

TShapeNames NamesOf(TPointerShape shape) {
    if (shape == TPointerShape::Hand) {
        return {"hand2", "pointer", XcHand2};
    }
    return {"left_ptr", "default", XcLeftPtr};
}

xcb_font_t OpenCursorFont(xcb_connection_t* c) {
    // Every X server has the core cursor font.
    constexpr std::string_view FontName = "cursor";
    const xcb_font_t font = xcb_generate_id(c);
    xcb_open_font(c, font, std::uint16_t(FontName.size()), FontName.data());
    return font;
}

// Where a glyph of the cursor font puts its ink: the box from its metrics, with the origin
// inside it. The server makes a glyph cursor of the mask glyph's box, with its hot spot at
// the origin, and draws both glyphs from that origin.
struct TGlyphBox {
    int Width;
    int Height;
    int OriginX;
    int OriginY;
};

TGlyphBox GlyphBoxOf(TX11Connection& connection, xcb_font_t font, std::uint16_t glyph) {
    xcb_connection_t* c = connection.Get();
    TX11Reply<xcb_query_font_reply_t> reply(
        xcb_query_font_reply(c, xcb_query_font(c, font), nullptr));
    if (!reply) {
        connection.Check();
        throw EDisplayError("the X display '" + connection.Name() +
                            "' did not describe its cursor font");
    }
    // Without a list of glyphs, every glyph has the largest metrics.
    const xcb_charinfo_t* info = &reply->max_bounds;
    const int count = xcb_query_font_char_infos_length(reply.get());
    // After the first 32 bytes of the reply: the rest of its fixed part, the font's
    // properties, then the glyphs' metrics.
    const std::uint64_t variableBytes =
        sizeof(xcb_query_font_reply_t) - 32 +
        sizeof(xcb_fontprop_t) * std::uint64_t(reply->properties_len) +
        sizeof(xcb_charinfo_t) * std::uint64_t(count);
    if (!ReplyHolds(reply->length, 1, variableBytes)) {
        throw EDisplayError("the X display '" + connection.Name() +
                            "' described its cursor font in a reply shorter than it says; the "
                            "server is at fault");
    }
    if (count > 0) {
        const int index = int(glyph) - reply->min_char_or_byte2;
        if (reply->min_byte1 != 0 || glyph > reply->max_char_or_byte2 || index < 0 ||
            index >= count) {
            throw EDisplayError("the cursor font of the X display '" + connection.Name() +
                                "' has no glyph " + std::to_string(glyph));
        }
        info = xcb_query_font_char_infos(reply.get()) + index;
    }
    const TGlyphBox box{info->right_side_bearing - info->left_side_bearing,
                        info->ascent + info->descent, -info->left_side_bearing, info->ascent};
    if (box.Width < 1 || box.Height < 1 || box.Width > MaxSide || box.Height > MaxSide ||
        box.OriginX < 0 || box.OriginX >= box.Width || box.OriginY < 0 ||
        box.OriginY >= box.Height) {
        throw EDisplayError("the cursor font of the X display '" + connection.Name() +
                            "' gives glyph " + std::to_string(glyph) +
                            " a box that holds no pointer");
    }
    return box;
}

// One glyph drawn into a new bitmap of the box, then each pixel of it made factor by factor
// pixels of a second bitmap factor times as wide and high: by copies of whole columns, then
// of whole rows, so the server keeps every pixel crisp and no image travels.
xcb_pixmap_t ScaledGlyphBitmap(xcb_connection_t* c, xcb_gcontext_t gc, xcb_drawable_t root,
                               const TGlyphBox& box, std::uint16_t glyph, int factor) {
    const auto pixmap = [&](int width, int height) {
        const xcb_pixmap_t id = xcb_generate_id(c);
        xcb_create_pixmap(c, 1, id, root, std::uint16_t(width), std::uint16_t(height));
        return id;
    };
    const xcb_pixmap_t drawn = pixmap(box.Width, box.Height);
    const xcb_rectangle_t all{0, 0, std::uint16_t(box.Width), std::uint16_t(box.Height)};
    const std::uint32_t clear = 0;
    const std::uint32_t ink = 1;
    xcb_change_gc(c, gc, XCB_GC_FOREGROUND, &clear);
    xcb_poly_fill_rectangle(c, drawn, gc, 1, &all);
    xcb_change_gc(c, gc, XCB_GC_FOREGROUND, &ink);
    // The font's glyph numbers are its one-byte characters.
    const char character = char(glyph);
    xcb_image_text_8(c, 1, drawn, gc, std::int16_t(box.OriginX), std::int16_t(box.OriginY),
                     &character);

    const int width = box.Width * factor;
    const int height = box.Height * factor;
    const xcb_pixmap_t wide = pixmap(width, box.Height);
    for (int x = 0; x < width; ++x) {
        xcb_copy_area(c, drawn, wide, gc, std::int16_t(x / factor), 0, std::int16_t(x), 0, 1,
                      std::uint16_t(box.Height));
    }
    const xcb_pixmap_t scaled = pixmap(width, height);
    for (int y = 0; y < height; ++y) {
        xcb_copy_area(c, wide, scaled, gc, 0, std::int16_t(y / factor), 0, std::int16_t(y),
                      std::uint16_t(width), 1);
    }
    xcb_free_pixmap(c, drawn);
    xcb_free_pixmap(c, wide);
    return scaled;
}

} // namespace

// What the library is given for one factor: the screen it reads, whose root is the window
// holding the resources it reads, and the context it made from them. The context keeps the
// root, and makes its pictures on it, for as long as it lives.
struct TX11Cursors::TLibraryContext {
    xcb_screen_t Screen;
    xcb_cursor_context_t* Context = nullptr;
};

TX11Cursors::TX11Cursors(TX11Connection& connection) : FConnection(connection) {}

TX11Cursors::~TX11Cursors() {
    FreeAll();
}

void TX11Cursors::FreeAll() {
    // The server keeps a cursor that a window still shows until the window lets it go.
    for (const auto& [key, cursor] : FCursors) {
        if (cursor != XCB_CURSOR_NONE) {
            xcb_free_cursor(FConnection.Get(), cursor);
        }
    }
    FCursors.clear();
    for (const auto& [factor, library] : FLibrary) {
        if (library->Context != nullptr) {
            xcb_cursor_context_free(library->Context);
        }
        xcb_destroy_window(FConnection.Get(), library->Screen.root);
    }
    FLibrary.clear();
}

void TX11Cursors::Settle() {
    if (!FProvisional) {
        return;
    }
    std::set<int> factors;
    for (const auto& [key, cursor] : FCursors) {
        factors.insert(key.second);
    }
    FreeAll();
    FProvisional = false;
    for (const int factor : factors) {
        for (const TPointerShape shape : {TPointerShape::Arrow, TPointerShape::Hand}) {
            Cursor(shape, factor);
        }
    }
}

bool TX11Cursors::UseTheme(const std::string& theme, int size,
                           const TX11ResourceDatabase& resources) {
    const std::optional<std::string> densityText = resources.Find("Xft", "Xft", "dpi");
    const std::optional<double> density =
        densityText ? ParseScreenDensity(*densityText) : std::nullopt;
    if (theme == FTheme && size == FSize && density == FResourceDensity) {
        return false;
    }
    FreeAll();
    if (theme != FTheme) {
        // A new theme's faults are news; the same theme at another size or density is not.
        FToldFault.clear();
    }
    FTheme = theme;
    FSize = size;
    FResourceDensity = density;
    return true;
}

xcb_cursor_t TX11Cursors::Cursor(TPointerShape shape, int factor) {
    if (factor < 1) {
        throw EDisplayError("a pointer cannot be drawn at the factor " + std::to_string(factor) +
                            "; it must be 1 or more");
    }
    const auto key = std::make_pair(shape, factor);
    if (const auto found = FCursors.find(key); found != FCursors.end()) {
        return found->second;
    }
    const TShapeNames names = NamesOf(shape);
    xcb_cursor_t cursor = XCB_CURSOR_NONE;
    if (FProvisional) {
        cursor = Glyph(names.CoreGlyph);
    } else if (factor == 1) {
        if (ThemesEnd()) {
            cursor = LoadThemed(names.ThemeName, names.CssName, factor);
        }
        if (cursor == XCB_CURSOR_NONE) {
            cursor = Glyph(names.CoreGlyph);
        }
    } else {
        // The theme "core" asks for the glyphs themselves, which only ScaledGlyph enlarges.
        if (FTheme != "core" && ThemesEnd()) {
            cursor = LoadThemed(names.ThemeName, names.CssName, factor);
        }
        if (cursor == XCB_CURSOR_NONE) {
            cursor = ScaledGlyph(names.CoreGlyph, factor);
        }
    }
    FCursors.emplace(key, cursor);
    return cursor;
}

xcb_cursor_t TX11Cursors::Glyph(std::uint16_t coreGlyph) {
    xcb_connection_t* c = FConnection.Get();
    const xcb_font_t font = OpenCursorFont(c);
    const xcb_cursor_t cursor = xcb_generate_id(c);
    xcb_create_glyph_cursor(c, cursor, font, font, coreGlyph, std::uint16_t(coreGlyph + 1), 0, 0, 0,
                            0xFFFF, 0xFFFF, 0xFFFF);
    xcb_close_font(c, font);
    return cursor;
}

// The library reads the theme's files each time it loads a pointer, so they are walked each
// time before: a theme that inherits itself would end the program there. Each shape is loaded
// once per factor and theme, so this is not on the way of every move.
bool TX11Cursors::ThemesEnd() {
    const std::optional<std::vector<std::string>> folders =
        CursorThemeFolders(std::getenv("XCURSOR_PATH"), std::getenv("HOME"));
    if (!folders) {
        return true;
    }
    std::vector<std::string> themes;
    if (!FTheme.empty()) {
        themes.push_back(FTheme);
    }
    themes.emplace_back("default");
    const std::optional<TCursorThemeFault> fault =
        FindCursorThemeFault(*folders, themes, ReadCursorIndexInherits);
    if (!fault) {
        return true;
    }
    if (std::string message = fault->Message(); message != FToldFault) {
        std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, message.c_str());
        FToldFault = std::move(message);
    }
    return false;
}

// libxcb-cursor has no way to be told a theme or a size: it takes Xcursor.theme and
// Xcursor.size, else for the size Xft.dpi, from the RESOURCE_MANAGER of the screen it is given,
// else the screen's size; only XCURSOR_SIZE in the environment wins over them. So it is given a
// screen whose root is a window of this connection's own, whose RESOURCE_MANAGER holds the
// three lines it reads, and no more: the desktop's own Xft.dpi, for the size at factor 1 where
// none is named; before it, at a larger factor, "Xcursor.size: <factor times the ordinary
// size>"; after it the theme and the size of the desktop's settings, which come later and so
// win. The window also serves the library as the drawable its pictures are made on.
std::string TX11Cursors::LibraryResources(int factor) const {
    std::string text;
    if (factor > 1) {
        text += "Xcursor.size: " + std::to_string(OrdinaryThemeSize * factor) + "\n";
    }
    if (FResourceDensity) {
        // The shortest text that reads back as the same number: the library reads the value as
        // it would read the resource's own text.
        std::array<char, 32> number{};
        const auto written =
            std::to_chars(number.data(), number.data() + number.size(), *FResourceDensity);
        text.append("Xft.dpi: ").append(number.data(), written.ptr).append("\n");
    }
    if (!FTheme.empty()) {
        text += "Xcursor.theme: " + FTheme + "\n";
    }
    if (FSize > 0) {
        text += "Xcursor.size: " + std::to_string(FSize) + "\n";
    }
    return text;
}

// One context per factor, made when a pointer is first loaded at that factor and kept until the
// theme changes: making one reads the resources it is given and asks the server for its
// picture formats. Nothing when the library cannot make one.
xcb_cursor_context_t* TX11Cursors::LibraryContext(int factor) {
    if (const auto found = FLibrary.find(factor); found != FLibrary.end()) {
        return found->second->Context;
    }
    const std::string text = LibraryResources(factor);
    xcb_connection_t* c = FConnection.Get();
    auto library = std::make_unique<TLibraryContext>(TLibraryContext{*FConnection.Screen()});
    const xcb_window_t holder = xcb_generate_id(c);
    xcb_create_window(c, 0, holder, library->Screen.root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, holder, XCB_ATOM_RESOURCE_MANAGER,
                        XCB_ATOM_STRING, 8, std::uint32_t(text.size()), text.data());
    library->Screen.root = holder;
    if (xcb_cursor_context_new(c, &library->Screen, &library->Context) < 0) {
        library->Context = nullptr;
    }
    return FLibrary.emplace(factor, std::move(library)).first->second->Context;
}

// At factor 1 the shape's names are asked for, and where no theme has them the library gives
// the core font's glyph by that name, at its one size. At a larger factor "./<name>" is asked
// for instead: the library opens the same file of the same theme but knows no glyph of that
// name, and gives nothing, so that the glyph is scaled here.
xcb_cursor_t TX11Cursors::LoadThemed(const char* themeName, const char* cssName, int factor) {
    xcb_cursor_context_t* context = LibraryContext(factor);
    if (context == nullptr) {
        return XCB_CURSOR_NONE;
    }
    const std::string prefix = factor > 1 ? "./" : "";
    for (const char* name : {themeName, cssName}) {
        const xcb_cursor_t cursor = xcb_cursor_load_cursor(context, (prefix + name).c_str());
        if (cursor != XCB_CURSOR_NONE) {
            return cursor;
        }
    }
    return XCB_CURSOR_NONE;
}

xcb_cursor_t TX11Cursors::ScaledGlyph(std::uint16_t coreGlyph, int factor) {
    xcb_connection_t* c = FConnection.Get();
    const xcb_font_t font = OpenCursorFont(c);
    const std::uint16_t maskGlyph = std::uint16_t(coreGlyph + 1);
    const TGlyphBox box = GlyphBoxOf(FConnection, font, maskGlyph);
    if (factor > MaxSide / box.Width || factor > MaxSide / box.Height) {
        xcb_close_font(c, font);
        throw EDisplayError("a pointer cannot be drawn at the factor " + std::to_string(factor) +
                            ": it would be wider or higher than " + std::to_string(MaxSide) +
                            " pixels");
    }
    const xcb_drawable_t root = FConnection.Screen()->root;
    // Any bitmap serves to make the context for all of them, which share depth and screen.
    const xcb_pixmap_t sample = xcb_generate_id(c);
    xcb_create_pixmap(c, 1, sample, root, 1, 1);
    const xcb_gcontext_t gc = xcb_generate_id(c);
    // No exposure events from the copies: they are all between bitmaps.
    const std::array<std::uint32_t, 4> values = {0, 0, font, 0};
    xcb_create_gc(c, gc, sample,
                  XCB_GC_FOREGROUND | XCB_GC_BACKGROUND | XCB_GC_FONT | XCB_GC_GRAPHICS_EXPOSURES,
                  values.data());
    xcb_free_pixmap(c, sample);
    const xcb_pixmap_t source = ScaledGlyphBitmap(c, gc, root, box, coreGlyph, factor);
    const xcb_pixmap_t mask = ScaledGlyphBitmap(c, gc, root, box, maskGlyph, factor);
    xcb_free_gc(c, gc);
    xcb_close_font(c, font);
    const xcb_cursor_t cursor = xcb_generate_id(c);
    xcb_create_cursor(c, cursor, source, mask, 0, 0, 0, 0xFFFF, 0xFFFF, 0xFFFF,
                      std::uint16_t(box.OriginX * factor), std::uint16_t(box.OriginY * factor));
    xcb_free_pixmap(c, source);
    xcb_free_pixmap(c, mask);
    return cursor;
}

#include "toolkit/backend/x11/X11Cursors.h"

#include "toolkit/backend/x11/X11Connection.h"

#include <string>
#include <xcb/xcb_cursor.h>

namespace {

// Glyphs of the core cursor font; each glyph's mask is the one after it.
constexpr std::uint16_t XcHand2 = 60;
constexpr std::uint16_t XcLeftPtr = 68;

} // namespace

TX11Cursors::TX11Cursors(TX11Connection& connection) : FConnection(connection) {}

TX11Cursors::~TX11Cursors() {
    for (const xcb_cursor_t cursor : {FArrow, FHand}) {
        if (cursor != XCB_CURSOR_NONE) {
            xcb_free_cursor(FConnection.Get(), cursor);
        }
    }
}

xcb_cursor_t TX11Cursors::Cursor(TPointerShape shape) {
    if (shape == TPointerShape::Hand) {
        if (FHand == XCB_CURSOR_NONE) {
            FHand = Load("hand2", "pointer", XcHand2);
        }
        return FHand;
    }
    if (FArrow == XCB_CURSOR_NONE) {
        FArrow = Load("left_ptr", "default", XcLeftPtr);
    }
    return FArrow;
}

xcb_cursor_t TX11Cursors::Load(const char* themeName, const char* cssName,
                               std::uint16_t coreGlyph) {
    xcb_connection_t* c = FConnection.Get();
    xcb_cursor_t cursor = XCB_CURSOR_NONE;
    xcb_cursor_context_t* context = nullptr;
    if (xcb_cursor_context_new(c, FConnection.Screen(), &context) >= 0) {
        cursor = xcb_cursor_load_cursor(context, themeName);
        if (cursor == XCB_CURSOR_NONE) {
            cursor = xcb_cursor_load_cursor(context, cssName);
        }
        xcb_cursor_context_free(context);
    }
    if (cursor != XCB_CURSOR_NONE) {
        return cursor;
    }
    // Every X server has the core cursor font, so this cannot come back empty.
    const std::string fontName = "cursor";
    const xcb_font_t font = xcb_generate_id(c);
    xcb_open_font(c, font, std::uint16_t(fontName.size()), fontName.c_str());
    cursor = xcb_generate_id(c);
    xcb_create_glyph_cursor(c, cursor, font, font, coreGlyph, std::uint16_t(coreGlyph + 1), 0, 0, 0,
                            0xFFFF, 0xFFFF, 0xFFFF);
    xcb_close_font(c, font);
    return cursor;
}

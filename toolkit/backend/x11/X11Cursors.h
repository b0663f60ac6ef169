#pragma once

// The two pointer shapes the toolkit uses, loaded once per connection and factor: from the
// desktop's cursor theme where there is one, from the server's core cursor font otherwise.
//
// At factor 1 they are what libxcb-cursor gives: the theme's image at the size the desktop
// names (XCURSOR_SIZE, Xcursor.size, else from Xft.dpi, else from the screen), or the core
// font's glyph. A window drawn at a larger factor gets its pointer at that factor too: the
// theme's image at the factor times the size of an ordinary screen (a size the desktop names
// still wins, since desktops name it for the screen it is on), or the core font's glyph with
// each of its pixels made factor by factor pixels.

#include "toolkit/backend/Display.h"

#include <map>
#include <string>
#include <utility>
#include <xcb/xcb.h>

class TX11Connection;

class TX11Cursors {
public:
    explicit TX11Cursors(TX11Connection& connection);
    ~TX11Cursors();
    TX11Cursors(const TX11Cursors&) = delete;
    TX11Cursors& operator=(const TX11Cursors&) = delete;

    // The cursor for a window drawn at factor (1 or more); raises EDisplayError for a factor
    // below 1, or one so large that the glyph's bitmaps would not fit the server's sizes.
    xcb_cursor_t Cursor(TPointerShape shape, int factor = 1);

private:
    xcb_cursor_t Load(const char* themeName, const char* cssName, std::uint16_t coreGlyph);
    xcb_cursor_t LoadThemed(const char* themeName, const char* cssName, int factor);
    xcb_cursor_t ScaledGlyph(std::uint16_t coreGlyph, int factor);

    TX11Connection& FConnection;
    std::map<std::pair<TPointerShape, int>, xcb_cursor_t> FCursors;
};

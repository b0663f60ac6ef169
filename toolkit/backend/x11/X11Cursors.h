#pragma once

// The two pointer shapes the toolkit uses, loaded once per connection and factor: from the
// desktop's cursor theme where there is one, from the server's core cursor font otherwise.
//
// The theme and the size are the desktop's settings (UseTheme: XSETTINGS' or the resources',
// TDesktopSettings::CursorTheme and CursorSize); XCURSOR_THEME and XCURSOR_SIZE in the
// environment still win over both, as in every program that draws with libxcb-cursor. At
// factor 1 the pointers are what libxcb-cursor gives: the theme's image at the size the
// desktop names (else from Xft.dpi, else from the screen), or the core font's glyph. A window
// drawn at a larger factor gets its pointer at that factor too: the theme's image at the factor
// times the size of an ordinary screen (a size the desktop names still wins, since desktops
// name it for the screen it is on), or the core font's glyph with each of its pixels made
// factor by factor pixels.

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

    // The theme by name and the size in pixels that pointers are loaded with from now on;
    // empty and 0 leave them to libxcb-cursor. False when they are those already used; true
    // when they changed, and the pointers loaded before are let go (the windows that show one
    // keep it until they are given another).
    bool UseTheme(const std::string& theme, int size);

    // The cursor for a window drawn at factor (1 or more); raises EDisplayError for a factor
    // below 1, or one so large that the glyph's bitmaps would not fit the server's sizes.
    // Until Settle, the core font's glyph at its one size: it asks the server nothing, while
    // the theme's cursors cost several waits for answers, which would hold up the first frame.
    xcb_cursor_t Cursor(TPointerShape shape, int factor = 1);
    // Whether the cursors are still the stand-ins of the start.
    bool Provisional() const { return FProvisional; }
    // From now on the cursors are the theme's: both shapes are loaded at once at every factor
    // a stand-in was asked for, so that no press waits for the loading later. The stand-ins are
    // let go (the windows that show one keep it until they are given another).
    void Settle();

private:
    xcb_cursor_t LoadThemed(const char* themeName, const char* cssName, int factor);
    std::string LibraryResources(int factor);
    xcb_cursor_t Glyph(std::uint16_t coreGlyph);
    xcb_cursor_t ScaledGlyph(std::uint16_t coreGlyph, int factor);
    void FreeAll();

    TX11Connection& FConnection;
    std::string FTheme;
    int FSize = 0;
    bool FProvisional = true;
    std::map<std::pair<TPointerShape, int>, xcb_cursor_t> FCursors;
};

#pragma once

// The two pointer shapes the toolkit uses, loaded once per connection and factor: from the
// desktop's cursor theme where there is one, from the server's core cursor font otherwise.
//
// The theme and the size are the desktop's settings (UseTheme: XSETTINGS' or the resources',
// TDesktopSettings::CursorTheme and CursorSize, with XCURSOR_THEME above both, which
// libxcb-cursor itself does not read); XCURSOR_SIZE in the environment still wins over the
// size, as in every program that draws with libxcb-cursor. At factor 1 the pointers are what
// libxcb-cursor gives: the theme's image at the size the desktop names (else from Xft.dpi, else
// from the screen), or the core font's glyph. A window drawn at a larger factor gets its pointer at
// that factor too: the theme's image at the factor times the size of an ordinary screen (a size the
// desktop names still wins, since desktops name it for the screen it is on), or the core font's
// glyph with each of its pixels made factor by factor pixels.
//
// A theme whose inherited themes come round to itself, or go on beyond any real theme's depth,
// is not handed to libxcb-cursor, which would recurse until the stack ends
// (X11CursorTheme.h): the pointers are the core font's then, and standard error says once which
// theme and which file are at fault.

#include "toolkit/backend/Display.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <xcb/xcb.h>

class TX11Connection;
class TX11ResourceDatabase;
struct xcb_cursor_context_t;

class TX11Cursors {
public:
    explicit TX11Cursors(TX11Connection& connection);
    ~TX11Cursors();
    TX11Cursors(const TX11Cursors&) = delete;
    TX11Cursors& operator=(const TX11Cursors&) = delete;

    // The theme by name and the size in pixels that pointers are loaded with from now on;
    // empty and 0 leave them to libxcb-cursor. The resources give the density the library
    // takes its size from at factor 1 where none is named (Xft.dpi, when it is a density);
    // they are looked up, never read again from the server. False when all three are those
    // already used; true when one changed, and the pointers loaded before are let go (the
    // windows that show one keep it until they are given another).
    bool UseTheme(const std::string& theme, int size, const TX11ResourceDatabase& resources);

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
    struct TLibraryContext;

    // False, after saying so once, when the themes libxcb-cursor would go through loop.
    bool ThemesEnd();
    xcb_cursor_t LoadThemed(const char* themeName, const char* cssName, int factor);
    xcb_cursor_context_t* LibraryContext(int factor);
    std::string LibraryResources(int factor) const;
    xcb_cursor_t Glyph(std::uint16_t coreGlyph);
    xcb_cursor_t ScaledGlyph(std::uint16_t coreGlyph, int factor);
    void FreeAll();

    TX11Connection& FConnection;
    std::string FTheme;
    int FSize = 0;
    std::optional<double> FResourceDensity;
    // The fault with the themes last told on standard error, kept while the theme's name stays.
    std::string FToldFault;
    bool FProvisional = true;
    std::map<std::pair<TPointerShape, int>, xcb_cursor_t> FCursors;
    std::map<int, std::unique_ptr<TLibraryContext>> FLibrary;
};

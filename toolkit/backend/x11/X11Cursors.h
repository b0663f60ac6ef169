#pragma once

// The two pointer shapes the toolkit uses, loaded once per connection: from the desktop's
// cursor theme where there is one, from the server's core cursor font otherwise.

#include "toolkit/backend/Display.h"

#include <xcb/xcb.h>

class TX11Connection;

class TX11Cursors {
public:
    explicit TX11Cursors(TX11Connection& connection);
    ~TX11Cursors();
    TX11Cursors(const TX11Cursors&) = delete;
    TX11Cursors& operator=(const TX11Cursors&) = delete;

    xcb_cursor_t Cursor(TPointerShape shape);

private:
    xcb_cursor_t Load(const char* themeName, const char* cssName, std::uint16_t coreGlyph);

    TX11Connection& FConnection;
    xcb_cursor_t FArrow = XCB_CURSOR_NONE;
    xcb_cursor_t FHand = XCB_CURSOR_NONE;
};

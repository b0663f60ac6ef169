#pragma once

// The two pointer shapes the toolkit uses, from the cursor theme (XCURSOR_THEME and
// XCURSOR_SIZE, else the theme libwayland-cursor finds by default, at 24 pixels), shown on a
// surface of their own that the pointer carries. A theme without the shape asked for shows the
// other; one with neither leaves the compositor's pointer as it is.

#include "toolkit/backend/Display.h"

#include <cstdint>

struct wl_compositor;
struct wl_cursor;
struct wl_cursor_theme;
struct wl_pointer;
struct wl_shm;
struct wl_surface;

class TWaylandCursors {
public:
    TWaylandCursors(wl_compositor* compositor, wl_shm* shm);
    ~TWaylandCursors();
    TWaylandCursors(const TWaylandCursors&) = delete;
    TWaylandCursors& operator=(const TWaylandCursors&) = delete;

    // Gives pointer (which entered a window with serial) that shape.
    void Show(wl_pointer* pointer, std::uint32_t serial, TPointerShape shape);

private:
    wl_cursor* Find(TPointerShape shape) const;

    wl_cursor_theme* FTheme = nullptr;
    wl_surface* FSurface = nullptr;
};

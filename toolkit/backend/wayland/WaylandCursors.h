#pragma once

// The two pointer shapes the toolkit uses, from the cursor theme (XCURSOR_THEME and
// XCURSOR_SIZE, else the theme libwayland-cursor finds by default, at 24 pixels), each on a
// surface of its own, given its image once, that the pointer carries: a change of shape is then
// only the pointer's request for the other surface, with that one's hot spot. A theme without
// the shape asked for shows the other; one with neither leaves the compositor's pointer as it is.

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
    struct TShape {
        wl_surface* Surface = nullptr;
        int HotX = 0;
        int HotY = 0;
    };
    wl_cursor* Find(TPointerShape shape) const;
    TShape Load(wl_compositor* compositor, TPointerShape shape) const;

    wl_cursor_theme* FTheme = nullptr;
    TShape FArrow;
    TShape FHand;
};

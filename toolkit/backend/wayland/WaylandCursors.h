#pragma once

// The two pointer shapes the toolkit uses, from the cursor theme (XCURSOR_THEME and
// XCURSOR_SIZE, else the theme libwayland-cursor finds by default, at 24 pixels), for each
// scale a window is drawn at: the theme's images at the size times the scale, on surfaces of
// that buffer scale, so that the pointer is as sharp as the window under it. Each shape has a
// surface of its own, given its image once, that the pointer carries: a change of shape is then
// only the pointer's request for the other surface, with that one's hot spot. A theme without
// the shape asked for shows the other; one with neither leaves the compositor's pointer as it is.
// The shapes of a scale are loaded the first time a window of that scale asks for them, or
// when the display prepares them: loading a theme reads every pointer in it, which takes
// longer than drawing the first frame, so none is loaded before that frame.

#include "toolkit/backend/Display.h"

#include <cstdint>
#include <vector>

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

    // Loads the shapes for windows drawn at scale, unless they are loaded.
    void Prepare(int scale);
    // Gives pointer (which entered a window with serial) that shape, for a window drawn at
    // scale.
    void Show(wl_pointer* pointer, std::uint32_t serial, TPointerShape shape, int scale);

private:
    struct TShape {
        wl_surface* Surface = nullptr;
        // In the surface's own units, as the pointer's request takes it.
        int HotX = 0;
        int HotY = 0;
    };
    struct TScaled {
        int Scale = 1;
        wl_cursor_theme* Theme = nullptr;
        TShape Arrow;
        TShape Hand;
    };
    const TScaled& AtScale(int scale);
    TShape Load(const TScaled& set, TPointerShape shape) const;

    wl_compositor* FCompositor;
    wl_shm* FShm;
    int FSize;
    std::vector<TScaled> FScaled;
};

/*
 * Turns the cursor theme into ready surfaces and hands them to the pointer on request. Prepare and
 * Show both go through AtScale, which looks the scale up in FScaled and, when it is absent, loads
 * the theme and has Load build the arrow and the hand. Entries stay until the destructor, so a
 * scale is loaded once even if its theme or shapes turned out to be missing.
 */
#include "toolkit/backend/wayland/WaylandCursors.h"

#include <cstdlib>
#include <span>
#include <string>
#include <wayland-client.h>
#include <wayland-cursor.h>

namespace {

// The size of a pointer on an ordinary screen, where XCURSOR_SIZE names none.
constexpr int OrdinarySize = 24;

// The whole string must be a number from 1 to 512: "32" gives 32, while "32px" stops strtol at the
// p and "600" is out of range, so both give 24.
int ThemeSize() {
    const char* size = std::getenv("XCURSOR_SIZE");
    if (size != nullptr) {
        char* end = nullptr;
        const long value = std::strtol(size, &end, 10);
        if (end != size && *end == '\0' && value > 0 && value <= 512) {
            return int(value);
        }
    }
    return OrdinarySize;
}

// Themes name the same shape in the freedesktop way or in X's; the arrow is the fallback.
wl_cursor* Find(wl_cursor_theme* theme, TPointerShape shape) {
    if (theme == nullptr) {
        return nullptr;
    }
    const char* const hand[] = {"pointer", "hand2", "hand1", "left_ptr", "default"};
    const char* const arrow[] = {"default", "left_ptr"};
    const std::span<const char* const> names =
        shape == TPointerShape::Hand ? std::span<const char* const>(hand) : arrow;
    for (const char* name : names) {
        if (wl_cursor* cursor = wl_cursor_theme_get_cursor(theme, name)) {
            return cursor;
        }
    }
    return nullptr;
}

} // namespace

TWaylandCursors::TWaylandCursors(wl_compositor* compositor, wl_shm* shm)
    : FCompositor(compositor), FShm(shm), FSize(ThemeSize()) {}

void TWaylandCursors::Prepare(int scale) {
    AtScale(scale);
}

TWaylandCursors::~TWaylandCursors() {
    // Surfaces go before the theme, which owns the buffers attached to them.
    for (const TScaled& set : FScaled) {
        for (const TShape& shape : {set.Arrow, set.Hand}) {
            if (shape.Surface != nullptr) {
                wl_surface_destroy(shape.Surface);
            }
        }
        if (set.Theme != nullptr) {
            wl_cursor_theme_destroy(set.Theme);
        }
    }
}

const TWaylandCursors::TScaled& TWaylandCursors::AtScale(int scale) {
    for (const TScaled& set : FScaled) {
        if (set.Scale == scale) {
            return set;
        }
    }
    TScaled set;
    set.Scale = scale;
    // An unset XCURSOR_THEME passes null, which asks for the default theme. With FSize 24 and
    // scale 2 the images asked for are 48 pixels.
    set.Theme = wl_cursor_theme_load(std::getenv("XCURSOR_THEME"), FSize * scale, FShm);
    set.Arrow = Load(set, TPointerShape::Arrow);
    set.Hand = Load(set, TPointerShape::Hand);
    FScaled.push_back(set);
    // The reference holds until the next push_back, which may move the entries.
    return FScaled.back();
}

TWaylandCursors::TShape TWaylandCursors::Load(const TScaled& set, TPointerShape shape) const {
    wl_cursor* cursor = Find(set.Theme, shape);
    if (cursor == nullptr || cursor->image_count == 0) {
        return {};
    }
    // An animated cursor has several images; the first is shown still.
    wl_cursor_image* image = cursor->images[0];
    wl_buffer* buffer = wl_cursor_image_get_buffer(image);
    // A surface's size in its own units is a whole number; an image that does not divide by
    // the scale is shown at 1.
    const int scale =
        image->width % unsigned(set.Scale) == 0 && image->height % unsigned(set.Scale) == 0
            ? set.Scale
            : 1;
    if (buffer == nullptr) {
        return {};
    }
    // At scale 2 a 48 by 48 image with its hot spot at 10, 8 makes a 24 by 24 surface with the hot
    // spot at 5, 4.
    TShape loaded{wl_compositor_create_surface(FCompositor), int(image->hotspot_x) / scale,
                  int(image->hotspot_y) / scale};
    wl_surface_set_buffer_scale(loaded.Surface, scale);
    wl_surface_attach(loaded.Surface, buffer, 0, 0);
    wl_surface_damage_buffer(loaded.Surface, 0, 0, int(image->width), int(image->height));
    wl_surface_commit(loaded.Surface);
    return loaded;
}

void TWaylandCursors::Show(wl_pointer* pointer, std::uint32_t serial, TPointerShape shape,
                           int scale) {
    const TScaled& set = AtScale(scale);
    const TShape& shown = shape == TPointerShape::Hand ? set.Hand : set.Arrow;
    if (shown.Surface != nullptr) {
        wl_pointer_set_cursor(pointer, serial, shown.Surface, shown.HotX, shown.HotY);
    }
}

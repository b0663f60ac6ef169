#include "toolkit/backend/wayland/WaylandCursors.h"

#include <cstdlib>
#include <span>
#include <string>
#include <wayland-client.h>
#include <wayland-cursor.h>

namespace {

// The size of a pointer on an ordinary screen, where XCURSOR_SIZE names none.
constexpr int OrdinarySize = 24;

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

} // namespace

TWaylandCursors::TWaylandCursors(wl_compositor* compositor, wl_shm* shm)
    : FTheme(wl_cursor_theme_load(std::getenv("XCURSOR_THEME"), ThemeSize(), shm)),
      FArrow(Load(compositor, TPointerShape::Arrow)), FHand(Load(compositor, TPointerShape::Hand)) {
}

TWaylandCursors::~TWaylandCursors() {
    for (const TShape& shape : {FArrow, FHand}) {
        if (shape.Surface != nullptr) {
            wl_surface_destroy(shape.Surface);
        }
    }
    if (FTheme != nullptr) {
        wl_cursor_theme_destroy(FTheme);
    }
}

wl_cursor* TWaylandCursors::Find(TPointerShape shape) const {
    if (FTheme == nullptr) {
        return nullptr;
    }
    // Themes name the same shape in the freedesktop way or in X's; the arrow is the fallback.
    const char* const hand[] = {"pointer", "hand2", "hand1", "left_ptr", "default"};
    const char* const arrow[] = {"default", "left_ptr"};
    const std::span<const char* const> names =
        shape == TPointerShape::Hand ? std::span<const char* const>(hand) : arrow;
    for (const char* name : names) {
        if (wl_cursor* cursor = wl_cursor_theme_get_cursor(FTheme, name)) {
            return cursor;
        }
    }
    return nullptr;
}

TWaylandCursors::TShape TWaylandCursors::Load(wl_compositor* compositor,
                                              TPointerShape shape) const {
    wl_cursor* cursor = Find(shape);
    if (cursor == nullptr || cursor->image_count == 0) {
        return {};
    }
    wl_cursor_image* image = cursor->images[0];
    wl_buffer* buffer = wl_cursor_image_get_buffer(image);
    if (buffer == nullptr) {
        return {};
    }
    TShape loaded{wl_compositor_create_surface(compositor), int(image->hotspot_x),
                  int(image->hotspot_y)};
    wl_surface_attach(loaded.Surface, buffer, 0, 0);
    wl_surface_damage_buffer(loaded.Surface, 0, 0, int(image->width), int(image->height));
    wl_surface_commit(loaded.Surface);
    return loaded;
}

void TWaylandCursors::Show(wl_pointer* pointer, std::uint32_t serial, TPointerShape shape) {
    const TShape& shown = shape == TPointerShape::Hand ? FHand : FArrow;
    if (shown.Surface != nullptr) {
        wl_pointer_set_cursor(pointer, serial, shown.Surface, shown.HotX, shown.HotY);
    }
}

// The floor for the start-up figures: the least a program can do to show a window of the drill's
// size on X. It opens the connection, makes a 534 by 409 window with a white background, maps it,
// fills it white on every exposure and then waits until the connection closes. Whatever the drill
// takes beyond this is what its toolkit costs.

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace {

constexpr std::uint16_t FloorWidth = 534;
constexpr std::uint16_t FloorHeight = 409;

struct TFreeDeleter {
    void operator()(void* p) const { std::free(p); }
};

} // namespace

int main() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        std::fprintf(stderr, "drill_floor_window: cannot open the display named by DISPLAY\n");
        return 1;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;

    xcb_window_t window = xcb_generate_id(connection);
    const std::uint32_t values[] = {screen->white_pixel, XCB_EVENT_MASK_EXPOSURE};
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, FloorWidth,
                      FloorHeight, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    xcb_gcontext_t white = xcb_generate_id(connection);
    const std::uint32_t foreground[] = {screen->white_pixel};
    xcb_create_gc(connection, white, window, XCB_GC_FOREGROUND, foreground);
    xcb_map_window(connection, window);
    xcb_flush(connection);

    const xcb_rectangle_t all = {0, 0, FloorWidth, FloorHeight};
    while (
        std::unique_ptr<xcb_generic_event_t, TFreeDeleter> event{xcb_wait_for_event(connection)}) {
        if ((event->response_type & 0x7F) == XCB_EXPOSE) {
            xcb_poly_fill_rectangle(connection, window, white, 1, &all);
            xcb_flush(connection);
        }
    }
    xcb_disconnect(connection);
    return 0;
}

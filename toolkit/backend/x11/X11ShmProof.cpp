#include "toolkit/backend/x11/X11ShmProof.h"

#include "toolkit/backend/x11/X11Reply.h"

#include <algorithm>
#include <cstring>
#include <random>

namespace {

// The token travels as one row of a bitmap: a pixmap of depth 1 keeps every bit it is given,
// whatever the visuals, and a row of 256 bits needs no padding at any scanline pad the
// protocol allows, so the row read back is byte for byte the row written.
constexpr std::uint16_t TokenBits = ShmProofBytes * 8U;
constexpr std::uint8_t BitmapDepth = 1;

} // namespace

bool ServerSeesOurSegment(xcb_connection_t* connection, xcb_window_t root, xcb_shm_seg_t segment,
                          std::span<std::uint8_t> memory) {
    if (memory.size() < ShmProofBytes) {
        return false;
    }
    const std::span<std::uint8_t> token = memory.first(ShmProofBytes);
    std::random_device random;
    std::uniform_int_distribution<unsigned> byte(0, 255);
    std::generate(token.begin(), token.end(), [&] { return std::uint8_t(byte(random)); });

    const xcb_pixmap_t pixmap = xcb_generate_id(connection);
    xcb_create_pixmap(connection, BitmapDepth, pixmap, root, TokenBits, 1);
    const xcb_gcontext_t gc = xcb_generate_id(connection);
    xcb_create_gc(connection, gc, pixmap, 0, nullptr);
    const xcb_void_cookie_t put =
        xcb_shm_put_image_checked(connection, pixmap, gc, TokenBits, 1, 0, 0, TokenBits, 1, 0, 0,
                                  BitmapDepth, XCB_IMAGE_FORMAT_Z_PIXMAP, 0, segment, 0);
    const xcb_get_image_cookie_t get =
        xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, 0, 0, TokenBits, 1, ~0U);
    xcb_free_gc(connection, gc);
    xcb_free_pixmap(connection, pixmap);

    const TX11Reply<xcb_generic_error_t> putError(xcb_request_check(connection, put));
    xcb_generic_error_t* rawGetError = nullptr;
    const TX11Reply<xcb_get_image_reply_t> image(
        xcb_get_image_reply(connection, get, &rawGetError));
    const TX11Reply<xcb_generic_error_t> getError(rawGetError);
    bool same = false;
    if (!putError && image && xcb_get_image_data_length(image.get()) >= int(ShmProofBytes)) {
        same = std::memcmp(xcb_get_image_data(image.get()), token.data(), token.size()) == 0;
    }
    std::fill(token.begin(), token.end(), std::uint8_t(0));
    return same;
}

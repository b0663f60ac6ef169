// The same-frame floor: the drill's first view drawn by a program written by hand on the same
// libraries and no toolkit, for the start-up figures of scripts/run-benchmarks.sh. It draws the
// view of FloorScene.h (the drill's face found with fontconfig, the same texts at the same heights
// with FreeType, the cells, the legend, the group box, the two buttons and the owl through
// giflib) into one image in the server's own pixel layout, and presents it with one put per
// exposure: from shared memory (MIT-SHM) on a server of this machine, otherwise inside PutImage
// requests of whole rows under the server's request limit, as over a network. A press on an open
// cell fills it green for an even number and pink for an odd one, as the drill does, and a press on
// "повторить" draws fifteen new numbers into open cells, so that a press's fill and a new task have
// floors too. Otherwise it waits, costing nothing, until it is closed or killed.
//
// The window is the essentials any real window has: its caption, class, size hints and the
// close protocol.

#include "bench/floor/FloorScene.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <vector>
#include <xcb/bigreq.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>
#include <xcb/xcb_icccm.h>

namespace {

struct TFreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <class T>
using TReply = std::unique_ptr<T, TFreeDeleter>;

struct TDisconnect {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};

constexpr int FrameWidth = TFloorScene::Width;
constexpr int FrameHeight = TFloorScene::Height;
// Where the drill's window places itself when it is created.
constexpr int WindowLeft = 120;
constexpr int WindowTop = 40;
constexpr const char* Caption = TFloorScene::Caption;
constexpr const char ClassName[] = "drill_same_frame_floor\0drill_same_frame_floor";

[[noreturn]] void Fail(const std::string& message) {
    throw std::runtime_error(message);
}

// The frame is written straight into the server's memory layout, so only a 24-bit TrueColor
// screen with 32-bit pixels, least significant byte first, will do; Xvfb and every current
// desktop give exactly that.
void CheckPixelLayout(const xcb_setup_t* setup, const xcb_screen_t* screen) {
    bool visualFits = false;
    for (auto depths = xcb_screen_allowed_depths_iterator(screen); depths.rem != 0;
         xcb_depth_next(&depths)) {
        for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem != 0;
             xcb_visualtype_next(&visuals)) {
            const xcb_visualtype_t* v = visuals.data;
            visualFits =
                visualFits ||
                (v->visual_id == screen->root_visual && v->_class == XCB_VISUAL_CLASS_TRUE_COLOR &&
                 v->red_mask == 0xFF0000U && v->green_mask == 0xFF00U && v->blue_mask == 0xFFU);
        }
    }
    bool pixelsFit = false;
    for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem != 0;
         xcb_format_next(&formats)) {
        pixelsFit = pixelsFit || (formats.data->depth == 24 && formats.data->bits_per_pixel == 32);
    }
    if (screen->root_depth != 24 || !visualFits || !pixelsFit ||
        setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) {
        Fail("the screen is not 24-bit TrueColor with 32-bit pixels, least significant byte "
             "first; run the floor on Xvfb -screen 0 WxHx24");
    }
}

class TSameFrameFloor {
public:
    TSameFrameFloor();
    ~TSameFrameFloor();
    TSameFrameFloor(const TSameFrameFloor&) = delete;
    TSameFrameFloor& operator=(const TSameFrameFloor&) = delete;

    void Run();

private:
    xcb_atom_t AtomReply(xcb_intern_atom_cookie_t cookie, const char* name);
    void CreateWindow();
    // Draws the frame into shared memory the server reads, or where it cannot reach it into
    // memory of our own.
    void PrepareImage();
    bool SharedMemoryUsable();
    void AttachSharedImage();
    void Put(const TFloorBox& box);
    void PutInRequests(const TFloorBox& box);
    void WaitForPuts();
    void Press(int x, int y);

    std::unique_ptr<xcb_connection_t, TDisconnect> FConnectionOwner;
    xcb_connection_t* FConnection = nullptr;
    xcb_screen_t* FScreen = nullptr;
    xcb_window_t FWindow = XCB_NONE;
    xcb_gcontext_t FGc = XCB_NONE;
    xcb_atom_t FDeleteWindow = XCB_NONE;
    xcb_shm_seg_t FSegment = XCB_NONE;
    void* FShared = nullptr;
    std::vector<std::uint32_t> FOwnPixels;
    TFloorFrame FFrame;
    // Set after a put: the server may still read the image, so it is not drawn into until a
    // round trip has shown that it is done.
    bool FPutPending = false;
    TFloorScene FScene;
};

TSameFrameFloor::TSameFrameFloor()
    : FConnectionOwner(xcb_connect(nullptr, nullptr)), FConnection(FConnectionOwner.get()) {
    if (xcb_connection_has_error(FConnection) != 0) {
        Fail("cannot open the display named by DISPLAY");
    }
    xcb_prefetch_extension_data(FConnection, &xcb_shm_id);
    xcb_prefetch_extension_data(FConnection, &xcb_big_requests_id);
    FScreen = xcb_setup_roots_iterator(xcb_get_setup(FConnection)).data;
    CheckPixelLayout(xcb_get_setup(FConnection), FScreen);
}

TSameFrameFloor::~TSameFrameFloor() {
    if (FShared != nullptr) {
        shmdt(FShared);
    }
}

xcb_atom_t TSameFrameFloor::AtomReply(xcb_intern_atom_cookie_t cookie, const char* name) {
    TReply<xcb_intern_atom_reply_t> reply{xcb_intern_atom_reply(FConnection, cookie, nullptr)};
    if (!reply) {
        Fail(std::string("the X server did not give the atom ") + name);
    }
    return reply->atom;
}

void TSameFrameFloor::CreateWindow() {
    auto intern = [this](const char* name) {
        return xcb_intern_atom(FConnection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    };
    const auto protocolsCookie = intern("WM_PROTOCOLS");
    const auto deleteCookie = intern("WM_DELETE_WINDOW");
    const auto utf8Cookie = intern("UTF8_STRING");
    const auto netNameCookie = intern("_NET_WM_NAME");

    FWindow = xcb_generate_id(FConnection);
    // No background: the server leaves the window alone until the frame is put.
    const std::uint32_t values[] = {XCB_BACK_PIXMAP_NONE,
                                    XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_BUTTON_PRESS};
    xcb_create_window(FConnection, XCB_COPY_FROM_PARENT, FWindow, FScreen->root, WindowLeft,
                      WindowTop, FrameWidth, FrameHeight, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      FScreen->root_visual, XCB_CW_BACK_PIXMAP | XCB_CW_EVENT_MASK, values);
    FGc = xcb_generate_id(FConnection);
    const std::uint32_t noExposures[] = {0};
    xcb_create_gc(FConnection, FGc, FWindow, XCB_GC_GRAPHICS_EXPOSURES, noExposures);

    const xcb_atom_t protocols = AtomReply(protocolsCookie, "WM_PROTOCOLS");
    FDeleteWindow = AtomReply(deleteCookie, "WM_DELETE_WINDOW");
    const xcb_atom_t utf8 = AtomReply(utf8Cookie, "UTF8_STRING");
    const xcb_atom_t netName = AtomReply(netNameCookie, "_NET_WM_NAME");
    const auto captionLength = static_cast<std::uint32_t>(std::strlen(Caption));
    // The caption is Cyrillic, so WM_NAME goes as UTF-8 as well, which no Latin-1 STRING holds.
    xcb_icccm_set_wm_name(FConnection, FWindow, utf8, 8, captionLength, Caption);
    xcb_change_property(FConnection, XCB_PROP_MODE_REPLACE, FWindow, netName, utf8, 8,
                        captionLength, Caption);
    xcb_icccm_set_wm_class(FConnection, FWindow, sizeof ClassName, ClassName);
    xcb_icccm_set_wm_protocols(FConnection, FWindow, protocols, 1, &FDeleteWindow);
    xcb_size_hints_t hints{};
    xcb_icccm_size_hints_set_position(&hints, 1, WindowLeft, WindowTop);
    xcb_icccm_size_hints_set_size(&hints, 1, FrameWidth, FrameHeight);
    xcb_icccm_size_hints_set_min_size(&hints, FrameWidth, FrameHeight);
    xcb_icccm_size_hints_set_max_size(&hints, FrameWidth, FrameHeight);
    xcb_icccm_size_hints_set_win_gravity(&hints, XCB_GRAVITY_NORTH_WEST);
    xcb_icccm_set_wm_normal_hints(FConnection, FWindow, &hints);
    xcb_map_window(FConnection, FWindow);
    xcb_flush(FConnection);
}

// A segment id names memory of this machine only: the server must have MIT-SHM and be reached
// through the local socket, as the drill decides too.
bool TSameFrameFloor::SharedMemoryUsable() {
    const xcb_query_extension_reply_t* shm = xcb_get_extension_data(FConnection, &xcb_shm_id);
    if (shm == nullptr || shm->present == 0) {
        return false;
    }
    char* host = nullptr;
    int display = 0;
    int screen = 0;
    if (xcb_parse_display(nullptr, &host, &display, &screen) == 0) {
        return false;
    }
    const std::string hostName = host != nullptr ? host : "";
    std::free(host);
    return hostName.empty() || hostName == "unix";
}

void TSameFrameFloor::PrepareImage() {
    if (SharedMemoryUsable()) {
        AttachSharedImage();
        return;
    }
    xcb_prefetch_maximum_request_length(FConnection);
    FOwnPixels.assign(std::size_t{FrameWidth} * FrameHeight, 0);
    FFrame = {FOwnPixels.data(), FrameWidth, FrameHeight};
    FScene.DrawFrame(FFrame);
}

void TSameFrameFloor::AttachSharedImage() {
    const std::size_t bytes = std::size_t{FrameWidth} * FrameHeight * 4U;
    const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id < 0) {
        Fail("no shared memory segment of " + std::to_string(bytes) + " bytes to be had");
    }
    FShared = shmat(id, nullptr, 0);
    if (FShared == reinterpret_cast<void*>(-1)) {
        FShared = nullptr;
        shmctl(id, IPC_RMID, nullptr);
        Fail("the shared memory segment cannot be attached");
    }
    FSegment = xcb_generate_id(FConnection);
    const xcb_void_cookie_t attach =
        xcb_shm_attach_checked(FConnection, FSegment, static_cast<std::uint32_t>(id), 1);
    FFrame = {static_cast<std::uint32_t*>(FShared), FrameWidth, FrameHeight};
    // The server attaches while the frame is drawn; the answer is needed only before the put.
    FScene.DrawFrame(FFrame);
    TReply<xcb_generic_error_t> error{xcb_request_check(FConnection, attach)};
    // Marked for removal once both sides are attached, it goes away with the process.
    shmctl(id, IPC_RMID, nullptr);
    if (error) {
        Fail("the X server cannot reach this program's shared memory (error " +
             std::to_string(error->error_code) + ")");
    }
}

void TSameFrameFloor::Put(const TFloorBox& box) {
    if (FSegment == XCB_NONE) {
        PutInRequests(box);
        return;
    }
    xcb_shm_put_image(FConnection, FWindow, FGc, FrameWidth, FrameHeight,
                      static_cast<std::uint16_t>(box.Left), static_cast<std::uint16_t>(box.Top),
                      static_cast<std::uint16_t>(box.Width), static_cast<std::uint16_t>(box.Height),
                      static_cast<std::int16_t>(box.Left), static_cast<std::int16_t>(box.Top), 24,
                      XCB_IMAGE_FORMAT_Z_PIXMAP, 0, FSegment, 0);
    xcb_flush(FConnection);
    FPutPending = true;
}

// Strips of whole rows of the box, each request as large as the server takes; the request
// carries its pixels, so the image is free again as soon as it is sent.
void TSameFrameFloor::PutInRequests(const TFloorBox& box) {
    constexpr std::size_t PutImageHeaderBytes = 24;
    const std::size_t limit = std::size_t{xcb_get_maximum_request_length(FConnection)} * 4U;
    const std::size_t rowBytes = std::size_t(box.Width) * 4U;
    const int rowsPerStrip = static_cast<int>(std::max<std::size_t>(
        1, (limit - PutImageHeaderBytes) / std::max<std::size_t>(rowBytes, 1)));
    std::vector<std::uint32_t> strip;
    for (int top = box.Top; top < box.Top + box.Height; top += rowsPerStrip) {
        const int rows = std::min(rowsPerStrip, box.Top + box.Height - top);
        strip.clear();
        for (int y = top; y < top + rows; ++y) {
            const std::uint32_t* row = FFrame.Pixels + y * FrameWidth + box.Left;
            strip.insert(strip.end(), row, row + box.Width);
        }
        xcb_put_image(FConnection, XCB_IMAGE_FORMAT_Z_PIXMAP, FWindow, FGc,
                      static_cast<std::uint16_t>(box.Width), static_cast<std::uint16_t>(rows),
                      static_cast<std::int16_t>(box.Left), static_cast<std::int16_t>(top), 0, 24,
                      static_cast<std::uint32_t>(strip.size() * 4U),
                      reinterpret_cast<const std::uint8_t*>(strip.data()));
    }
    xcb_flush(FConnection);
}

void TSameFrameFloor::WaitForPuts() {
    if (FPutPending) {
        TReply<xcb_get_input_focus_reply_t> sync{
            xcb_get_input_focus_reply(FConnection, xcb_get_input_focus(FConnection), nullptr)};
        FPutPending = false;
    }
}

void TSameFrameFloor::Press(int x, int y) {
    const TFloorScene::THit hit = FScene.HitAt(x, y);
    if (hit.Kind == TFloorScene::THit::Nothing) {
        return;
    }
    WaitForPuts();
    for (const TFloorBox& box : FScene.Answer(FFrame, hit)) {
        Put(box);
    }
}

void TSameFrameFloor::Run() {
    CreateWindow();
    PrepareImage();
    while (TReply<xcb_generic_event_t> event{xcb_wait_for_event(FConnection)}) {
        switch (event->response_type & 0x7F) {
        case XCB_EXPOSE: {
            const auto* expose = reinterpret_cast<const xcb_expose_event_t*>(event.get());
            Put({expose->x, expose->y, expose->width, expose->height});
            break;
        }
        case XCB_BUTTON_PRESS: {
            const auto* press = reinterpret_cast<const xcb_button_press_event_t*>(event.get());
            if (press->detail == XCB_BUTTON_INDEX_1) {
                Press(press->event_x, press->event_y);
            }
            break;
        }
        case XCB_CLIENT_MESSAGE: {
            const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event.get());
            if (message->format == 32 && message->data.data32[0] == FDeleteWindow) {
                return;
            }
            break;
        }
        default:
            break;
        }
    }
}

} // namespace

int main() {
    try {
        TSameFrameFloor floor;
        floor.Run();
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "drill_same_frame_floor: %s\n", error.what());
        return 1;
    }
}

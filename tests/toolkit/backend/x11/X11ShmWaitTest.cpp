// A window's image on a real server (run under scripts/with-xvfb.sh, with or without MIT-SHM).
// Another client holds the server (a grab), so that it cannot handle the put of a new frame: with
// the image in shared memory the toolkit must not paint into it again until the server has read
// it, and the input that arrives meanwhile must reach the toolkit afterwards. Without shared
// memory the pixels travel inside the request and painting may go on at once.

#include "toolkit/backend/x11/X11Display.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <xcb/shm.h>
#include <xcb/xcb.h>

namespace {

constexpr std::uint32_t FirstColour = 0xFF204060U;
constexpr std::uint32_t SecondColour = 0xFFC0A080U;

template <typename T>
std::unique_ptr<T, decltype(&std::free)> Owned(T* reply) {
    return {reply, &std::free};
}

// The other client: it grabs the server, sends the window a press and reads its pixels.
class TOtherClient {
public:
    TOtherClient() : FConnection(xcb_connect(nullptr, nullptr)) {}
    ~TOtherClient() { xcb_disconnect(FConnection); }
    TOtherClient(const TOtherClient&) = delete;
    TOtherClient& operator=(const TOtherClient&) = delete;

    bool ServerHasShm() {
        const xcb_query_extension_reply_t* shm = xcb_get_extension_data(FConnection, &xcb_shm_id);
        return shm != nullptr && shm->present != 0;
    }
    // On a display without a window manager the window just mapped is the root's topmost
    // child.
    xcb_window_t TopmostWindow() {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(FConnection)).data->root;
        auto tree =
            Owned(xcb_query_tree_reply(FConnection, xcb_query_tree(FConnection, root), nullptr));
        const int count = tree ? xcb_query_tree_children_length(tree.get()) : 0;
        return count > 0 ? xcb_query_tree_children(tree.get())[count - 1]
                         : xcb_window_t(XCB_WINDOW_NONE);
    }
    void Grab() {
        xcb_grab_server(FConnection);
        RoundTrip();
    }
    void Ungrab() {
        xcb_ungrab_server(FConnection);
        RoundTrip();
    }
    void SendPress(xcb_window_t window, int x, int y) {
        xcb_button_press_event_t press{};
        press.response_type = XCB_BUTTON_PRESS;
        press.detail = 1;
        press.event = window;
        press.event_x = std::int16_t(x);
        press.event_y = std::int16_t(y);
        press.same_screen = 1;
        std::array<char, 32> raw{};
        std::memcpy(raw.data(), &press, sizeof press);
        xcb_send_event(FConnection, 0, window, XCB_EVENT_MASK_BUTTON_PRESS, raw.data());
        RoundTrip();
    }
    std::uint32_t Pixel(xcb_window_t window, int x, int y) {
        auto image =
            Owned(xcb_get_image_reply(FConnection,
                                      xcb_get_image(FConnection, XCB_IMAGE_FORMAT_Z_PIXMAP, window,
                                                    std::int16_t(x), std::int16_t(y), 1, 1, ~0U),
                                      nullptr));
        std::uint32_t pixel = 0;
        if (image && xcb_get_image_data_length(image.get()) >= 4) {
            std::memcpy(&pixel, xcb_get_image_data(image.get()), 4);
        }
        return pixel & 0xFFFFFFU;
    }

private:
    void RoundTrip() {
        Owned(xcb_get_input_focus_reply(FConnection, xcb_get_input_focus(FConnection), nullptr));
    }
    xcb_connection_t* FConnection;
};

void Fill(TPixelBuffer& image, std::uint32_t colour) {
    for (int y = 0; y < image.Height(); ++y) {
        std::fill_n(image.Row(y), image.Width(), colour);
    }
}

} // namespace

TEST(X11ShmWait, PaintingWaitsUntilTheServerHasReadTheImageAndLosesNoInputMeanwhile) {
    std::unique_ptr<TDisplay> display = OpenX11Display();
    TWindowParams params;
    params.Caption = "Image";
    params.ClientWidth = 64;
    params.ClientHeight = 48;
    params.ApplicationTitle = "ImageWait";
    std::unique_ptr<TNativeWindow> window = display->CreateNativeWindow(params);
    TPixelBuffer* image = &window->Image();
    ASSERT_EQ(image->Width(), 64);
    const TRect whole = image->BoundsRect();
    window->Show();
    Fill(*image, FirstColour);
    window->Present({&whole, 1});

    TOtherClient other;
    const xcb_window_t id = other.TopmostWindow();
    ASSERT_NE(id, xcb_window_t(XCB_WINDOW_NONE));
    // The first frame goes with the window's first exposure, which the display takes among its
    // events.
    const auto shown = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    TInputEvent event;
    while (other.Pixel(id, 10, 10) != (FirstColour & 0xFFFFFFU) &&
           std::chrono::steady_clock::now() < shown) {
        display->WaitEvent(event, std::chrono::steady_clock::now() + std::chrono::milliseconds(10));
    }
    EXPECT_EQ(other.Pixel(id, 10, 10), FirstColour & 0xFFFFFFU);
    window->BeforePainting();

    other.Grab();
    Fill(*image, SecondColour);
    window->Present({&whole, 1});
    other.SendPress(id, 5, 6);
    std::atomic<bool> painting{false};
    std::thread painter([&] {
        window->BeforePainting();
        painting = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const bool paintingWhileHeld = painting;
    other.Ungrab();
    painter.join();
    if (other.ServerHasShm()) {
        EXPECT_FALSE(paintingWhileHeld) << "painting began before the server had read the image";
    } else {
        EXPECT_TRUE(paintingWhileHeld) << "without shared memory there is nothing to wait for";
    }
    if (other.ServerHasShm()) {
        // The wait ended with the server's completion: the put is done.
        EXPECT_EQ(other.Pixel(id, 10, 10), SecondColour & 0xFFFFFFU);
    } else {
        // Nothing told this client that the put, queued behind the grab, has been handled: the
        // server may answer the other client's question first. It shows within a moment.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (other.Pixel(id, 10, 10) != (SecondColour & 0xFFFFFFU) &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_EQ(other.Pixel(id, 10, 10), SecondColour & 0xFFFFFFU);
    }

    ASSERT_EQ(display->WaitEvent(event, std::nullopt), TWaitResult::Event);
    EXPECT_EQ(event.Kind, TInputEvent::MouseDown);
    EXPECT_EQ(event.X, 5);
    EXPECT_EQ(event.Y, 6);
}

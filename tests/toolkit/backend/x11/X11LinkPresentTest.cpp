// Presenting on a real server (run under scripts/with-xvfb.sh, bare or with a window manager,
// with or without MIT-SHM). The first frame, presented before the window is shown as the toolkit
// does, reaches the server once, with the first exposure; and each scene presented afterwards
// (without MIT-SHM: as fills and strips) leaves the screen equal to the image, pixel for pixel.

#include "tests/support/PixelAssertions.h"
#include "tests/toolkit/backend/x11/LinkScenes.h"
#include "toolkit/backend/x11/X11Display.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <xcb/xcb.h>

namespace {

using namespace std::chrono_literals;

// The drill's window size: every scene fits.
constexpr int Width = 534;
constexpr int Height = 409;
constexpr std::uint32_t Backdrop = 0xFF3070B0U;
constexpr auto Patience = 10s;

template <typename T>
std::unique_ptr<T, decltype(&std::free)> Owned(T* reply) {
    return {reply, &std::free};
}

// A second client, that finds the window by its name and reads what the screen shows of it.
class TWatcher {
public:
    TWatcher() : FConnection(xcb_connect(nullptr, nullptr)) {}
    ~TWatcher() { xcb_disconnect(FConnection); }
    TWatcher(const TWatcher&) = delete;
    TWatcher& operator=(const TWatcher&) = delete;

    // The window named so, below the root at any depth (a window manager's frame between).
    xcb_window_t Find(const std::string& name) {
        return FindBelow(xcb_setup_roots_iterator(xcb_get_setup(FConnection)).data->root, name);
    }
    bool Viewable(xcb_window_t window) {
        auto attributes = Owned(xcb_get_window_attributes_reply(
            FConnection, xcb_get_window_attributes(FConnection, window), nullptr));
        return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    }
    // The window's pixels, 0xFFRRGGBB; empty when they cannot be read.
    TPixelBuffer Screen(xcb_window_t window) {
        auto image = Owned(xcb_get_image_reply(
            FConnection,
            xcb_get_image(FConnection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, Width, Height, ~0U),
            nullptr));
        const std::size_t count = std::size_t(Width) * std::size_t(Height);
        if (!image || std::size_t(xcb_get_image_data_length(image.get())) < count * 4U) {
            return {};
        }
        TPixelBuffer screen(Width, Height);
        const auto* data = xcb_get_image_data(image.get());
        for (int y = 0; y < Height; ++y) {
            std::memcpy(screen.Row(y), data + std::size_t(y) * std::size_t(Width) * 4U,
                        std::size_t(Width) * 4U);
            for (int x = 0; x < Width; ++x) {
                screen.Row(y)[x] |= 0xFF000000U;
            }
        }
        return screen;
    }

private:
    xcb_window_t FindBelow(xcb_window_t parent, const std::string& name) {
        auto tree =
            Owned(xcb_query_tree_reply(FConnection, xcb_query_tree(FConnection, parent), nullptr));
        if (!tree) {
            return XCB_WINDOW_NONE;
        }
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
            auto property = Owned(
                xcb_get_property_reply(FConnection,
                                       xcb_get_property(FConnection, 0, children[i],
                                                        XCB_ATOM_WM_NAME, XCB_ATOM_ANY, 0, 256),
                                       nullptr));
            if (property &&
                std::string(static_cast<const char*>(xcb_get_property_value(property.get())),
                            std::size_t(xcb_get_property_value_length(property.get()))) == name) {
                return children[i];
            }
            if (const xcb_window_t found = FindBelow(children[i], name)) {
                return found;
            }
        }
        return XCB_WINDOW_NONE;
    }

    xcb_connection_t* FConnection;
};

void Paint(TNativeWindow& window, const TPixelBuffer& picture) {
    window.BeforePainting();
    TPixelBuffer& image = window.Image();
    for (int y = 0; y < picture.Height(); ++y) {
        std::memcpy(image.Row(y), picture.Row(y), std::size_t(picture.Width()) * 4U);
    }
}

TPixelBuffer WindowSized(const TPixelBuffer& picture) {
    TPixelBuffer whole(Width, Height, Backdrop);
    for (int y = 0; y < std::min(Height, picture.Height()); ++y) {
        std::memcpy(whole.Row(y), picture.Row(y),
                    std::size_t(std::min(Width, picture.Width())) * 4U);
    }
    return whole;
}

class X11LinkPresent : public ::testing::Test {
protected:
    X11LinkPresent() : FDisplay(OpenX11Display()) {}

    std::unique_ptr<TNativeWindow> Window(const char* caption) {
        TWindowParams params;
        params.Caption = caption;
        params.ApplicationTitle = "LinkPresent";
        params.Left = 30;
        params.Top = 30;
        params.ClientWidth = Width;
        params.ClientHeight = Height;
        return FDisplay->CreateNativeWindow(params);
    }

    // Takes the display's events until holds() or Patience has passed.
    bool Eventually(const std::function<bool()>& holds) {
        const auto giveUp = std::chrono::steady_clock::now() + Patience;
        TInputEvent event;
        while (!holds()) {
            if (std::chrono::steady_clock::now() > giveUp) {
                return false;
            }
            FDisplay->WaitEvent(event, std::chrono::steady_clock::now() + 10ms);
        }
        return true;
    }

    ::testing::AssertionResult Shows(xcb_window_t id, const TPixelBuffer& expected,
                                     const std::string& name) {
        TPixelBuffer screen;
        if (Eventually([&] {
                screen = FWatcher.Screen(id);
                return screen == expected;
            })) {
            return ::testing::AssertionSuccess();
        }
        return ImageMatches(screen, expected, "x11-link-present-" + name);
    }

    std::unique_ptr<TDisplay> FDisplay;
    TWatcher FWatcher;
};

TEST_F(X11LinkPresent, SendsTheFirstFrameOnceWithTheFirstExposure) {
    auto window = Window("First frame");
    // Noise goes as pixels on any link, so that the frame's bytes are known.
    const TPixelBuffer picture = Noise(Width, Height);
    const std::uint64_t before = X11BytesSent(*FDisplay);
    Paint(*window, picture);
    const TRect whole{0, 0, Width, Height};
    window->Present({&whole, 1});
    window->Show();
    xcb_window_t id = XCB_WINDOW_NONE;
    ASSERT_TRUE(Eventually([&] {
        id = FWatcher.Find("First frame");
        return id != XCB_WINDOW_NONE && FWatcher.Viewable(id);
    }));
    ASSERT_TRUE(Shows(id, picture, "first-frame"));
    // Without MIT-SHM the frame's pixels are in the requests; the rest of showing a window is a
    // few hundred bytes. With it, this holds all the more.
    const std::uint64_t sent = X11BytesSent(*FDisplay) - before;
    const std::uint64_t frame = std::uint64_t(Width) * Height * 4U;
    EXPECT_LT(sent, frame + frame / 2) << "the first frame went more than once";
}

TEST_F(X11LinkPresent, ShowsEachScenePixelForPixel) {
    auto window = Window("Scenes");
    window->Show();
    xcb_window_t id = XCB_WINDOW_NONE;
    ASSERT_TRUE(Eventually([&] {
        id = FWatcher.Find("Scenes");
        return id != XCB_WINDOW_NONE && FWatcher.Viewable(id);
    }));
    const TRect whole{0, 0, Width, Height};
    for (const TLinkScene& scene : LinkScenes()) {
        SCOPED_TRACE(scene.Name);
        // A backdrop first, so that what the scene's rectangles leave out shows.
        const TPixelBuffer backdrop(Width, Height, Backdrop);
        Paint(*window, backdrop);
        window->Present({&whole, 1});
        ASSERT_TRUE(Shows(id, backdrop, "backdrop"));

        const TPixelBuffer image = WindowSized(scene.Image);
        Paint(*window, image);
        window->Present(scene.Rects);
        TPixelBuffer expected = backdrop;
        for (const TRect& rect : scene.Rects) {
            const TRect part = rect.Intersect(scene.Image.BoundsRect());
            for (int y = part.Top; y < part.Bottom; ++y) {
                for (int x = part.Left; x < part.Right; ++x) {
                    expected.Set(x, y, image.At(x, y) | 0xFF000000U);
                }
            }
        }
        EXPECT_TRUE(Shows(id, expected, "scene"));
    }
}

} // namespace

// The X11 display as the contract suite sees it, through a second connection of its own: the
// screen is read from the root window, input goes through XTEST as from a real mouse, the
// pointer's image comes from XFixes, a close request is the window manager's WM_DELETE_WINDOW
// message, an exposure comes from a window of ours mapped over the window and taken away, and
// the connection breaks when the server kills the client. The toolkit's windows are found by
// their captions, as xdotool finds them.

#include "tests/toolkit/backend/DisplayProbe.h"
#include "toolkit/backend/x11/X11Display.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>
#include <xcb/xtest.h>

namespace {

using namespace std::chrono_literals;

// Long enough for a loaded machine; only a failing test waits so long.
constexpr auto Patience = 10s;
// Red E0, green 40 and blue C0 with the top byte left at zero. Cover both paints with this value
// and looks for it on the screen, so it has to differ from what the tests draw under the cover.
constexpr std::uint32_t CoverPixel = 0x00E040C0U;

// A reply from xcb is malloc'd memory that the caller has to free. A null reply, which is how a
// failed request shows, stays a null pointer here and frees nothing, so callers test the result
// before they read it.
template <typename T>
std::unique_ptr<T, decltype(&std::free)> Owned(T* reply) {
    return {reply, &std::free};
}

// Works over two connections: FDisplay is the toolkit's, and FConnection is the probe's, which
// looks and acts from outside. The server keeps requests in order only within one connection, so a
// method that acts on the screen ends with RoundTrip, and one that needs the toolkit to have
// caught up runs FDisplay's event loop. Id ties the two sides together, turning a toolkit window
// into its X id.
class TX11ContractProbe final : public TDisplayProbe {
public:
    TX11ContractProbe() {
        // A write to a server that went away must fail, not end the process: the program's
        // entry ignores SIGPIPE for the same reason, and the suite breaks connections.
        std::signal(SIGPIPE, SIG_IGN);
        FDisplay = OpenX11Display();
        FConnection = xcb_connect(nullptr, nullptr);
        // xcb_connect hands back a connection object even when it fails, so the error is asked for
        // separately and the object still has to be released.
        if (xcb_connection_has_error(FConnection) != 0) {
            xcb_disconnect(FConnection);
            throw std::runtime_error("the probe cannot open a second connection to the X display");
        }
        // The destructor does not run when a constructor throws, so the raw connection is closed
        // here. FDisplay needs no such care, being a member that cleans up after itself.
        try {
            // The first screen's record lies inside the connection's setup data: it is not freed
            // on its own and is valid only until xcb_disconnect. CheckScreenFormat reads it, so it
            // has to be set first.
            FRoot = xcb_setup_roots_iterator(xcb_get_setup(FConnection)).data;
            CheckScreenFormat();
            CheckExtensions();
            FWmProtocols = Intern("WM_PROTOCOLS");
            FWmDeleteWindow = Intern("WM_DELETE_WINDOW");
        } catch (...) {
            xcb_disconnect(FConnection);
            throw;
        }
    }
    ~TX11ContractProbe() override {
        if (FCover != XCB_WINDOW_NONE) {
            xcb_destroy_window(FConnection, FCover);
        }
        xcb_disconnect(FConnection);
    }
    TX11ContractProbe(const TX11ContractProbe&) = delete;
    TX11ContractProbe& operator=(const TX11ContractProbe&) = delete;

    TDisplay& Display() override { return *FDisplay; }
    bool HasRealTime() const override { return true; }

    // The X id is left empty and is looked up by Id when first needed. As the caption is the key
    // of that search, a test should give each window a caption that is not empty and that no other
    // window bears.
    std::unique_ptr<TNativeWindow> CreateWindow(const TWindowParams& params) override {
        std::unique_ptr<TNativeWindow> window = FDisplay->CreateNativeWindow(params);
        // A window made at the address of one gone before replaces it here.
        FWindows[window.get()] = {params.Caption, XCB_WINDOW_NONE};
        return window;
    }

    // Waits in two steps: first until the server calls the window viewable, which means that its
    // ancestors are mapped too, then until the display itself reports a pointer motion sent after
    // that. Input events that arrive in between are taken and dropped.
    void AwaitShown(TNativeWindow& window) override {
        const xcb_window_t id = Id(window);
        Await("the window to be mapped", [&] {
            auto attributes = Owned(xcb_get_window_attributes_reply(
                FConnection, xcb_get_window_attributes(FConnection, id), nullptr));
            return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        });
        // The server sent the exposures of the mapping before the motion that follows, so once
        // the display reports the motion it has handled them.
        const TPoint marker{2, 2};
        // The stop at 1,1 makes sure that the second warp really moves the pointer. Were it
        // already resting at 2,2, a single warp there would cause no motion event, and the loop
        // below would wait for nothing.
        Warp(id, {1, 1});
        Warp(id, marker);
        RoundTrip();
        // One deadline for the whole loop, so a stream of other events cannot prolong the wait.
        const auto giveUp = std::chrono::steady_clock::now() + Patience;
        TInputEvent event;
        while (FDisplay->WaitEvent(event, giveUp) == TWaitResult::Event) {
            if (event.Kind == TInputEvent::MouseMove && event.Window == &window &&
                event.X == marker.X && event.Y == marker.Y) {
                return;
            }
        }
        throw std::runtime_error("the display did not report the pointer moving into the "
                                 "window \"" +
                                 FWindows.at(&window).Caption + "\"");
    }

    // Reads the root's pixels at the window's place, not the window's own, so whatever lies over
    // the window is in the picture. Cover relies on this. The client area has to lie wholly on the
    // screen, since the server refuses an image that reaches past the root, and that ends in the
    // exception below.
    TPixelBuffer ScreenOf(TNativeWindow& window) override {
        const xcb_window_t id = Id(window);
        const TSize size = ClientSizeOf(window);
        const TPoint origin = RootPointOf(id, {0, 0});
        auto image = Owned(xcb_get_image_reply(
            FConnection,
            xcb_get_image(FConnection, XCB_IMAGE_FORMAT_Z_PIXMAP, FRoot->root,
                          std::int16_t(origin.X), std::int16_t(origin.Y), std::uint16_t(size.Width),
                          std::uint16_t(size.Height), ~0U),
            nullptr));
        // At 32 bits a pixel the rows carry no padding, so 100 by 50 pixels take 5000 * 4 = 20000
        // bytes. A shorter reply would let the loop read past its end.
        const std::size_t count = std::size_t(size.Width) * std::size_t(size.Height);
        if (!image || std::size_t(xcb_get_image_data_length(image.get())) < count * 4U) {
            throw std::runtime_error("the probe cannot read the screen under the window \"" +
                                     FWindows.at(&window).Caption + "\"");
        }
        const std::uint8_t* bytes = xcb_get_image_data(image.get());
        TPixelBuffer screen(size.Width, size.Height);
        for (int y = 0; y < size.Height; ++y) {
            std::uint32_t* row = screen.Row(y);
            // The fourth byte of a pixel carries no colour and is skipped, and the alpha is set to
            // opaque: the bytes C0 40 E0 become 0xFFE040C0.
            for (int x = 0; x < size.Width; ++x, bytes += 4) {
                // Least significant byte first, as CheckScreenFormat made sure.
                row[x] = 0xFF000000U | std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8U |
                         std::uint32_t(bytes[2]) << 16U;
            }
        }
        return screen;
    }

    TSize ClientSizeOf(TNativeWindow& window) override {
        auto geometry = Geometry(Id(window));
        return {geometry->width, geometry->height};
    }

    TPoint FramePositionOf(TNativeWindow& window) override {
        // The root's child that holds the window: a window manager's frame, or the window
        // itself on a server without one.
        xcb_window_t top = Id(window);
        // Climbs parent by parent until the next one up is the root. A window without a frame
        // stops in the first round with top unchanged.
        for (;;) {
            auto tree =
                Owned(xcb_query_tree_reply(FConnection, xcb_query_tree(FConnection, top), nullptr));
            if (!tree) {
                throw std::runtime_error("the probe cannot find the frame of a window");
            }
            if (tree->parent == FRoot->root) {
                break;
            }
            top = tree->parent;
        }
        // Geometry is told relative to the parent, and the parent of top is the root, so these are
        // screen coordinates.
        auto geometry = Geometry(top);
        return {geometry->x, geometry->y};
    }

    // The cursor image is the one the server shows at the moment of asking, so the pointer is
    // first put in the middle of the window: 400,300 for a client area of 800 by 600. The text is
    // meant for comparing two looks, not for reading.
    std::string PointerLookOver(TNativeWindow& window) override {
        const xcb_window_t id = Id(window);
        const TSize size = ClientSizeOf(window);
        Warp(id, {size.Width / 2, size.Height / 2});
        auto cursor = Owned(xcb_xfixes_get_cursor_image_reply(
            FConnection, xcb_xfixes_get_cursor_image(FConnection), nullptr));
        if (!cursor) {
            throw std::runtime_error("the X server did not give the pointer's image");
        }
        const std::uint32_t* pixels = xcb_xfixes_get_cursor_image_cursor_image(cursor.get());
        const int count = xcb_xfixes_get_cursor_image_cursor_image_length(cursor.get());
        // FNV-1a over the pixels: a short name for the image that differs when it does.
        std::uint64_t hash = 0xCBF29CE484222325ULL;
        // Each step mixes in a whole 32-bit pixel, not a byte, so the result compares only with
        // others made here. The product wraps at 64 bits, which unsigned arithmetic defines.
        for (int i = 0; i < count; ++i) {
            hash = (hash ^ pixels[i]) * 0x100000001B3ULL;
        }
        return std::to_string(cursor->width) + "x" + std::to_string(cursor->height) +
               " with its hot spot at " + std::to_string(cursor->xhot) + "," +
               std::to_string(cursor->yhot) + ", pixels #" + std::to_string(hash);
    }

    // The button events go to whatever lies under the pointer, so the window must not be covered
    // at that point. Warp comes first because XTEST presses a button where the pointer is and
    // takes no position for it.
    void Click(TNativeWindow& window, TPoint at) override {
        Warp(Id(window), at);
        for (const std::uint8_t type : {XCB_BUTTON_PRESS, XCB_BUTTON_RELEASE}) {
            xcb_test_fake_input(FConnection, type, 1, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
        }
        RoundTrip();
    }

    void RequestClose(TNativeWindow& window) override {
        const xcb_window_t id = Id(window);
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = id;
        message.type = FWmProtocols;
        message.data.data32[0] = FWmDeleteWindow;
        message.data.data32[1] = XCB_CURRENT_TIME;
        char raw[32];
        std::memcpy(raw, &message, sizeof raw);
        // With an empty event mask the server delivers the message to the client that created the
        // window, which is the toolkit's connection, although the probe sends it. The protocol
        // wants exactly 32 bytes, hence the copy into raw.
        xcb_send_event(FConnection, 0, id, 0, raw);
        RoundTrip();
    }

    // The area is in client coordinates, with Right and Bottom just outside it. It has to lie
    // within the window, for the check at the end looks its pixels up in the window's picture, and
    // it must not be empty, as X refuses a window without width or height. There is one cover at a
    // time, so an earlier one goes first.
    void Cover(TNativeWindow& window, const TRect& area) override {
        Uncover(window);
        const TPoint corner = RootPointOf(Id(window), {area.Left, area.Top});
        FCover = xcb_generate_id(FConnection);
        // Override-redirect: no window manager moves it or gives it a frame.
        const std::uint32_t values[] = {CoverPixel, 1};
        // The values have to stand in the order of the mask's bits, from the lowest: the
        // background pixel, then override-redirect. The parent is the root, which is why the
        // corner was translated to root coordinates.
        xcb_create_window(FConnection, XCB_COPY_FROM_PARENT, FCover, FRoot->root,
                          std::int16_t(corner.X), std::int16_t(corner.Y),
                          std::uint16_t(area.Width()), std::uint16_t(area.Height()), 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, FRoot->root_visual,
                          XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
        xcb_map_window(FConnection, FCover);
        RoundTrip();
        // The server paints a window's background as it maps it.
        const TPixelBuffer screen = ScreenOf(window);
        // Checks that the cover lies on top over its whole area, as a cover hidden by another
        // window would expose nothing when taken away. The mask drops the opaque alpha that
        // ScreenOf adds.
        for (int y = area.Top; y < area.Bottom; ++y) {
            for (int x = area.Left; x < area.Right; ++x) {
                if ((screen.At(x, y) & 0xFFFFFFU) != CoverPixel) {
                    throw std::runtime_error("the probe's cover does not show over the window");
                }
            }
        }
    }

    // The window is not looked at, since there is only one cover. Without one this does nothing,
    // so Cover can call it freely. FCover is cleared before RoundTrip, which may throw, so that
    // the destructor does not destroy the same window again.
    void Uncover(TNativeWindow&) override {
        if (FCover != XCB_WINDOW_NONE) {
            xcb_destroy_window(FConnection, FCover);
            FCover = XCB_WINDOW_NONE;
            RoundTrip();
        }
    }

    // The server closes the connection of whichever client created the given window, here the
    // toolkit's. The probe's own connection lives on, so RoundTrip still gets its answer. Id has
    // to come first, because the window goes with its client.
    void BreakConnection(TNativeWindow& window) override {
        xcb_kill_client(FConnection, Id(window));
        RoundTrip();
    }

private:
    struct TKnownWindow {
        std::string Caption;
        xcb_window_t Id = XCB_WINDOW_NONE;
    };

    // The screen's pixels are read as 0x00RRGGBB, least significant byte first: what
    // scripts/with-xvfb.sh sets up.
    void CheckScreenFormat() const {
        const xcb_setup_t* setup = xcb_get_setup(FConnection);
        bool thirtyTwoBits = false;
        // The server lists one pixmap format for each depth, and only that of the root's depth
        // matters. A depth of 24 bits may still be stored in 32 bits a pixel, which is what
        // ScreenOf needs.
        for (xcb_format_iterator_t f = xcb_setup_pixmap_formats_iterator(setup); f.rem > 0;
             xcb_format_next(&f)) {
            thirtyTwoBits |= f.data->depth == FRoot->root_depth && f.data->bits_per_pixel == 32;
        }
        const xcb_visualtype_t* visual = nullptr;
        // The screen names its visual only by id. The colour masks are in the visual's record, so
        // the lists of all depths are searched for it.
        for (xcb_depth_iterator_t d = xcb_screen_allowed_depths_iterator(FRoot); d.rem > 0;
             xcb_depth_next(&d)) {
            for (xcb_visualtype_iterator_t v = xcb_depth_visuals_iterator(d.data); v.rem > 0;
                 xcb_visualtype_next(&v)) {
                if (v.data->visual_id == FRoot->root_visual) {
                    visual = v.data;
                }
            }
        }
        if (!thirtyTwoBits || setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST ||
            visual == nullptr || visual->red_mask != 0xFF0000U || visual->green_mask != 0xFF00U ||
            visual->blue_mask != 0xFFU) {
            throw std::runtime_error("the probe reads only screens of 32 bits a pixel, red, green "
                                     "and blue in bytes 2, 1 and 0; run it under "
                                     "scripts/with-xvfb.sh");
        }
    }

    // The XFixes query is more than a test: a client has to state the version it speaks before its
    // other XFixes requests. The extension data for XTEST belongs to the connection and must not
    // be freed, so it is not wrapped in Owned.
    void CheckExtensions() {
        auto fixes = Owned(xcb_xfixes_query_version_reply(
            FConnection, xcb_xfixes_query_version(FConnection, 4, 0), nullptr));
        const xcb_query_extension_reply_t* test = xcb_get_extension_data(FConnection, &xcb_test_id);
        if (!fixes || test == nullptr || test->present == 0) {
            throw std::runtime_error("the X server lacks XFixes or XTEST, which the probe needs "
                                     "to read the pointer and to press buttons");
        }
    }

    // The server is told to create an atom that does not exist yet, so a missing reply means a
    // failed request, not an unknown name.
    xcb_atom_t Intern(const std::string& name) {
        auto reply = Owned(xcb_intern_atom_reply(
            FConnection, xcb_intern_atom(FConnection, 0, std::uint16_t(name.size()), name.c_str()),
            nullptr));
        if (!reply) {
            throw std::runtime_error("the X server did not give the atom " + name);
        }
        return reply->atom;
    }

    // Asks for something cheap that has a reply. The server handles one connection's requests in
    // order, so once the answer is here, all the probe sent before has been carried out. It does
    // not tell that the toolkit has read the events that came of it.
    void RoundTrip() {
        auto reply = Owned(
            xcb_get_input_focus_reply(FConnection, xcb_get_input_focus(FConnection), nullptr));
        if (!reply) {
            throw std::runtime_error("the probe's own connection to the X display broke");
        }
    }

    // Runs the display's event loop, dropping what it takes, until done holds.
    template <class TDone>
    void Await(const std::string& what, TDone done) {
        const auto giveUp = std::chrono::steady_clock::now() + Patience;
        TInputEvent event;
        // The condition is tested before any event is taken, so one that holds already costs no
        // events, and one that comes true during the last wait still counts.
        while (!done()) {
            if (std::chrono::steady_clock::now() > giveUp) {
                throw std::runtime_error("the probe waited in vain for " + what);
            }
            // The short wait has the condition tested again about every 10 ms even when the
            // display has nothing to report, as the condition may depend on the server alone.
            FDisplay->WaitEvent(event, std::chrono::steady_clock::now() + 10ms);
        }
    }

    // The toolkit's window made for window, found by its caption among the top-level windows
    // and their children (a window manager's frames hold them).
    xcb_window_t Id(TNativeWindow& window) {
        const auto known = FWindows.find(&window);
        if (known == FWindows.end()) {
            throw std::logic_error("the window was not made through the probe");
        }
        // A reference, so that the id found below is kept in the map. Later calls return it at
        // once, without a search and without dropping events, even if the window's caption has
        // changed since.
        TKnownWindow& entry = known->second;
        Await("the window \"" + entry.Caption + "\" to appear", [&] {
            entry.Id = entry.Id != XCB_WINDOW_NONE ? entry.Id : Find(entry.Caption);
            return entry.Id != XCB_WINDOW_NONE;
        });
        return entry.Id;
    }

    // Goes through the root's children first and their children next, and no deeper. The first
    // match wins, so two windows with one caption could not be told apart.
    xcb_window_t Find(const std::string& caption) {
        std::vector<xcb_window_t> level{FRoot->root};
        for (int depth = 0; depth < 2; ++depth) {
            std::vector<xcb_window_t> next;
            for (const xcb_window_t parent : level) {
                auto tree = Owned(xcb_query_tree_reply(
                    FConnection, xcb_query_tree(FConnection, parent), nullptr));
                // A window may vanish between being listed and being asked for its children; it is
                // then passed over.
                if (tree) {
                    const xcb_window_t* children = xcb_query_tree_children(tree.get());
                    next.insert(next.end(), children,
                                children + xcb_query_tree_children_length(tree.get()));
                }
            }
            for (const xcb_window_t child : next) {
                if (NameOf(child) == caption) {
                    return child;
                }
            }
            level = std::move(next);
        }
        return XCB_WINDOW_NONE;
    }

    // The length is asked for in units of four bytes, so at most 4096 bytes of a name are read.
    // The value has no closing zero, hence the explicit length. A window without the property
    // gives an empty name, as does one that is gone.
    std::string NameOf(xcb_window_t window) {
        auto property =
            Owned(xcb_get_property_reply(FConnection,
                                         xcb_get_property(FConnection, 0, window, XCB_ATOM_WM_NAME,
                                                          XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
                                         nullptr));
        if (!property) {
            return {};
        }
        const char* text = static_cast<const char*>(xcb_get_property_value(property.get()));
        return {text, std::size_t(xcb_get_property_value_length(property.get()))};
    }

    // Throws instead of returning null, so callers use the result without a test.
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> Geometry(xcb_window_t id) {
        auto geometry =
            Owned(xcb_get_geometry_reply(FConnection, xcb_get_geometry(FConnection, id), nullptr));
        if (!geometry) {
            throw std::runtime_error("the probe cannot read the geometry of a window");
        }
        return geometry;
    }

    // The server adds up the offsets of all ancestors, so this holds inside a frame too: with a
    // frame at 100,50 and the window at 4,20 in it, both without borders, the client point 10,10
    // is 114,80 on the screen.
    TPoint RootPointOf(xcb_window_t id, TPoint client) {
        auto place = Owned(xcb_translate_coordinates_reply(
            FConnection,
            xcb_translate_coordinates(FConnection, id, FRoot->root, std::int16_t(client.X),
                                      std::int16_t(client.Y)),
            nullptr));
        if (!place) {
            throw std::runtime_error("the probe cannot find a window on the screen");
        }
        return {place->dst_x, place->dst_y};
    }

    // Moves the pointer to a client point of the window, with the motion events a mouse makes.
    void Warp(xcb_window_t id, TPoint client) {
        // Without a source window the pointer moves wherever it was before, and the point counts
        // from the corner of the destination window.
        xcb_warp_pointer(FConnection, XCB_WINDOW_NONE, id, 0, 0, 0, 0, std::int16_t(client.X),
                         std::int16_t(client.Y));
        RoundTrip();
    }

    std::unique_ptr<TDisplay> FDisplay;
    xcb_connection_t* FConnection = nullptr;
    xcb_screen_t* FRoot = nullptr;
    xcb_atom_t FWmProtocols = XCB_ATOM_NONE;
    xcb_atom_t FWmDeleteWindow = XCB_ATOM_NONE;
    // The keys are only compared, never followed: the windows belong to the caller, and an entry
    // stays behind when its window is gone.
    std::unordered_map<TNativeWindow*, TKnownWindow> FWindows;
    xcb_window_t FCover = XCB_WINDOW_NONE;
};

} // namespace

std::unique_ptr<TDisplayProbe> OpenX11Probe() {
    return std::make_unique<TX11ContractProbe>();
}

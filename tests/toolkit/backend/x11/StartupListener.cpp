// Listens on the root window for startup-notification messages, for the tests of a program's
// launch. It prints, one a line, as they happen:
//
//   listening WINDOW   it hears the root now, so nothing sent from here on is missed; WINDOW is
//                      its own (unmapped) window, to which x11_send_delete sends the end
//   mapped WINDOW      a child of the root was mapped
//   message TEXT       a startup message, put together from its pieces
//
// and ends with 0 once a WM_DELETE_WINDOW message reaches its window. Window ids are decimal,
// as xdotool prints them. Pieces that break the protocol (a format other than 8, an
// _NET_STARTUP_INFO without an _NET_STARTUP_INFO_BEGIN before it from the same window, a new
// BEGIN before the last message from that window ended) end it with 1 and say why.
//
//   x11_startup_listen

#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <xcb/xcb.h>

namespace {

struct TFree {
    void operator()(void* p) const { std::free(p); }
};

xcb_atom_t Intern(xcb_connection_t* c, const std::string& name) {
    std::unique_ptr<xcb_intern_atom_reply_t, TFree> reply(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, std::uint16_t(name.size()), name.c_str()), nullptr));
    return reply != nullptr ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

int Broken(const std::string& why) {
    std::cerr << "x11_startup_listen: " << why << '\n';
    return 1;
}

int Listen(xcb_connection_t* c) {
    const xcb_atom_t begin = Intern(c, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t info = Intern(c, "_NET_STARTUP_INFO");
    const xcb_atom_t protocols = Intern(c, "WM_PROTOCOLS");
    const xcb_atom_t deleteWindow = Intern(c, "WM_DELETE_WINDOW");
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    const xcb_window_t own = xcb_generate_id(c);
    xcb_create_window(c, 0, own, root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    // Checked, so that both requests are done before the test hears of them.
    std::unique_ptr<xcb_generic_error_t, TFree> error(xcb_request_check(
        c, xcb_change_window_attributes_checked(c, root, XCB_CW_EVENT_MASK, &mask)));
    if (error != nullptr || begin == XCB_ATOM_NONE || info == XCB_ATOM_NONE) {
        return Broken("cannot listen to the root window");
    }
    std::cout << "listening " << own << std::endl;

    // The text so far of each message still open, by the window that names it.
    std::map<xcb_window_t, std::string> open;
    for (;;) {
        std::unique_ptr<xcb_generic_event_t, TFree> event(xcb_wait_for_event(c));
        if (event == nullptr) {
            return Broken("the connection to the X display broke");
        }
        const int type = event->response_type & 0x7F;
        if (type == XCB_MAP_NOTIFY) {
            const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event.get());
            if (map->event == root) {
                std::cout << "mapped " << map->window << std::endl;
            }
            continue;
        }
        if (type != XCB_CLIENT_MESSAGE) {
            continue;
        }
        const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event.get());
        if (message->window == own && message->type == protocols &&
            message->data.data32[0] == deleteWindow) {
            return open.empty()
                       ? 0
                       : Broken("a message from window " + std::to_string(open.begin()->first) +
                                " never ended: '" + open.begin()->second + "'");
        }
        if (message->type != begin && message->type != info) {
            continue;
        }
        const xcb_window_t from = message->window;
        if (message->format != 8) {
            return Broken("a piece from window " + std::to_string(from) + " has format " +
                          std::to_string(message->format) + ", not 8");
        }
        const bool started = open.contains(from);
        if (message->type == begin && started) {
            return Broken("window " + std::to_string(from) + " began a message before '" +
                          open[from] + "' ended");
        }
        if (message->type == info && !started) {
            return Broken("a piece from window " + std::to_string(from) +
                          " came without a beginning");
        }
        std::string& text = open[from];
        for (const std::uint8_t byte : message->data.data8) {
            if (byte == 0) {
                std::cout << "message " << text << std::endl;
                open.erase(from);
                break;
            }
            text += char(byte);
        }
    }
}

} // namespace

int main() {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    const int status =
        xcb_connection_has_error(c) != 0 ? Broken("cannot open the X display") : Listen(c);
    xcb_disconnect(c);
    return status;
}

// Asks a window to close the way a window manager's close box does: a WM_DELETE_WINDOW
// message of the WM_PROTOCOLS kind, sent to the window itself.
//
//   x11_send_delete WINDOW_ID     (decimal or 0x hexadecimal, as xdotool and xwininfo print it)

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <xcb/xcb.h>

namespace {

xcb_atom_t Intern(xcb_connection_t* c, const std::string& name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, std::uint16_t(name.size()), name.c_str()), nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: x11_send_delete WINDOW_ID\n";
        return 2;
    }
    char* end = nullptr;
    const unsigned long id = std::strtoul(argv[1], &end, 0);
    if (end == argv[1] || *end != '\0' || id == 0) {
        std::cerr << "x11_send_delete: '" << argv[1] << "' is no window id\n";
        return 2;
    }
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c) != 0) {
        std::cerr << "x11_send_delete: cannot open the X display\n";
        return 1;
    }
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(id);
    message.type = Intern(c, "WM_PROTOCOLS");
    message.data.data32[0] = Intern(c, "WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    char raw[32];
    std::memcpy(raw, &message, sizeof raw);
    xcb_generic_error_t* error =
        xcb_request_check(c, xcb_send_event_checked(c, 0, xcb_window_t(id), 0, raw));
    const bool sent = error == nullptr && message.type != XCB_ATOM_NONE;
    std::free(error);
    xcb_disconnect(c);
    if (!sent) {
        std::cerr << "x11_send_delete: could not send the message to window " << argv[1] << '\n';
        return 1;
    }
    return 0;
}

#include "toolkit/backend/x11/X11StartupNotice.h"

#include "toolkit/backend/x11/X11Connection.h"
#include "toolkit/backend/x11/X11StartupMessage.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>

std::string UsableStartupId(std::string startupId) {
    if (const std::optional<std::string> refusal = StartupIdRefusal(startupId)) {
        std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, refusal->c_str());
        return {};
    }
    return startupId;
}

void WriteStartupId(TX11Connection& connection, xcb_window_t window, std::string_view startupId) {
    xcb_change_property(connection.Get(), XCB_PROP_MODE_REPLACE, window, connection.StartupId(),
                        connection.Ewmh().UTF8_STRING, 8, std::uint32_t(startupId.size()),
                        startupId.data());
}

void EndStartupSequence(TX11Connection& connection, std::string_view startupId) {
    xcb_connection_t* c = connection.Get();
    const xcb_window_t root = connection.Screen()->root;
    // Listeners put the pieces together by the window they name, which must be one of the
    // sender's own: a window made for this message alone, never mapped, gone right after.
    const xcb_window_t sender = xcb_generate_id(c);
    xcb_create_window(c, 0, sender, root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    bool first = true;
    for (const TStartupMessagePiece& piece :
         StartupMessagePieces(StartupRemoveMessage(startupId))) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 8;
        message.window = sender;
        message.type = first ? connection.StartupInfoBegin() : connection.StartupInfo();
        std::copy(piece.begin(), piece.end(), message.data.data8);
        // The protocol's mask: whoever watches the root's properties hears it.
        xcb_send_event(c, 0, root, XCB_EVENT_MASK_PROPERTY_CHANGE,
                       reinterpret_cast<const char*>(&message));
        first = false;
    }
    xcb_destroy_window(c, sender);
    connection.Flush();
}

#include "toolkit/backend/x11/X11FrameProperties.h"

#include "toolkit/backend/Display.h"
#include "toolkit/backend/x11/X11Connection.h"
#include "toolkit/backend/x11/X11Reply.h"
#include "toolkit/backend/x11/X11ReplyData.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

// No coordinate or extent of a screen reaches this; larger values are someone's mistake.
constexpr std::uint32_t MaxCoordinate = 32767;

// Four values a desktop; no more desktops than this are looked at, which bounds the reply.
constexpr std::uint32_t MaxDesktops = 64;

xcb_get_property_cookie_t AskCardinals(TX11Connection& connection, xcb_window_t window,
                                       xcb_atom_t property, std::uint32_t maxItems) {
    return xcb_get_property(connection.Get(), 0, window, property, XCB_ATOM_CARDINAL, 0, maxItems);
}

// The answer to AskCardinals: empty when the property is not set or is not a list of 32-bit
// CARDINALs.
std::vector<std::uint32_t> TakeCardinals(TX11Connection& connection,
                                         xcb_get_property_cookie_t cookie) {
    xcb_connection_t* c = connection.Get();
    xcb_generic_error_t* error = nullptr;
    TX11Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(c, cookie, &error));
    const TX11Reply<xcb_generic_error_t> refused(error);
    if (!reply) {
        // Refused when the window has just been destroyed, which its DestroyNotify tells; a
        // broken connection is told by Check.
        connection.Check();
        return {};
    }
    const auto value = PropertyValueBytes(*reply);
    if (!value) {
        throw EDisplayError("the X display '" + connection.Name() +
                            "' sent a window property in a reply shorter than it says; the "
                            "server is at fault");
    }
    if (reply->type != XCB_ATOM_CARDINAL || reply->format != 32) {
        return {};
    }
    std::vector<std::uint32_t> items(value->size() / 4U);
    std::memcpy(items.data(), value->data(), items.size() * 4U);
    return items;
}

int Coordinate(std::uint32_t value) {
    return int(std::min(value, MaxCoordinate));
}

} // namespace

TFrameExtents ReadFrameExtents(TX11Connection& connection, xcb_window_t window) {
    const std::vector<std::uint32_t> extents = TakeCardinals(
        connection, AskCardinals(connection, window, connection.Ewmh()._NET_FRAME_EXTENTS, 4));
    if (extents.size() != 4) {
        return {};
    }
    return {Coordinate(extents[0]), Coordinate(extents[1]), Coordinate(extents[2]),
            Coordinate(extents[3])};
}

TX11Connection::TWorkAreaCookies AskWorkArea(TX11Connection& connection) {
    const xcb_window_t root = connection.Screen()->root;
    xcb_ewmh_connection_t& ewmh = connection.Ewmh();
    // The areas of all desktops go with the question for the current one, not after its answer.
    return {AskCardinals(connection, root, ewmh._NET_CURRENT_DESKTOP, 1),
            AskCardinals(connection, root, ewmh._NET_WORKAREA, 4 * MaxDesktops)};
}

TRect ReadWorkArea(TX11Connection& connection) {
    const std::optional<TX11Connection::TWorkAreaCookies> asked = connection.TakeStartWorkArea();
    return WorkAreaOf(connection, asked ? *asked : AskWorkArea(connection));
}

TRect WorkAreaOf(TX11Connection& connection, TX11Connection::TWorkAreaCookies cookies) {
    const xcb_screen_t* screen = connection.Screen();
    const TRect whole{0, 0, screen->width_in_pixels, screen->height_in_pixels};
    const std::vector<std::uint32_t> current = TakeCardinals(connection, cookies.CurrentDesktop);
    const std::uint32_t desktop = current.empty() ? 0 : current[0];
    const std::vector<std::uint32_t> areas = TakeCardinals(connection, cookies.Areas);
    if (desktop >= areas.size() / 4U) {
        return whole;
    }
    const std::uint32_t* area = &areas[std::size_t(desktop) * 4U];
    const int left = Coordinate(area[0]);
    const int top = Coordinate(area[1]);
    const TRect workArea =
        TRect{left, top, left + Coordinate(area[2]), top + Coordinate(area[3])}.Intersect(whole);
    return workArea.IsEmpty() ? whole : workArea;
}

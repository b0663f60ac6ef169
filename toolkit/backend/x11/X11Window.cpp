#include "toolkit/backend/x11/X11Window.h"

#include "toolkit/backend/x11/X11Connection.h"
#include "toolkit/backend/x11/X11Cursors.h"
#include "toolkit/backend/x11/X11FrameProperties.h"
#include "toolkit/backend/x11/X11Reply.h"
#include "toolkit/backend/x11/X11StartupNotice.h"
#include "toolkit/backend/x11/X11WindowProperties.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>
#include <xcb/xcb_icccm.h>

namespace {

constexpr std::uint32_t EventMask =
    XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
    XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_LEAVE_WINDOW | XCB_EVENT_MASK_KEY_PRESS |
    XCB_EVENT_MASK_KEY_RELEASE | XCB_EVENT_MASK_FOCUS_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY |
    XCB_EVENT_MASK_PROPERTY_CHANGE;

// The X protocol takes sizes of 1 to 32767 pixels.
void CheckClientSize(const TWindowParams& params) {
    if (params.ClientWidth < 1 || params.ClientHeight < 1 || params.ClientWidth > 32767 ||
        params.ClientHeight > 32767) {
        throw EDisplayError("cannot create the window \"" + params.Caption +
                            "\" with a client area of " + std::to_string(params.ClientWidth) +
                            " by " + std::to_string(params.ClientHeight) +
                            " pixels; each side must be 1 to 32767");
    }
}

xcb_window_t OwnerId(const TWindowParams& params) {
    if (params.Owner == nullptr) {
        return XCB_WINDOW_NONE;
    }
    const auto* owner = dynamic_cast<const TX11Window*>(params.Owner);
    if (owner == nullptr) {
        throw EDisplayError("the owner of the window \"" + params.Caption +
                            "\" is not a window of the same X display");
    }
    return owner->Id();
}

} // namespace

TPoint TX11Window::WantedPlaceOf(const TX11Connection& connection, const TWindowParams& params) {
    if (!params.CenterOnScreen) {
        return {params.Left, params.Top};
    }
    // The frame's size is known only once the window manager has framed the window; centring
    // the client area is off by half the frame at most.
    const xcb_screen_t* screen = connection.Screen();
    return {(int(screen->width_in_pixels) - params.ClientWidth) / 2,
            (int(screen->height_in_pixels) - params.ClientHeight) / 2};
}

TX11Window::TX11Window(TX11WindowContext context, const TWindowParams& params)
    : FContext(context), FId(XCB_WINDOW_NONE),
      FCaption(params.Caption), FClientSize{params.ClientWidth, params.ClientHeight},
      FStayOnTop(params.StayOnTop), FModal(params.Frame == TFrameKind::Dialog),
      FScaleFactor(params.ScaleFactor) {
    CheckClientSize(params);
    const xcb_window_t owner = OwnerId(params);
    TX11Connection& connection = FContext.Connection;
    xcb_connection_t* c = connection.Get();
    FWantedPosition = WantedPlaceOf(connection, params);
    FFramePosition = PlaceFor(FWantedPosition);
    FId = xcb_generate_id(c);
    // No background: until the first Present the server leaves the area alone instead of
    // flashing a colour the toolkit did not choose.
    // The arrow from the start: a window without a cursor shows the root's, a cross on a bare
    // server.
    const std::array<std::uint32_t, 5> values = {
        XCB_BACK_PIXMAP_NONE, 0, EventMask, connection.Colormap(),
        FContext.Cursors.Cursor(TPointerShape::Arrow, FScaleFactor)};
    xcb_create_window(c, connection.Depth(), FId, connection.Screen()->root,
                      std::int16_t(FFramePosition.X), std::int16_t(FFramePosition.Y),
                      std::uint16_t(params.ClientWidth), std::uint16_t(params.ClientHeight), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, connection.Visual(),
                      XCB_CW_BACK_PIXMAP | XCB_CW_BORDER_PIXEL | XCB_CW_EVENT_MASK |
                          XCB_CW_COLORMAP | XCB_CW_CURSOR,
                      values.data());
    try {
        WriteWindowProperties(connection, FId, params, FFramePosition, owner);
        FWriter = std::make_unique<TX11ImageWriter>(connection, FContext.Events, FId, FClientSize);
    } catch (...) {
        xcb_destroy_window(c, FId);
        throw;
    }
    FContext.Windows[FId] = this;
}

TX11Window::~TX11Window() {
    FContext.Windows.erase(FId);
    FWriter.reset();
    xcb_destroy_window(FContext.Connection.Get(), FId);
    xcb_flush(FContext.Connection.Get());
}

void TX11Window::Show() {
    if (FMapped) {
        return;
    }
    if (!FContext.PendingStartupId.empty()) {
        // The first window shown completes the launch: the main window, or the box that says
        // why start-up failed.
        FStartupId = std::exchange(FContext.PendingStartupId, {});
        WriteStartupId(FContext.Connection, FId, FStartupId);
    }
    WriteInitialState(FContext.Connection, FId, FStayOnTop, FModal);
    xcb_map_window(FContext.Connection.Get(), FId);
    FMapped = true;
    FContext.Connection.Flush();
}

void TX11Window::Hide() {
    if (!FMapped) {
        return;
    }
    xcb_connection_t* c = FContext.Connection.Get();
    xcb_unmap_window(c, FId);
    // A window manager learns of a withdrawal from a synthetic UnmapNotify on the root.
    xcb_unmap_notify_event_t notify{};
    notify.response_type = XCB_UNMAP_NOTIFY;
    notify.event = FContext.Connection.Screen()->root;
    notify.window = FId;
    std::array<char, 32> raw{};
    std::memcpy(raw.data(), &notify, sizeof notify);
    xcb_send_event(c, 0, FContext.Connection.Screen()->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   raw.data());
    FMapped = false;
    FExposed = false;
    FFocused = false;
    FContext.Connection.Flush();
}

void TX11Window::Present(std::span<const TRect> rects) {
    if (!FExposed) {
        return;
    }
    FWriter->Put(rects);
    FContext.Connection.Flush();
}

void TX11Window::Rescale(const TWindowParams& params) {
    CheckClientSize(params);
    TX11Connection& connection = FContext.Connection;
    const TSize size{params.ClientWidth, params.ClientHeight};
    if (size != FClientSize) {
        // The old segment goes before the new one is made, so that the two never hold memory
        // together.
        FWriter.reset();
        FWriter = std::make_unique<TX11ImageWriter>(connection, FContext.Events, FId, size);
        FClientSize = size;
        // The hints first: a window manager refuses a size outside the old minimum and maximum.
        WriteNormalHints(connection, FId, FFramePosition, FClientSize);
        const std::array<std::uint32_t, 2> extent = {std::uint32_t(size.Width),
                                                     std::uint32_t(size.Height)};
        xcb_configure_window(connection.Get(), FId,
                             XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, extent.data());
    }
    if (params.ScaleFactor != FScaleFactor) {
        FScaleFactor = params.ScaleFactor;
        const std::uint32_t cursor = FContext.Cursors.Cursor(FPointer, FScaleFactor);
        xcb_change_window_attributes(connection.Get(), FId, XCB_CW_CURSOR, &cursor);
    }
    WriteIcons(connection, FId, params.Icons);
    connection.Flush();
}

void TX11Window::Repaint(const TRect& area) {
    // An exposure sent before the window was withdrawn is no sign that it is on the screen.
    if (!FMapped) {
        return;
    }
    FExposed = true;
    FWriter->Put(std::span<const TRect>(&area, 1));
}

void TX11Window::SetPointer(TPointerShape shape) {
    if (shape == FPointer) {
        return;
    }
    const std::uint32_t cursor = FContext.Cursors.Cursor(shape, FScaleFactor);
    xcb_change_window_attributes(FContext.Connection.Get(), FId, XCB_CW_CURSOR, &cursor);
    FPointer = shape;
    FContext.Connection.Flush();
}

void TX11Window::PointerThemeChanged() {
    const std::uint32_t cursor = FContext.Cursors.Cursor(FPointer, FScaleFactor);
    xcb_change_window_attributes(FContext.Connection.Get(), FId, XCB_CW_CURSOR, &cursor);
}

std::optional<TPoint> TX11Window::ClientOrigin() {
    xcb_connection_t* c = FContext.Connection.Get();
    const TX11Reply<xcb_translate_coordinates_reply_t> reply(xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, FId, FContext.Connection.Screen()->root, 0, 0), nullptr));
    if (!reply) {
        return std::nullopt;
    }
    return TPoint{reply->dst_x, reply->dst_y};
}

void TX11Window::MoveFrameTo(int left, int top) {
    FWantedPosition = {left, top};
    MoveTo(PlaceFor(FWantedPosition));
}

TPoint TX11Window::PlaceFor(TPoint wanted) {
    return PlaceFrame(wanted, FClientSize, FExtents, ReadWorkArea(FContext.Connection));
}

void TX11Window::MoveTo(TPoint place) {
    FFramePosition = place;
    if (!FMapped) {
        WriteNormalHints(FContext.Connection, FId, FFramePosition, FClientSize);
    }
    // With north-west gravity in the size hints, a window manager takes the position of a
    // configure request as that of the outer frame's corner.
    const std::array<std::uint32_t, 2> position = {std::uint32_t(place.X), std::uint32_t(place.Y)};
    xcb_configure_window(FContext.Connection.Get(), FId, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y,
                         position.data());
    FContext.Connection.Flush();
}

bool TX11Window::FrameExtentsChanged() {
    // Only the first time: later the user may have moved the window, and it stays where it is.
    if (FExtentsKnown) {
        return false;
    }
    // The work area goes with the question for the extents, so that one wait brings both.
    const TX11Connection::TWorkAreaCookies area = AskWorkArea(FContext.Connection);
    FExtents = ReadFrameExtents(FContext.Connection, FId);
    FExtentsKnown = true;
    const TPoint place =
        PlaceFrame(FWantedPosition, FClientSize, FExtents, WorkAreaOf(FContext.Connection, area));
    if (place != FFramePosition) {
        MoveTo(place);
    }
    return true;
}

bool TX11Window::SetFocused(bool focused) {
    if (focused == FFocused) {
        return false;
    }
    FFocused = focused;
    return true;
}

void TX11Window::Mapped() {
    if (!FStartupId.empty()) {
        EndStartupSequence(FContext.Connection, FStartupId);
        FStartupId.clear();
    }
}

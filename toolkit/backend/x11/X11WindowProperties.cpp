#include "toolkit/backend/x11/X11WindowProperties.h"

#include "toolkit/backend/x11/X11Connection.h"
#include "toolkit/backend/x11/X11Translate.h"

#include <algorithm>
#include <array>
#include <climits>
#include <string>
#include <unistd.h>
#include <vector>
#include <xcb/xcb_ewmh.h>
#include <xcb/xcb_icccm.h>

namespace {

// _MOTIF_WM_HINTS, the one way to ask for a title bar with a close button only.
constexpr std::uint32_t MwmHintsFunctions = 1U << 0U;
constexpr std::uint32_t MwmHintsDecorations = 1U << 1U;
constexpr std::uint32_t MwmFuncMove = 1U << 2U;
constexpr std::uint32_t MwmFuncClose = 1U << 5U;
constexpr std::uint32_t MwmDecorBorder = 1U << 1U;
constexpr std::uint32_t MwmDecorTitle = 1U << 3U;
constexpr std::uint32_t MwmDecorMenu = 1U << 4U;

void WriteName(TX11Connection& connection, xcb_window_t window, const std::string& caption) {
    xcb_ewmh_connection_t& ewmh = connection.Ewmh();
    const auto length = std::uint32_t(caption.size());
    xcb_ewmh_set_wm_name(&ewmh, window, length, caption.c_str());
    // Window managers that know no EWMH read WM_NAME; a UTF-8 caption is no Latin-1 STRING.
    xcb_icccm_set_wm_name(connection.Get(), window, ewmh.UTF8_STRING, 8, length, caption.c_str());
}

void WriteClass(TX11Connection& connection, xcb_window_t window, const std::string& title) {
    if (title.empty()) {
        throw EDisplayError("a window of the X display needs the application title for its "
                            "class name (WM_CLASS), but the title is empty");
    }
    const std::string value = InstanceNameOf(title) + '\0' + title + '\0';
    xcb_icccm_set_wm_class(connection.Get(), window, std::uint32_t(value.size()), value.c_str());
}

// What a taskbar or an iconified window shows: the application title, as the taskbar entry
// belongs to the application rather than to one of its windows.
void WriteIconName(TX11Connection& connection, xcb_window_t window, const std::string& title) {
    xcb_ewmh_connection_t& ewmh = connection.Ewmh();
    const auto length = std::uint32_t(title.size());
    xcb_ewmh_set_wm_icon_name(&ewmh, window, length, title.c_str());
    // WM_ICON_NAME is a Latin-1 STRING, which ASCII is too; a title with other letters goes as
    // UTF8_STRING, as WM_NAME does, rather than as mangled Latin-1.
    const bool ascii = std::all_of(title.begin(), title.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    xcb_icccm_set_wm_icon_name(connection.Get(), window,
                               ascii ? xcb_atom_t(XCB_ATOM_STRING) : ewmh.UTF8_STRING, 8, length,
                               title.c_str());
}

void WriteOwnerAndProcess(TX11Connection& connection, xcb_window_t window) {
    xcb_ewmh_set_wm_pid(&connection.Ewmh(), window, std::uint32_t(getpid()));
    // _NET_WM_PID means something only together with the machine the process runs on.
    std::array<char, HOST_NAME_MAX + 1> host{};
    if (gethostname(host.data(), host.size() - 1) == 0) {
        const std::string name(host.data());
        xcb_icccm_set_wm_client_machine(connection.Get(), window, XCB_ATOM_STRING, 8,
                                        std::uint32_t(name.size()), name.c_str());
    }
}

void WriteFrame(TX11Connection& connection, xcb_window_t window, const TWindowParams& params,
                xcb_window_t owner) {
    const std::array<std::uint32_t, 5> motif = {
        MwmHintsFunctions | MwmHintsDecorations, MwmFuncMove | MwmFuncClose,
        MwmDecorBorder | MwmDecorTitle | MwmDecorMenu, 0, 0};
    xcb_change_property(connection.Get(), XCB_PROP_MODE_REPLACE, window, connection.MotifWmHints(),
                        connection.MotifWmHints(), 32, std::uint32_t(motif.size()), motif.data());
    xcb_ewmh_connection_t& ewmh = connection.Ewmh();
    // A tool window stays a normal window: the utility type would cost the taskbar entry.
    xcb_atom_t type = ewmh._NET_WM_WINDOW_TYPE_NORMAL;
    if (params.Frame == TFrameKind::Dialog) {
        type = ewmh._NET_WM_WINDOW_TYPE_DIALOG;
        if (owner != XCB_WINDOW_NONE) {
            xcb_icccm_set_wm_transient_for(connection.Get(), window, owner);
        }
    }
    xcb_ewmh_set_wm_window_type(&ewmh, window, 1, &type);
}

} // namespace

void WriteIcons(TX11Connection& connection, xcb_window_t window,
                const std::vector<TPixelBuffer>& icons) {
    if (icons.empty()) {
        return;
    }
    std::vector<std::uint32_t> data;
    for (const TPixelBuffer& icon : icons) {
        data.push_back(std::uint32_t(icon.Width()));
        data.push_back(std::uint32_t(icon.Height()));
        data.insert(data.end(), icon.Data().begin(), icon.Data().end());
    }
    if (data.size() * 4U + 24U > connection.MaxRequestBytes()) {
        throw EDisplayError("the window's icons take " + std::to_string(data.size() * 4U) +
                            " bytes, more than the X display '" + connection.Name() +
                            "' takes in one request; use smaller icons");
    }
    xcb_ewmh_set_wm_icon(&connection.Ewmh(), XCB_PROP_MODE_REPLACE, window,
                         std::uint32_t(data.size()), data.data());
}

void WriteNormalHints(TX11Connection& connection, xcb_window_t window, TPoint position,
                      TSize clientSize) {
    // A user-given position with north-west gravity: the window manager puts the outer
    // frame's corner, not the client area's, at the position. Equal minimum and maximum sizes
    // make the frame unsizeable.
    xcb_size_hints_t hints{};
    xcb_icccm_size_hints_set_position(&hints, 1, position.X, position.Y);
    xcb_icccm_size_hints_set_size(&hints, 1, clientSize.Width, clientSize.Height);
    xcb_icccm_size_hints_set_min_size(&hints, clientSize.Width, clientSize.Height);
    xcb_icccm_size_hints_set_max_size(&hints, clientSize.Width, clientSize.Height);
    xcb_icccm_size_hints_set_win_gravity(&hints, XCB_GRAVITY_NORTH_WEST);
    xcb_icccm_set_wm_normal_hints(connection.Get(), window, &hints);
}

void WriteWindowProperties(TX11Connection& connection, xcb_window_t window,
                           const TWindowParams& params, TPoint position, xcb_window_t owner) {
    WriteName(connection, window, params.Caption);
    WriteClass(connection, window, params.ApplicationTitle);
    WriteIconName(connection, window, params.ApplicationTitle);
    WriteNormalHints(connection, window, position, {params.ClientWidth, params.ClientHeight});
    xcb_icccm_wm_hints_t hints{};
    xcb_icccm_wm_hints_set_input(&hints, 1);
    xcb_icccm_wm_hints_set_normal(&hints);
    xcb_icccm_set_wm_hints(connection.Get(), window, &hints);
    xcb_ewmh_connection_t& ewmh = connection.Ewmh();
    std::array<xcb_atom_t, 2> protocols = {connection.WmDeleteWindow(), ewmh._NET_WM_PING};
    xcb_icccm_set_wm_protocols(connection.Get(), window, ewmh.WM_PROTOCOLS,
                               std::uint32_t(protocols.size()), protocols.data());
    WriteOwnerAndProcess(connection, window);
    WriteFrame(connection, window, params, owner);
    WriteIcons(connection, window, params.Icons);
}

void WriteInitialState(TX11Connection& connection, xcb_window_t window, bool stayOnTop,
                       bool modal) {
    xcb_ewmh_connection_t& ewmh = connection.Ewmh();
    std::vector<xcb_atom_t> state;
    if (stayOnTop) {
        state.push_back(ewmh._NET_WM_STATE_ABOVE);
    }
    if (modal) {
        state.push_back(ewmh._NET_WM_STATE_MODAL);
    }
    if (state.empty()) {
        xcb_delete_property(connection.Get(), window, ewmh._NET_WM_STATE);
        return;
    }
    xcb_ewmh_set_wm_state(&ewmh, window, std::uint32_t(state.size()), state.data());
}

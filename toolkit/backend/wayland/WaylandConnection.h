#pragma once

// The connection to the Wayland compositor that WAYLAND_DISPLAY names, with the globals the
// display needs bound, and the one place that turns a broken connection or a protocol error into
// EDisplayError.
//
// Error policy: a compositor that cannot be reached, or that lacks a global the display cannot
// do without (wl_compositor, wl_shm, xdg_wm_base), raises EDisplayError at construction, so
// that the backend table goes on to the next backend; later, a connection that breaks or a
// request the compositor refuses raises EDisplayError naming the compositor and, for a refused
// request, the interface and the error code.

#include "toolkit/backend/Display.h"
#include "toolkit/backend/wayland/WaylandOutputs.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <poll.h>
#include <span>
#include <string>
#include <vector>

struct wl_display;
struct wl_registry;
struct wl_compositor;
struct wl_subcompositor;
struct wl_shm;
struct wl_seat;
struct xdg_wm_base;
struct xdg_activation_v1;
struct zxdg_decoration_manager_v1;
struct wp_fractional_scale_manager_v1;
struct wp_viewporter;

// Why the Wayland backend cannot be tried here, without trying; null when it may.
const char* WaylandUnavailable();

class TWaylandConnection {
public:
    TWaylandConnection();
    ~TWaylandConnection();
    TWaylandConnection(const TWaylandConnection&) = delete;
    TWaylandConnection& operator=(const TWaylandConnection&) = delete;

    wl_display* Display() const { return FDisplay; }
    wl_compositor* Compositor() const { return FCompositor; }
    wl_shm* Shm() const { return FShm; }
    // Subsurfaces, which the frame a window draws itself is; null where the compositor offers
    // none, and windows there go without that frame.
    wl_subcompositor* Subcompositor() const { return FSubcompositor; }
    xdg_wm_base* WmBase() const { return FWmBase; }
    // Where the compositor draws frames itself when asked (xdg-decoration); null elsewhere.
    zxdg_decoration_manager_v1* Decorations() const { return FDecorations; }
    // Where the compositor offers xdg-activation; null elsewhere.
    xdg_activation_v1* Activation() const { return FActivation; }
    // Where the compositor tells a surface its fractional scale and lets a viewport give the
    // surface's size (both offered): null elsewhere.
    wp_fractional_scale_manager_v1* FractionalScales() const {
        return FViewporter != nullptr ? FFractionalScales : nullptr;
    }
    wp_viewporter* Viewporter() const { return FViewporter; }
    TWaylandOutputs& Outputs() const { return *FOutputs; }
    // The first seat the compositor offers; null where it offers none.
    wl_seat* Seat() const { return FSeat; }
    // The compositor's socket as WAYLAND_DISPLAY names it, for messages.
    const std::string& Name() const { return FName; }

    // Raises EDisplayError when the connection is broken or the compositor has refused a
    // request.
    void Check() const;
    // Sends what is queued; raises when the compositor cannot be written to any more.
    void Flush();
    // Handles what the compositor has sent, waiting for it or for one of watched until
    // deadline (without end when none, not at all when the deadline has passed); each of
    // watched gets what the wait found. False when nothing came from the compositor.
    bool Dispatch(std::optional<TDeadline> deadline, std::span<TWatchedDescriptor> watched = {});
    // Sends everything and handles every answer the compositor gives to it.
    void Roundtrip();

    // The registry's announcements, data being the connection.
    static void OnGlobal(void* data, wl_registry* registry, std::uint32_t name,
                         const char* interface, std::uint32_t version);
    static void OnGlobalRemove(void* data, wl_registry* registry, std::uint32_t name);

private:
    [[noreturn]] void Lost(int error) const;
    void CheckResult(int result) const;
    void Release();

    std::string FName;
    // The descriptors of a wait, kept so that waiting allocates nothing.
    std::vector<pollfd> FPollSet;
    wl_display* FDisplay = nullptr;
    wl_registry* FRegistry = nullptr;
    wl_compositor* FCompositor = nullptr;
    wl_shm* FShm = nullptr;
    wl_subcompositor* FSubcompositor = nullptr;
    xdg_wm_base* FWmBase = nullptr;
    wl_seat* FSeat = nullptr;
    xdg_activation_v1* FActivation = nullptr;
    zxdg_decoration_manager_v1* FDecorations = nullptr;
    wp_fractional_scale_manager_v1* FFractionalScales = nullptr;
    wp_viewporter* FViewporter = nullptr;
    std::unique_ptr<TWaylandOutputs> FOutputs = std::make_unique<TWaylandOutputs>();
};

/*
 * Opens the Wayland connection, binds the globals and moves data over the socket. The constructor
 * connects, listens to the registry and makes one round trip, during which OnGlobal binds what is
 * announced; only then can it tell whether a required global is missing. Afterwards Flush sends
 * requests and Dispatch waits, reads and runs the handlers. Failures of these calls end in Lost,
 * which throws, and Release takes everything down for both the destructor and a constructor that
 * fails.
 */
#include "toolkit/backend/wayland/WaylandConnection.h"

#include "fractional-scale-v1-client-protocol.h"
#include "toolkit/backend/DescriptorWait.h"
#include "viewporter-client-protocol.h"
#include "xdg-activation-v1-client-protocol.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string_view>
#include <utility>
#include <wayland-client.h>

namespace {

// The versions the display is written for: wl_compositor 4 brings damage in buffer
// coordinates, wl_seat 5 the pointer's frames and the keyboard's repeat rate.
constexpr std::uint32_t CompositorVersion = 4;
// These are upper limits, not demands: OnGlobal binds an older version where the compositor offers
// no more. Only CompositorVersion is a minimum as well.
constexpr std::uint32_t ShmVersion = 1;
constexpr std::uint32_t WmBaseVersion = 2;
constexpr std::uint32_t SeatVersion = 5;
constexpr std::uint32_t ActivationVersion = 1;
constexpr std::uint32_t DecorationVersion = 1;
constexpr std::uint32_t SubcompositorVersion = 1;
constexpr std::uint32_t FractionalScaleVersion = 1;
constexpr std::uint32_t ViewporterVersion = 1;

// Runs only while events are being dispatched, and the pong is merely queued until the next flush.
// A program that stops dispatching may therefore be taken for hung by the compositor.
void OnPing(void* /*data*/, xdg_wm_base* base, std::uint32_t serial) {
    xdg_wm_base_pong(base, serial);
}
constexpr xdg_wm_base_listener WmBaseListener = {OnPing};

// libwayland keeps the pointer to a listener instead of copying it, so both listeners need static
// storage.
constexpr wl_registry_listener RegistryListener = {TWaylandConnection::OnGlobal,
                                                   TWaylandConnection::OnGlobalRemove};

// The milliseconds from now to deadline, rounded up so that a wait never ends before it.
} // namespace

// An empty value counts as unset. Without this check wl_display_connect would fall back to its
// default socket name when the variable is unset.
const char* WaylandUnavailable() {
    const char* name = std::getenv("WAYLAND_DISPLAY");
    return name == nullptr || *name == '\0' ? "WAYLAND_DISPLAY is not set" : nullptr;
}

TWaylandConnection::TWaylandConnection() {
    if (const char* unavailable = WaylandUnavailable()) {
        throw EDisplayError(std::string("cannot open the Wayland display: ") + unavailable);
    }
    FName = std::getenv("WAYLAND_DISPLAY");
    FDisplay = wl_display_connect(nullptr);
    if (FDisplay == nullptr) {
        throw EDisplayError("cannot connect to the Wayland compositor '" + FName +
                            "': " + std::strerror(errno));
    }
    // The destructor does not run for an object whose constructor throws, so the handler has to
    // release what was already made. A failed connect throws before this block, when there is
    // nothing to release.
    try {
        FRegistry = wl_display_get_registry(FDisplay);
        wl_registry_add_listener(FRegistry, &RegistryListener, this);
        // Returns once the compositor has answered the registry request, so the globals it has at
        // this point have been through OnGlobal. Before that the pointers tested below are still
        // null.
        Roundtrip();
        // Every one missing is named, so that one fix is enough.
        std::string missing;
        // With wl_shm and xdg_wm_base absent, missing becomes "wl_shm, xdg_wm_base". A
        // wl_compositor of version 3 is listed too, since OnGlobal leaves it unbound.
        for (const auto& [global, name] :
             {std::pair{FCompositor != nullptr, "wl_compositor (version 4 or later)"},
              std::pair{FShm != nullptr, "wl_shm"}, std::pair{FWmBase != nullptr, "xdg_wm_base"}}) {
            if (!global) {
                missing += (missing.empty() ? "" : ", ") + std::string(name);
            }
        }
        if (!missing.empty()) {
            throw EDisplayError("the Wayland compositor '" + FName +
                                "' does not offer what windows need: " + missing);
        }
        xdg_wm_base_add_listener(FWmBase, &WmBaseListener, nullptr);
    } catch (...) {
        Release();
        throw;
    }
}

TWaylandConnection::~TWaylandConnection() {
    Release();
}

// Any global may be null here, as optional ones may not be offered and a failed constructor may
// have bound only some. The pointers are not reset, so this must run just once per object.
void TWaylandConnection::Release() {
    // Reset by hand because the member's own destruction would come after the disconnect, too late
    // for anything in it that still uses the connection.
    FOutputs.reset();
    if (FViewporter != nullptr) {
        wp_viewporter_destroy(FViewporter);
    }
    if (FFractionalScales != nullptr) {
        wp_fractional_scale_manager_v1_destroy(FFractionalScales);
    }
    if (FDecorations != nullptr) {
        zxdg_decoration_manager_v1_destroy(FDecorations);
    }
    if (FActivation != nullptr) {
        xdg_activation_v1_destroy(FActivation);
    }
    if (FSeat != nullptr) {
        wl_seat_destroy(FSeat);
    }
    if (FWmBase != nullptr) {
        xdg_wm_base_destroy(FWmBase);
    }
    if (FShm != nullptr) {
        wl_shm_destroy(FShm);
    }
    if (FSubcompositor != nullptr) {
        wl_subcompositor_destroy(FSubcompositor);
    }
    if (FCompositor != nullptr) {
        wl_compositor_destroy(FCompositor);
    }
    if (FRegistry != nullptr) {
        wl_registry_destroy(FRegistry);
    }
    // Comes last: destroying the proxies above still needs the display they belong to.
    wl_display_disconnect(FDisplay);
}

void TWaylandConnection::OnGlobal(void* data, wl_registry* registry, std::uint32_t name,
                                  const char* interface, std::uint32_t version) {
    auto& self = *static_cast<TWaylandConnection*>(data);
    // Takes the lower of both versions: a seat offered at 9 is bound at 5, one offered at 3 stays
    // at 3. Binding above what this code is written for could bring events its listeners have no
    // handler for.
    const auto bind = [&](const wl_interface* wanted, std::uint32_t newest) {
        return wl_registry_bind(registry, name, wanted, std::min(version, newest));
    };
    const std::string_view kind = interface;
    // The null tests here and below keep the first global of a kind and ignore later ones. An
    // older compositor is passed over, and the constructor then reports it as missing.
    if (kind == wl_compositor_interface.name && self.FCompositor == nullptr &&
        version >= CompositorVersion) {
        self.FCompositor =
            static_cast<wl_compositor*>(bind(&wl_compositor_interface, CompositorVersion));
    } else if (kind == wl_shm_interface.name && self.FShm == nullptr) {
        self.FShm = static_cast<wl_shm*>(bind(&wl_shm_interface, ShmVersion));
    } else if (kind == xdg_wm_base_interface.name && self.FWmBase == nullptr) {
        self.FWmBase = static_cast<xdg_wm_base*>(bind(&xdg_wm_base_interface, WmBaseVersion));
    } else if (kind == xdg_activation_v1_interface.name && self.FActivation == nullptr) {
        self.FActivation =
            static_cast<xdg_activation_v1*>(bind(&xdg_activation_v1_interface, ActivationVersion));
    } else if (kind == zxdg_decoration_manager_v1_interface.name && self.FDecorations == nullptr) {
        self.FDecorations = static_cast<zxdg_decoration_manager_v1*>(
            bind(&zxdg_decoration_manager_v1_interface, DecorationVersion));
    } else if (kind == wl_subcompositor_interface.name && self.FSubcompositor == nullptr) {
        self.FSubcompositor =
            static_cast<wl_subcompositor*>(bind(&wl_subcompositor_interface, SubcompositorVersion));
    } else if (kind == wp_fractional_scale_manager_v1_interface.name &&
               self.FFractionalScales == nullptr) {
        self.FFractionalScales = static_cast<wp_fractional_scale_manager_v1*>(
            bind(&wp_fractional_scale_manager_v1_interface, FractionalScaleVersion));
    } else if (kind == wp_viewporter_interface.name && self.FViewporter == nullptr) {
        self.FViewporter =
            static_cast<wp_viewporter*>(bind(&wp_viewporter_interface, ViewporterVersion));
    } else if (kind == wl_output_interface.name) {
        // Outputs have no null test because there may be several; name is the number by which
        // OnGlobalRemove later refers to one.
        self.FOutputs->Add(registry, name, version);
    } else if (kind == wl_seat_interface.name && self.FSeat == nullptr) {
        self.FSeat = static_cast<wl_seat*>(bind(&wl_seat_interface, SeatVersion));
    }
}

// Of the globals bound here only outputs come and go; the others live as long as the compositor.
void TWaylandConnection::OnGlobalRemove(void* data, wl_registry* /*registry*/, std::uint32_t name) {
    // The registry announces the removal of globals of every kind this way, so name need not
    // belong to an output.
    static_cast<TWaylandConnection*>(data)->FOutputs->Remove(name);
}

void TWaylandConnection::Lost(int error) const {
    const wl_interface* interface = nullptr;
    std::uint32_t object = 0;
    // libwayland sets EPROTO when the compositor has sent a protocol error, and only then are
    // there an interface, object and code to ask for. The interface can still come back null.
    if (error == EPROTO) {
        const std::uint32_t code = wl_display_get_protocol_error(FDisplay, &interface, &object);
        throw EDisplayError(
            "the Wayland compositor '" + FName + "' refused a request of the program (" +
            (interface != nullptr ? interface->name : "an unknown interface") + " error " +
            std::to_string(code) + " on object " + std::to_string(object) + ")");
    }
    throw EDisplayError("the connection to the Wayland compositor '" + FName + "' was lost: " +
                        std::strerror(error) + "; the program cannot go on without its display");
}

void TWaylandConnection::Check() const {
    // An error recorded on a wl_display is fatal and stays, so each later Check raises again.
    if (const int error = wl_display_get_error(FDisplay)) {
        Lost(error);
    }
}

void TWaylandConnection::CheckResult(int result) const {
    if (result < 0) {
        // The display's recorded error goes first, as it tells a refused request from a broken
        // socket; errno serves when none is recorded.
        const int error = wl_display_get_error(FDisplay);
        Lost(error != 0 ? error : errno);
    }
}

void TWaylandConnection::Flush() {
    Check();
    // A full socket (EAGAIN) empties as the compositor reads; the next flush sends the rest.
    if (wl_display_flush(FDisplay) < 0 && errno != EAGAIN) {
        Lost(wl_display_get_error(FDisplay) != 0 ? wl_display_get_error(FDisplay) : errno);
    }
}

void TWaylandConnection::Roundtrip() {
    // Blocks until the compositor answers, with no deadline, and runs the handlers of events that
    // arrive meanwhile.
    CheckResult(wl_display_roundtrip(FDisplay));
}

bool TWaylandConnection::Dispatch(std::optional<TDeadline> deadline,
                                  std::span<TWatchedDescriptor> watched) {
    // prepare_read refuses while events are still queued, so those are handled first. Once it
    // succeeds, the read must be either carried out or cancelled, or other threads reading this
    // display could wait forever.
    while (wl_display_prepare_read(FDisplay) != 0) {
        CheckResult(wl_display_dispatch_pending(FDisplay));
    }
    bool ready = false;
    try {
        // Requests still in the buffer, including those the handlers above have just made, must go
        // out before sleeping; otherwise the wait could be for an answer to something never sent.
        Flush();
        FPollSet.clear();
        // The compositor's socket is entry 0, which shifts the watched descriptors by one:
        // watched[0] is entry 1 and watched[1] entry 2.
        FPollSet.push_back({wl_display_get_fd(FDisplay), POLLIN, 0});
        for (const TWatchedDescriptor& other : watched) {
            FPollSet.push_back({other.Descriptor, other.Events, 0});
        }
        ready = PollUntil(FPollSet, deadline, "the Wayland compositor", FName);
    } catch (...) {
        // Flush and PollUntil may throw while the read is still announced, so it is withdrawn
        // before the exception goes on.
        wl_display_cancel_read(FDisplay);
        throw;
    }
    for (std::size_t i = 0; i < watched.size(); ++i) {
        watched[i].Ready = ready ? FPollSet[i + 1].revents : short(0);
    }
    // Ready with no revents on entry 0 means that only a watched descriptor woke the wait. A
    // hang-up on the socket is not 0 and goes on to the read, where the failure is raised.
    if (!ready || FPollSet[0].revents == 0) {
        wl_display_cancel_read(FDisplay);
        return false;
    }
    // Ends the announced read even when it fails, so no cancel follows. It only moves events into
    // the queue; the dispatch after it calls the handlers.
    CheckResult(wl_display_read_events(FDisplay));
    CheckResult(wl_display_dispatch_pending(FDisplay));
    return true;
}

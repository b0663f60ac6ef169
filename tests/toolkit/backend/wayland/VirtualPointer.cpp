// wayland_virtual_pointer: holds a virtual pointer on the compositor's seat until its standard
// input ends or it is told to stop. A headless compositor without input devices gives its seat
// no pointer; while this runs, the seat has one, and sway's `swaymsg seat - cursor set X Y`,
// `cursor press button1` and `cursor release button1` move and press it as a mouse would.
// Prints "ready" once the pointer exists. Exits 1 with a message when the compositor offers no
// virtual pointers.
//
// Debian ships no description of the wlr virtual-pointer protocol, so the two interfaces are
// declared here from the protocol's documented requests, in their order: the manager's
// create_virtual_pointer(seat, id) and destroy; the pointer's motion, motion_absolute, button,
// axis, frame, axis_source, axis_stop, axis_discrete and destroy. Only creating and destroying
// are sent; the compositor moves the pointer itself.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <unistd.h>
#include <wayland-client.h>

namespace {

const wl_interface* NoTypes[] = {nullptr, nullptr, nullptr, nullptr, nullptr};
extern const wl_interface VirtualPointerInterface;
const wl_interface* CreateTypes[] = {&wl_seat_interface, &VirtualPointerInterface};

const wl_message ManagerRequests[] = {
    {"create_virtual_pointer", "?on", CreateTypes},
    {"destroy", "", NoTypes},
};
const wl_interface ManagerInterface = {
    "zwlr_virtual_pointer_manager_v1", 1, 2, ManagerRequests, 0, nullptr};

const wl_message PointerRequests[] = {
    {"motion", "uff", NoTypes},   {"motion_absolute", "uuuuu", NoTypes},
    {"button", "uuu", NoTypes},   {"axis", "uuf", NoTypes},
    {"frame", "", NoTypes},       {"axis_source", "u", NoTypes},
    {"axis_stop", "uu", NoTypes}, {"axis_discrete", "uufi", NoTypes},
    {"destroy", "", NoTypes},
};
const wl_interface VirtualPointerInterface = {"zwlr_virtual_pointer_v1", 1, 9,
                                              PointerRequests,           0, nullptr};

constexpr std::uint32_t CreateOpcode = 0;
constexpr std::uint32_t PointerDestroyOpcode = 8;

struct TGlobals {
    wl_seat* Seat = nullptr;
    wl_proxy* Manager = nullptr;
};

void OnGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
              std::uint32_t /*version*/) {
    auto& globals = *static_cast<TGlobals*>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && globals.Seat == nullptr) {
        globals.Seat =
            static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    } else if (std::strcmp(interface, ManagerInterface.name) == 0) {
        globals.Manager =
            static_cast<wl_proxy*>(wl_registry_bind(registry, name, &ManagerInterface, 1));
    }
}
void OnGlobalRemove(void* /*data*/, wl_registry* /*registry*/, std::uint32_t /*name*/) {}
const wl_registry_listener RegistryListener = {OnGlobal, OnGlobalRemove};

} // namespace

int main() {
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "wayland_virtual_pointer: cannot connect to the compositor\n");
        return 1;
    }
    TGlobals globals;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &RegistryListener, &globals);
    wl_display_roundtrip(display);
    if (globals.Manager == nullptr || globals.Seat == nullptr) {
        std::fprintf(stderr, "wayland_virtual_pointer: the compositor offers no %s\n",
                     globals.Seat == nullptr ? "seat" : ManagerInterface.name);
        return 1;
    }
    wl_proxy* pointer = wl_proxy_marshal_constructor(
        globals.Manager, CreateOpcode, &VirtualPointerInterface, globals.Seat, nullptr);
    if (wl_display_roundtrip(display) < 0) {
        std::fprintf(stderr, "wayland_virtual_pointer: the compositor refused the pointer\n");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    // Until standard input ends, answering the compositor meanwhile.
    pollfd fds[] = {{0, POLLIN, 0}, {wl_display_get_fd(display), POLLIN, 0}};
    for (;;) {
        wl_display_flush(display);
        if (poll(fds, 2, -1) < 0) {
            break;
        }
        if (fds[0].revents != 0) {
            char byte = 0;
            if (read(0, &byte, 1) <= 0) {
                break;
            }
        }
        if (fds[1].revents != 0 && wl_display_dispatch(display) < 0) {
            std::fprintf(stderr, "wayland_virtual_pointer: the compositor went away\n");
            return 1;
        }
    }
    wl_proxy_marshal(pointer, PointerDestroyOpcode);
    wl_proxy_destroy(pointer);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}

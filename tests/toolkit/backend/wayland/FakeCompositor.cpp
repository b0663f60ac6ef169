// wayland_fake_compositor [--without GLOBAL]... [--scale N]: a compositor that shows nothing,
// for the tests of what the Wayland display does with what a compositor offers, says and does
// wrong. It offers wl_compositor, wl_shm, wl_seat (with a pointer), xdg_wm_base,
// zxdg_decoration_manager_v1, xdg_activation_v1, wp_fractional_scale_manager_v1 and wp_viewporter,
// less each GLOBAL named, on a socket of its own in XDG_RUNTIME_DIR, and prints "ready SOCKET" once
// clients may connect. Every surface is told the preferred scale N (in 120ths, 120 unless told)
// when it asks, and a toplevel configured activated on its first commit; a window gets the
// decoration mode it asks for (so that its buffer is its client area alone); frames are done and
// buffers released as soon as they are committed.
//
// It prints, a line each:
//   activate TOKEN                          xdg_activation_v1.activate with TOKEN
//   [window ]buffer WxH scale S destination DWxDH
//       a commit that brought a buffer of W by H pixels, at buffer scale S, viewport
//       destination DW by DH (-1x-1 where none was set); "window " where the surface has an
//       xdg_surface (the pointer's has none)
// and takes, a line each, on standard input:
//   preferred-scale N     tells every surface's fractional scale object N
//   error INTERFACE CODE  posts the protocol error CODE on the newest object of INTERFACE
//   press X Y             the seat's pointer enters the last window shown at X, Y (in the
//                         surface's units) and presses and releases the left button there
//   pixel X Y             prints "pixel RRGGBB": the colour at X, Y of the last buffer a
//                         window committed
// It ends when its standard input does, 0 then; 2 on a wrong command line or command.
//
// Every request goes through one dispatcher, which makes the objects a request creates, ends
// those it destroys and acts on the few requests the tests watch; the rest it ignores.

#include "fractional-scale-v1-server-protocol.h"
#include "viewporter-server-protocol.h"
#include "xdg-activation-v1-server-protocol.h"
#include "xdg-decoration-unstable-v1-server-protocol.h"
#include "xdg-shell-server-protocol.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <utility>
#include <vector>
#include <wayland-server.h>

namespace {

// What a surface's next commit applies.
struct TSurfaceState {
    // The surface has an xdg_surface: it is a window's, not the pointer's.
    bool Window = false;
    // The surface's toplevel, configured in answer to the surface's first commit after it got
    // the role, as compositors do.
    wl_resource* XdgSurface = nullptr;
    wl_resource* Toplevel = nullptr;
    bool Configured = false;
    wl_resource* Buffer = nullptr;
    bool Attached = false;
    int Scale = 1;
    int DestinationWidth = -1;
    int DestinationHeight = -1;
    std::vector<wl_resource*> Frames;
};

struct TCompositor {
    wl_display* Display = nullptr;
    std::uint32_t PreferredScale = 120;
    // Every object made through the dispatcher, oldest first.
    std::vector<wl_resource*> Objects;
    std::map<wl_resource*, TSurfaceState> Surfaces;
    // Each viewport's surface, and each xdg_surface's.
    std::map<wl_resource*, wl_resource*> Viewports;
    std::map<wl_resource*, wl_resource*> XdgSurfaces;
    std::string Input;
    // The pixels of the last buffer a window committed, 0xAARRGGBB, row after row.
    std::vector<std::uint32_t> Pixels;
    int Width = 0;
    wl_resource* LastWindow = nullptr;
};

TCompositor Compositor;
// The dispatcher needs an implementation to be called; none of its own is.
const int Implementation = 0;

int Dispatch(const void* implementation, void* target, std::uint32_t opcode,
             const wl_message* message, wl_argument* args);

void Forget(wl_resource* resource) {
    std::erase(Compositor.Objects, resource);
    Compositor.Surfaces.erase(resource);
    Compositor.Viewports.erase(resource);
    Compositor.XdgSurfaces.erase(resource);
    if (Compositor.LastWindow == resource) {
        Compositor.LastWindow = nullptr;
    }
    for (auto& [surface, state] : Compositor.Surfaces) {
        std::erase(state.Frames, resource);
        if (state.Toplevel == resource || state.XdgSurface == resource) {
            state.Toplevel = nullptr;
            state.XdgSurface = nullptr;
        }
    }
}

wl_resource* Make(wl_client* client, const wl_interface* interface, int version, std::uint32_t id) {
    wl_resource* resource = wl_resource_create(client, interface, version, id);
    if (resource == nullptr) {
        wl_client_post_no_memory(client);
        return nullptr;
    }
    wl_resource_set_dispatcher(resource, Dispatch, &Implementation, nullptr, Forget);
    Compositor.Objects.push_back(resource);
    return resource;
}

void Created(wl_resource* parent, wl_resource* made, std::string_view request);

void Bind(wl_client* client, void* data, std::uint32_t version, std::uint32_t id) {
    if (wl_resource* made =
            Make(client, static_cast<const wl_interface*>(data), int(version), id)) {
        Created(nullptr, made, "bind");
    }
}

bool Is(wl_resource* resource, const wl_interface& interface) {
    return std::strcmp(wl_resource_get_class(resource), interface.name) == 0;
}

// Keeps what a window's buffer shows, which the client may change once it has it back.
void KeepPixels(wl_shm_buffer* shm) {
    const int width = wl_shm_buffer_get_width(shm);
    const int height = wl_shm_buffer_get_height(shm);
    const auto stride = std::size_t(wl_shm_buffer_get_stride(shm));
    Compositor.Width = width;
    Compositor.Pixels.resize(std::size_t(width) * std::size_t(height));
    wl_shm_buffer_begin_access(shm);
    const auto* data = static_cast<const unsigned char*>(wl_shm_buffer_get_data(shm));
    for (int y = 0; y < height; ++y) {
        std::memcpy(&Compositor.Pixels[std::size_t(y) * std::size_t(width)],
                    data + std::size_t(y) * stride, std::size_t(width) * sizeof(std::uint32_t));
    }
    wl_shm_buffer_end_access(shm);
}

// The toplevel activated, at the size it asks for, and the configure that makes it so.
void Configure(TSurfaceState& state) {
    wl_array states{};
    wl_array_init(&states);
    *static_cast<std::uint32_t*>(wl_array_add(&states, sizeof(std::uint32_t))) =
        XDG_TOPLEVEL_STATE_ACTIVATED;
    xdg_toplevel_send_configure(state.Toplevel, 0, 0, &states);
    wl_array_release(&states);
    xdg_surface_send_configure(state.XdgSurface, wl_display_next_serial(Compositor.Display));
    state.Configured = true;
}

void Commit(wl_resource* surface, TSurfaceState& state) {
    if (state.Toplevel != nullptr && !state.Configured) {
        Configure(state);
    }
    // Destroying a callback takes it out of the list, which is taken first.
    for (wl_resource* frame : std::exchange(state.Frames, {})) {
        wl_callback_send_done(frame, 0);
        wl_resource_destroy(frame);
    }
    if (!state.Attached) {
        return;
    }
    state.Attached = false;
    if (state.Buffer == nullptr) {
        return;
    }
    wl_shm_buffer* shm = wl_shm_buffer_get(state.Buffer);
    if (shm == nullptr) {
        wl_resource_post_error(state.Buffer, 0, "the fake compositor takes wl_shm buffers only");
        return;
    }
    if (state.Window) {
        Compositor.LastWindow = surface;
        KeepPixels(shm);
    }
    std::printf("%sbuffer %dx%d scale %d destination %dx%d\n", state.Window ? "window " : "",
                wl_shm_buffer_get_width(shm), wl_shm_buffer_get_height(shm), state.Scale,
                state.DestinationWidth, state.DestinationHeight);
    // What a buffer holds is read at once, so the client may have it back at once.
    wl_buffer_send_release(state.Buffer);
    state.Buffer = nullptr;
}

void Created(wl_resource* parent, wl_resource* made, std::string_view request) {
    if (Is(made, wl_seat_interface)) {
        wl_seat_send_capabilities(made, WL_SEAT_CAPABILITY_POINTER);
    } else if (Is(made, wl_surface_interface)) {
        Compositor.Surfaces[made] = {};
    } else if (Is(made, wl_callback_interface) && request == "frame") {
        Compositor.Surfaces[parent].Frames.push_back(made);
    } else if (Is(made, xdg_toplevel_interface) && Compositor.XdgSurfaces.contains(parent)) {
        TSurfaceState& state = Compositor.Surfaces[Compositor.XdgSurfaces[parent]];
        state.XdgSurface = parent;
        state.Toplevel = made;
        state.Configured = false;
    } else if (Is(made, wp_fractional_scale_v1_interface)) {
        wp_fractional_scale_v1_send_preferred_scale(made, Compositor.PreferredScale);
    }
}

int Dispatch(const void* /*implementation*/, void* target, std::uint32_t /*opcode*/,
             const wl_message* message, wl_argument* args) {
    // A resource begins with its object, which is what the dispatcher is given.
    auto* resource = static_cast<wl_resource*>(target);
    const std::string_view request = message->name;
    std::vector<wl_resource*> made;
    std::size_t arg = 0;
    for (const char* type = message->signature; *type != '\0'; ++type) {
        if (*type == '?' || (*type >= '0' && *type <= '9')) {
            continue;
        }
        if (*type == 'n') {
            made.push_back(Make(wl_resource_get_client(resource), message->types[arg],
                                wl_resource_get_version(resource), args[arg].n));
        }
        ++arg;
    }
    const auto objectArgument = [&](std::size_t at) {
        return static_cast<wl_resource*>(static_cast<void*>(args[at].o));
    };
    if (Is(resource, wl_surface_interface)) {
        TSurfaceState& state = Compositor.Surfaces[resource];
        if (request == "attach") {
            state.Buffer = objectArgument(0);
            state.Attached = true;
        } else if (request == "set_buffer_scale") {
            state.Scale = args[0].i;
        } else if (request == "commit") {
            Commit(resource, state);
        }
    } else if (Is(resource, xdg_wm_base_interface) && request == "get_xdg_surface") {
        Compositor.Surfaces[objectArgument(1)].Window = true;
        Compositor.XdgSurfaces[made.front()] = objectArgument(1);
    } else if (Is(resource, wp_viewporter_interface) && request == "get_viewport") {
        Compositor.Viewports[made.front()] = objectArgument(1);
    } else if (Is(resource, wp_viewport_interface) && request == "set_destination") {
        const auto viewport = Compositor.Viewports.find(resource);
        if (viewport != Compositor.Viewports.end()) {
            TSurfaceState& state = Compositor.Surfaces[viewport->second];
            state.DestinationWidth = args[0].i;
            state.DestinationHeight = args[1].i;
        }
    } else if (Is(resource, zxdg_toplevel_decoration_v1_interface) && request == "set_mode") {
        zxdg_toplevel_decoration_v1_send_configure(resource, args[0].u);
    } else if (Is(resource, xdg_activation_v1_interface) && request == "activate") {
        std::printf("activate %s\n", args[0].s);
    }
    for (wl_resource* object : made) {
        if (object != nullptr) {
            Created(resource, object, request);
        }
    }
    if (request == "destroy" || request == "release") {
        wl_resource_destroy(resource);
    }
    return 0;
}

[[noreturn]] void Refuse(const std::string& why) {
    std::fprintf(stderr, "wayland_fake_compositor: %s\n", why.c_str());
    std::exit(2);
}

// The left button pressed and released at x, y of the last window shown, by every pointer.
void Press(int x, int y) {
    if (Compositor.LastWindow == nullptr) {
        Refuse("no window to press");
    }
    constexpr std::uint32_t LeftButton = 0x110;
    const auto frame = [](wl_resource* pointer) {
        if (wl_resource_get_version(pointer) >= WL_POINTER_FRAME_SINCE_VERSION) {
            wl_pointer_send_frame(pointer);
        }
    };
    for (wl_resource* pointer : Compositor.Objects) {
        if (!Is(pointer, wl_pointer_interface) ||
            wl_resource_get_client(pointer) != wl_resource_get_client(Compositor.LastWindow)) {
            continue;
        }
        wl_display* display = Compositor.Display;
        wl_pointer_send_enter(pointer, wl_display_next_serial(display), Compositor.LastWindow,
                              wl_fixed_from_int(x), wl_fixed_from_int(y));
        frame(pointer);
        for (const auto state :
             {WL_POINTER_BUTTON_STATE_PRESSED, WL_POINTER_BUTTON_STATE_RELEASED}) {
            wl_pointer_send_button(pointer, wl_display_next_serial(display), 0, LeftButton, state);
            frame(pointer);
        }
    }
}

void Command(const std::string& line) {
    std::istringstream words(line);
    std::string verb;
    words >> verb;
    if (verb == "preferred-scale" && words >> Compositor.PreferredScale) {
        for (wl_resource* object : Compositor.Objects) {
            if (Is(object, wp_fractional_scale_v1_interface)) {
                wp_fractional_scale_v1_send_preferred_scale(object, Compositor.PreferredScale);
            }
        }
        return;
    }
    std::string interface;
    std::uint32_t code = 0;
    if (verb == "error" && words >> interface >> code) {
        const auto newest = std::find_if(
            Compositor.Objects.rbegin(), Compositor.Objects.rend(),
            [&](wl_resource* object) { return interface == wl_resource_get_class(object); });
        if (newest == Compositor.Objects.rend()) {
            Refuse("no object of the interface " + interface + " to post an error on");
        }
        wl_resource_post_error(*newest, code, "the test asked for error %u", code);
        return;
    }
    int x = 0;
    int y = 0;
    if (verb == "press" && words >> x >> y) {
        Press(x, y);
        return;
    }
    if (verb == "pixel" && words >> x >> y) {
        if (x < 0 || y < 0 || x >= Compositor.Width ||
            std::size_t(y) * std::size_t(Compositor.Width) >= Compositor.Pixels.size()) {
            Refuse("no pixel at " + std::to_string(x) + "," + std::to_string(y));
        }
        std::printf(
            "pixel %06X\n",
            Compositor.Pixels[std::size_t(y) * std::size_t(Compositor.Width) + std::size_t(x)] &
                0xFFFFFFU);
        return;
    }
    Refuse("unknown command: " + line);
}

int ReadCommands(int fd, std::uint32_t /*mask*/, void* /*data*/) {
    char chunk[256];
    const ssize_t got = read(fd, chunk, sizeof chunk);
    if (got <= 0) {
        wl_display_terminate(Compositor.Display);
        return 0;
    }
    Compositor.Input.append(chunk, std::size_t(got));
    for (std::size_t end = 0; (end = Compositor.Input.find('\n')) != std::string::npos;) {
        const std::string line = Compositor.Input.substr(0, end);
        Compositor.Input.erase(0, end + 1);
        Command(line);
    }
    wl_display_flush_clients(Compositor.Display);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::vector<std::string> without;
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "--without" && i + 1 < argc) {
            without.emplace_back(argv[++i]);
        } else if (option == "--scale" && i + 1 < argc) {
            Compositor.PreferredScale = std::uint32_t(std::strtoul(argv[++i], nullptr, 10));
        } else {
            Refuse("usage: wayland_fake_compositor [--without GLOBAL]... [--scale N]");
        }
    }
    Compositor.Display = wl_display_create();
    const char* socket = wl_display_add_socket_auto(Compositor.Display);
    if (socket == nullptr) {
        Refuse("cannot make a socket in XDG_RUNTIME_DIR");
    }
    const auto offered = [&](const wl_interface& interface) {
        return std::find(without.begin(), without.end(), interface.name) == without.end();
    };
    if (offered(wl_shm_interface)) {
        wl_display_init_shm(Compositor.Display);
    }
    for (const wl_interface* interface :
         {&wl_compositor_interface, &wl_seat_interface, &xdg_wm_base_interface,
          &zxdg_decoration_manager_v1_interface, &xdg_activation_v1_interface,
          &wp_fractional_scale_manager_v1_interface, &wp_viewporter_interface}) {
        if (offered(*interface)) {
            wl_global_create(Compositor.Display, interface, interface->version,
                             const_cast<wl_interface*>(interface), Bind);
        }
    }
    wl_event_source* commands =
        wl_event_loop_add_fd(wl_display_get_event_loop(Compositor.Display), STDIN_FILENO,
                             WL_EVENT_READABLE, ReadCommands, nullptr);
    std::printf("ready %s\n", socket);
    wl_display_run(Compositor.Display);
    // The loop frees its own sources only when they are removed.
    wl_event_source_remove(commands);
    wl_display_destroy_clients(Compositor.Display);
    wl_display_destroy(Compositor.Display);
    return 0;
}

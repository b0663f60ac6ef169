// The same-frame floor on Wayland: the drill's first view (FloorScene.h) drawn by a program
// written by hand on libwayland-client, xdg-shell and wl_shm, and no toolkit, for the start-up
// figures of scripts/run-benchmarks.sh on a compositor. It does what any Wayland window must
// before its first frame and nothing more: binds the compositor, wl_shm and xdg_wm_base, makes
// an xdg-shell toplevel with the drill's caption and equal minimum and maximum size (so that a
// tiling compositor floats it at its size, as it does the drill), commits it empty, and while
// the compositor answers with the first configure draws the frame into one wl_shm buffer of
// XRGB8888, whose bytes are the frame's own layout; then it acknowledges, attaches, damages
// and commits. Afterwards it only answers pings and ends when it is closed or killed.

#include "bench/WaylandClientParts.h"
#include "bench/floor/FloorScene.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <wayland-client.h>
#include <xdg-shell-client-protocol.h>

namespace {

constexpr const char* AppId = "drill_wayland_floor";
constexpr int Stride = TFloorScene::Width * 4;

[[noreturn]] void Fail(const std::string& message) {
    throw std::runtime_error(message);
}

class TWaylandFloor {
public:
    TWaylandFloor();
    ~TWaylandFloor();
    TWaylandFloor(const TWaylandFloor&) = delete;
    TWaylandFloor& operator=(const TWaylandFloor&) = delete;

    void Run();

private:
    static void OnGlobal(void* data, wl_registry* registry, std::uint32_t name,
                         const char* interface, std::uint32_t version);
    static void OnGlobalRemove(void* data, wl_registry* registry, std::uint32_t name);
    static void OnPing(void* data, xdg_wm_base* base, std::uint32_t serial);
    static void OnSurfaceConfigure(void* data, xdg_surface* surface, std::uint32_t serial);
    static void OnToplevelConfigure(void* data, xdg_toplevel* toplevel, std::int32_t width,
                                    std::int32_t height, wl_array* states);
    static void OnClose(void* data, xdg_toplevel* toplevel);

    static const wl_registry_listener RegistryListener;
    static const xdg_wm_base_listener WmBaseListener;
    static const xdg_surface_listener SurfaceListener;
    static const xdg_toplevel_listener ToplevelListener;

    void CreateWindow();
    void PrepareBuffer();

    wl_display* FDisplay = nullptr;
    wl_compositor* FCompositor = nullptr;
    wl_shm* FShm = nullptr;
    xdg_wm_base* FWmBase = nullptr;
    wl_surface* FSurface = nullptr;
    xdg_surface* FXdgSurface = nullptr;
    xdg_toplevel* FToplevel = nullptr;
    std::unique_ptr<TShmBuffer> FBuffer;
    bool FPresented = false;
    bool FClosed = false;
    TFloorScene FScene;
};

const wl_registry_listener TWaylandFloor::RegistryListener = {&OnGlobal, &OnGlobalRemove};
const xdg_wm_base_listener TWaylandFloor::WmBaseListener = {&OnPing};
const xdg_surface_listener TWaylandFloor::SurfaceListener = {&OnSurfaceConfigure};
// Bound at version 1, xdg_wm_base sends neither the bounds nor the capabilities.
const xdg_toplevel_listener TWaylandFloor::ToplevelListener = {&OnToplevelConfigure, &OnClose,
                                                               nullptr, nullptr};

TWaylandFloor::TWaylandFloor() {
    // In the body: the globals land in fields that are initialised before it runs.
    FDisplay = ConnectAndListGlobals(RegistryListener, this);
    if (FCompositor == nullptr || FShm == nullptr || FWmBase == nullptr) {
        Fail(std::string("the compositor offers no ") + (FCompositor == nullptr
                                                             ? "wl_compositor of version 4"
                                                         : FShm == nullptr ? "wl_shm"
                                                                           : "xdg_wm_base"));
    }
}

TWaylandFloor::~TWaylandFloor() {
    // The buffer's proxy goes before the connection it belongs to.
    FBuffer.reset();
    wl_display_disconnect(FDisplay);
}

void TWaylandFloor::OnGlobal(void* data, wl_registry* registry, std::uint32_t name,
                             const char* interface, std::uint32_t version) {
    auto& floor = *static_cast<TWaylandFloor*>(data);
    if (std::strcmp(interface, wl_compositor_interface.name) == 0 && version >= 4) {
        // Version 4 is the first with damage in buffer coordinates.
        floor.FCompositor = static_cast<wl_compositor*>(
            wl_registry_bind(registry, name, &wl_compositor_interface, 4));
    } else if (std::strcmp(interface, wl_shm_interface.name) == 0) {
        floor.FShm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    } else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0) {
        // Version 1 has everything the floor asks for.
        floor.FWmBase =
            static_cast<xdg_wm_base*>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
        xdg_wm_base_add_listener(floor.FWmBase, &WmBaseListener, &floor);
    }
}

void TWaylandFloor::OnGlobalRemove(void* /*data*/, wl_registry* /*registry*/,
                                   std::uint32_t /*name*/) {}

void TWaylandFloor::OnPing(void* /*data*/, xdg_wm_base* base, std::uint32_t serial) {
    xdg_wm_base_pong(base, serial);
}

// The first configure lets the frame be shown; later ones (focus, for example) change nothing
// of a window of fixed size, and only need their acknowledgement and a commit.
void TWaylandFloor::OnSurfaceConfigure(void* data, xdg_surface* surface, std::uint32_t serial) {
    auto& floor = *static_cast<TWaylandFloor*>(data);
    xdg_surface_ack_configure(surface, serial);
    if (!floor.FPresented) {
        wl_surface_attach(floor.FSurface, floor.FBuffer->Buffer(), 0, 0);
        wl_surface_damage_buffer(floor.FSurface, 0, 0, TFloorScene::Width, TFloorScene::Height);
        floor.FPresented = true;
    }
    wl_surface_commit(floor.FSurface);
}

void TWaylandFloor::OnToplevelConfigure(void* /*data*/, xdg_toplevel* /*toplevel*/,
                                        std::int32_t /*width*/, std::int32_t /*height*/,
                                        wl_array* /*states*/) {}

void TWaylandFloor::OnClose(void* data, xdg_toplevel* /*toplevel*/) {
    static_cast<TWaylandFloor*>(data)->FClosed = true;
}

void TWaylandFloor::CreateWindow() {
    FSurface = wl_compositor_create_surface(FCompositor);
    FXdgSurface = xdg_wm_base_get_xdg_surface(FWmBase, FSurface);
    xdg_surface_add_listener(FXdgSurface, &SurfaceListener, this);
    FToplevel = xdg_surface_get_toplevel(FXdgSurface);
    xdg_toplevel_add_listener(FToplevel, &ToplevelListener, this);
    xdg_toplevel_set_title(FToplevel, TFloorScene::Caption);
    xdg_toplevel_set_app_id(FToplevel, AppId);
    xdg_toplevel_set_min_size(FToplevel, TFloorScene::Width, TFloorScene::Height);
    xdg_toplevel_set_max_size(FToplevel, TFloorScene::Width, TFloorScene::Height);
    wl_surface_commit(FSurface);
    wl_display_flush(FDisplay);
}

// The buffer's memory is a file of its own in memory, shared with the compositor; the frame is
// drawn into it while the compositor prepares the first configure.
void TWaylandFloor::PrepareBuffer() {
    FBuffer = std::make_unique<TShmBuffer>(FShm, "drill_wayland_floor", TFloorScene::Width,
                                           TFloorScene::Height, Stride, WL_SHM_FORMAT_XRGB8888);
    FScene.DrawFrame(
        {static_cast<std::uint32_t*>(FBuffer->Pixels()), TFloorScene::Width, TFloorScene::Height});
}

void TWaylandFloor::Run() {
    CreateWindow();
    PrepareBuffer();
    while (!FClosed) {
        if (wl_display_dispatch(FDisplay) < 0) {
            FailConnection(FDisplay);
        }
    }
}

} // namespace

int main() {
    try {
        TWaylandFloor floor;
        floor.Run();
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "drill_wayland_floor: %s\n", error.what());
        return 1;
    }
}

// What the benchmarks' own Wayland clients (the floor and the start-up probe) do alike: the
// connection with its globals, its failure told with the reason, and a wl_shm buffer over memory
// of the client's own. Each throws std::runtime_error with the reason when it cannot.
#pragma once

#include <cstddef>
#include <cstdint>
#include <wayland-client.h>

// Connects to the compositor named by WAYLAND_DISPLAY and hands its globals to listener, with
// data, in one round trip.
wl_display* ConnectAndListGlobals(const wl_registry_listener& listener, void* data);

// Throws what broke the connection: the compositor's protocol error with its interface and
// code, or the system's error.
[[noreturn]] void FailConnection(wl_display* display);

class TShmBuffer {
public:
    // A buffer of width by height pixels of the format, stride bytes a row, in a file in memory
    // named name.
    TShmBuffer(wl_shm* shm, const char* name, std::uint32_t width, std::uint32_t height,
               std::uint32_t stride, std::uint32_t format);
    ~TShmBuffer();
    TShmBuffer(const TShmBuffer&) = delete;
    TShmBuffer& operator=(const TShmBuffer&) = delete;

    wl_buffer* Buffer() const { return FBuffer; }
    void* Pixels() const { return FPixels; }

private:
    std::size_t FBytes = 0;
    void* FPixels = nullptr;
    wl_buffer* FBuffer = nullptr;
};

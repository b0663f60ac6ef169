/*
 * Sets up a Wayland client's connection and gives it pixel memory shared with the compositor.
 * Connecting runs the caller's registry listener before it returns, so whatever data points to
 * must be ready by then. The wl_shm bound there can then back a TShmBuffer, which must be
 * destroyed before the display is disconnected.
 */
#include "bench/WaylandClientParts.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

wl_display* ConnectAndListGlobals(const wl_registry_listener& listener, void* data) {
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        throw std::runtime_error("cannot connect to the compositor named by WAYLAND_DISPLAY");
    }
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &listener, data);
    // The round trip returns only after the compositor has answered everything sent before it, so
    // the listener has seen each global announced so far.
    if (wl_display_roundtrip(display) < 0) {
        FailConnection(display);
    }
    // The globals are bound; later changes to the list do not matter to a short-lived client.
    wl_registry_destroy(registry);
    return display;
}

void FailConnection(wl_display* display) {
    const int error = wl_display_get_error(display);
    // EPROTO means the compositor sent an error event, and only then do the interface and code
    // hold details; other values are plain errno codes.
    if (error == EPROTO) {
        const wl_interface* interface = nullptr;
        std::uint32_t id = 0;
        const std::uint32_t code = wl_display_get_protocol_error(display, &interface, &id);
        throw std::runtime_error("the compositor reported protocol error " + std::to_string(code) +
                                 " on " +
                                 (interface != nullptr ? interface->name : "an unknown interface"));
    }
    throw std::runtime_error(std::string("the connection to the compositor was lost: ") +
                             std::strerror(error));
}

// The stride is widened before multiplying: 7680 bytes a row by 1080 rows gives 8294400 bytes.
TShmBuffer::TShmBuffer(wl_shm* shm, const char* name, std::uint32_t width, std::uint32_t height,
                       std::uint32_t stride, std::uint32_t format)
    : FBytes(std::size_t{stride} * height) {
    const int fd = memfd_create(name, MFD_CLOEXEC);
    // A new memory file is empty, so it must be grown before its pages can be touched.
    if (fd < 0 || ftruncate(fd, static_cast<off_t>(FBytes)) != 0) {
        // Saved first, because close may overwrite errno.
        const int error = errno;
        if (fd >= 0) {
            close(fd);
        }
        throw std::runtime_error("no memory file of " + std::to_string(FBytes) +
                                 " bytes for a wl_shm buffer: " + std::strerror(error));
    }
    FPixels = mmap(nullptr, FBytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (FPixels == MAP_FAILED) {
        FPixels = nullptr;
        const int error = errno;
        close(fd);
        throw std::runtime_error(std::string("the memory of a wl_shm buffer cannot be mapped: ") +
                                 std::strerror(error));
    }
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<std::int32_t>(FBytes));
    FBuffer = wl_shm_pool_create_buffer(pool, 0, static_cast<std::int32_t>(width),
                                        static_cast<std::int32_t>(height),
                                        static_cast<std::int32_t>(stride), format);
    // The buffer keeps the pool's memory alive on the compositor's side, so the pool object can go
    // at once.
    wl_shm_pool_destroy(pool);
    // The pool holds the file now.
    close(fd);
}

TShmBuffer::~TShmBuffer() {
    if (FBuffer != nullptr) {
        wl_buffer_destroy(FBuffer);
    }
    if (FPixels != nullptr) {
        munmap(FPixels, FBytes);
    }
}

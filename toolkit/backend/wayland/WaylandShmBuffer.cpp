/*
 * Creates an image in memory shared with the compositor and refreshes it by copying stale
 * rectangles only. The constructor makes the file, sizes, seals and maps it, then wraps it in a
 * wl_buffer; a step that raises after the file exists closes the descriptor first, as no
 * destructor runs then. Lags gathers rectangles between showings and CatchUp copies and forgets
 * them. CatchUp does not look at Busy, so the caller must pick a released buffer.
 */
#include "toolkit/backend/wayland/WaylandShmBuffer.h"

#include "toolkit/backend/Display.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

namespace {

constexpr wl_buffer_listener BufferListener = {
    [](void* data, wl_buffer* /*buffer*/) { static_cast<TWaylandShmBuffer*>(data)->Released(); }};

[[noreturn]] void Fail(const char* what) {
    throw EDisplayError(std::string("the window's image for the Wayland compositor could not be ") +
                        what + ": " + std::strerror(errno));
}

} // namespace

TWaylandShmBuffer::TWaylandShmBuffer(wl_shm* shm, int width, int height) {
    // Four bytes a pixel with no padding between rows: 100 by 50 pixels give a stride of 400 and
    // 20000 bytes.
    const int stride = width * 4;
    FBytes = std::size_t(stride) * std::size_t(height);
    const int fd = memfd_create("evens-window", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0) {
        Fail("made in memory");
    }
    // A new memfd is empty, and touching mapped pages beyond its end would raise SIGBUS, so the
    // size comes before the mapping.
    if (ftruncate(fd, off_t(FBytes)) != 0) {
        close(fd);
        Fail("given its size");
    }
    // The compositor may trust the size to stay.
    fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_SEAL);
    FMemory = mmap(nullptr, FBytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (FMemory == MAP_FAILED) {
        close(fd);
        Fail("mapped");
    }
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, int(FBytes));
    FBuffer = wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_XRGB8888);
    // The buffer keeps the pool's memory; neither the pool nor the descriptor is needed again.
    wl_shm_pool_destroy(pool);
    // libwayland duplicated the descriptor when the pool request was queued, so this is fine even
    // before a flush; the mapping also outlives it.
    close(fd);
    wl_buffer_add_listener(FBuffer, &BufferListener, this);
    FPixels = TPixelBuffer::View(static_cast<std::uint32_t*>(FMemory), width, height);
}

TWaylandShmBuffer::~TWaylandShmBuffer() {
    wl_buffer_destroy(FBuffer);
    munmap(FMemory, FBytes);
}

void TWaylandShmBuffer::Lags(const TRect& rect) {
    if (FLagsWhole) {
        return;
    }
    // The 17th rectangle finds the list full and switches to a whole copy; the 16 stored ones are
    // then ignored.
    if (FLaggingCount == MaxLagging) {
        FLagsWhole = true;
        return;
    }
    FLagging[FLaggingCount++] = rect;
}

void TWaylandShmBuffer::CatchUp(const TPixelBuffer& image) {
    const auto copy = [&](const TRect& rect) {
        // Clipped so that no row or column outside the buffer is touched: a rectangle from -5 to
        // 20 copies columns 0 to 19, Right being exclusive.
        const TRect part = rect.Intersect(FPixels.BoundsRect());
        for (int y = part.Top; y < part.Bottom; ++y) {
            std::copy(image.Row(y) + part.Left, image.Row(y) + part.Right,
                      FPixels.Row(y) + part.Left);
        }
    };
    if (FLagsWhole) {
        copy(FPixels.BoundsRect());
    } else {
        for (std::size_t i = 0; i < FLaggingCount; ++i) {
            copy(FLagging[i]);
        }
    }
    FLagsWhole = false;
    FLaggingCount = 0;
}

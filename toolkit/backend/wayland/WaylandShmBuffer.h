#pragma once

// One wl_shm buffer of a window: its own memory (a sealed memfd mapped here and in the
// compositor), in XRGB8888, which every compositor takes, laid out in memory as the toolkit's
// 0xAARRGGBB pixels are on a little-endian machine, so that rows copy as they are. The buffer
// knows whether the compositor may still read it (from its attach to its release) and which
// parts of the window's image it lags behind, so that only those are copied into it before it
// is shown again.
//
// Error policy: memory that cannot be made or mapped raises EDisplayError.

#include "toolkit/graphics/PixelBuffer.h"

#include <array>
#include <cstddef>
#include <span>

struct wl_buffer;
struct wl_shm;

class TWaylandShmBuffer {
public:
    TWaylandShmBuffer(wl_shm* shm, int width, int height);
    ~TWaylandShmBuffer();
    TWaylandShmBuffer(const TWaylandShmBuffer&) = delete;
    TWaylandShmBuffer& operator=(const TWaylandShmBuffer&) = delete;

    wl_buffer* Buffer() const { return FBuffer; }
    // The compositor holds the buffer: it must not be written.
    bool Busy() const { return FBusy; }
    // The buffer goes to the compositor (it holds it until it releases it).
    void Attached() { FBusy = true; }
    // The compositor has let go of it.
    void Released() { FBusy = false; }

    // The image changed in rect since this buffer was last brought up to date.
    void Lags(const TRect& rect);
    // Copies the parts it lags behind from image (of the buffer's size); the buffer then shows
    // what image does.
    void CatchUp(const TPixelBuffer& image);

private:
    // Beyond this many separate parts the whole image is copied, which costs no more than
    // tracking them.
    static constexpr std::size_t MaxLagging = 16;

    TPixelBuffer FPixels;
    std::size_t FBytes = 0;
    void* FMemory = nullptr;
    wl_buffer* FBuffer = nullptr;
    bool FBusy = false;
    std::array<TRect, MaxLagging> FLagging{};
    std::size_t FLaggingCount = 0;
    // A new buffer lags behind everything.
    bool FLagsWhole = true;
};

#include "toolkit/backend/x11/X11ImageWriter.h"

#include "toolkit/backend/x11/X11Connection.h"
#include "toolkit/backend/x11/X11Reply.h"

#include <algorithm>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>

namespace {

// The fixed part of a PutImage request.
constexpr std::size_t PutImageHeaderBytes = 24;

} // namespace

TX11ImageWriter::TX11ImageWriter(TX11Connection& connection, xcb_window_t window)
    : FConnection(connection), FWindow(window), FGc(xcb_generate_id(connection.Get())) {
    const std::uint32_t noExposures = 0;
    xcb_create_gc(connection.Get(), FGc, window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
}

TX11ImageWriter::~TX11ImageWriter() {
    ReleaseSegment();
    xcb_free_gc(FConnection.Get(), FGc);
}

void TX11ImageWriter::Put(const TPixelBuffer& image, std::span<const TRect> rects) {
    if (FConnection.ShmUsable() && PrepareSegment(image.Width(), image.Height())) {
        PutShared(image, rects);
        return;
    }
    for (const TRect& rect : rects) {
        PutPlain(image, rect);
    }
}

bool TX11ImageWriter::PrepareSegment(int width, int height) {
    if (FShared != nullptr && width == FSharedWidth && height == FSharedHeight) {
        return true;
    }
    ReleaseSegment();
    const std::size_t bytes = std::size_t(width) * std::size_t(height) * 4U;
    if (bytes == 0) {
        return false;
    }
    const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id < 0) {
        // No segment to be had (system limits): the plain path works everywhere.
        FConnection.DisableShm();
        return false;
    }
    void* address = shmat(id, nullptr, 0);
    if (address == reinterpret_cast<void*>(-1)) {
        shmctl(id, IPC_RMID, nullptr);
        FConnection.DisableShm();
        return false;
    }
    xcb_connection_t* c = FConnection.Get();
    const xcb_shm_seg_t segment = xcb_generate_id(c);
    TX11Reply<xcb_generic_error_t> error(
        xcb_request_check(c, xcb_shm_attach_checked(c, segment, std::uint32_t(id), 1)));
    // Marked for removal now, the segment goes away once both sides have detached, even if
    // the process dies.
    shmctl(id, IPC_RMID, nullptr);
    if (error) {
        // A server that cannot reach our segment (in a container, say): use plain puts.
        shmdt(address);
        FConnection.DisableShm();
        return false;
    }
    FSegment = segment;
    FShared = static_cast<std::uint8_t*>(address);
    FSharedWidth = width;
    FSharedHeight = height;
    return true;
}

void TX11ImageWriter::ReleaseSegment() {
    if (FShared == nullptr) {
        return;
    }
    xcb_shm_detach(FConnection.Get(), FSegment);
    // The server must be done with the memory before it leaves our address space.
    FConnection.RoundTrip();
    shmdt(FShared);
    FShared = nullptr;
    FSharedBusy = false;
}

void TX11ImageWriter::PutShared(const TPixelBuffer& image, std::span<const TRect> rects) {
    if (FSharedBusy) {
        FConnection.Sync();
        FSharedBusy = false;
    }
    const std::size_t stride = std::size_t(image.Width()) * 4U;
    for (const TRect& rect : rects) {
        for (int y = rect.Top; y < rect.Bottom; ++y) {
            FConnection.PixelFormat().ConvertRow(image.Row(y) + rect.Left, rect.Width(),
                                                 FShared + stride * std::size_t(y) +
                                                     std::size_t(rect.Left) * 4U);
        }
    }
    for (const TRect& rect : rects) {
        if (rect.IsEmpty()) {
            continue;
        }
        xcb_shm_put_image(
            FConnection.Get(), FWindow, FGc, std::uint16_t(image.Width()),
            std::uint16_t(image.Height()), std::uint16_t(rect.Left), std::uint16_t(rect.Top),
            std::uint16_t(rect.Width()), std::uint16_t(rect.Height()), std::int16_t(rect.Left),
            std::int16_t(rect.Top), FConnection.Depth(), XCB_IMAGE_FORMAT_Z_PIXMAP, 0, FSegment, 0);
        FSharedBusy = true;
    }
}

void TX11ImageWriter::PutPlain(const TPixelBuffer& image, const TRect& rect) {
    if (rect.IsEmpty()) {
        return;
    }
    const std::size_t maxData = FConnection.MaxRequestBytes() - PutImageHeaderBytes;
    const int chunkWidth = std::min(rect.Width(), int(maxData / 4U));
    const int chunkRows = std::max(1, int(maxData / (std::size_t(chunkWidth) * 4U)));
    for (int left = rect.Left; left < rect.Right; left += chunkWidth) {
        const int width = std::min(chunkWidth, rect.Right - left);
        for (int top = rect.Top; top < rect.Bottom; top += chunkRows) {
            const int rows = std::min(chunkRows, rect.Bottom - top);
            FScratch.resize(std::size_t(width) * std::size_t(rows) * 4U);
            for (int r = 0; r < rows; ++r) {
                FConnection.PixelFormat().ConvertRow(image.Row(top + r) + left, width,
                                                     FScratch.data() +
                                                         std::size_t(r) * std::size_t(width) * 4U);
            }
            xcb_put_image(FConnection.Get(), XCB_IMAGE_FORMAT_Z_PIXMAP, FWindow, FGc,
                          std::uint16_t(width), std::uint16_t(rows), std::int16_t(left),
                          std::int16_t(top), 0, FConnection.Depth(), std::uint32_t(FScratch.size()),
                          FScratch.data());
        }
    }
}

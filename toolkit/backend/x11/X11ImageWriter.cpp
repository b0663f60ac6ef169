#include "toolkit/backend/x11/X11ImageWriter.h"

#include "toolkit/backend/x11/X11Connection.h"
#include "toolkit/backend/x11/X11EventQueue.h"
#include "toolkit/backend/x11/X11Reply.h"

#include <algorithm>
#include <cstdint>
#include <xcb/shm.h>

namespace {

// The fixed part of a PutImage request.
constexpr std::size_t PutImageHeaderBytes = 24;
constexpr std::uint8_t SentEventFlag = 0x80;

} // namespace

std::uint8_t ShmCompletionType(TX11Connection& connection) {
    if (!connection.ShmUsable()) {
        return 0;
    }
    const xcb_query_extension_reply_t* shm = xcb_get_extension_data(connection.Get(), &xcb_shm_id);
    return shm != nullptr && shm->present != 0 ? std::uint8_t(shm->first_event + XCB_SHM_COMPLETION)
                                               : std::uint8_t(0);
}

TX11ImageWriter::TX11ImageWriter(TX11Connection& connection, TX11EventQueue& events,
                                 xcb_window_t window, TSize size)
    : FConnection(connection), FEvents(events), FWindow(window),
      FGc(xcb_generate_id(connection.Get())), FSegment(connection) {
    const std::uint32_t noExposures = 0;
    xcb_create_gc(connection.Get(), FGc, window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    FCompletionType = ShmCompletionType(connection);
    const std::size_t bytes = std::size_t(size.Width) * std::size_t(size.Height) * 4U;
    if (FCompletionType != 0 && bytes != 0) {
        if (FSegment.Attach(bytes)) {
            FShared = FSegment.Memory();
        } else {
            // No segment the server reads: the plain path works everywhere, for every window.
            connection.DisableShm();
        }
    }
    if (FShared != nullptr && connection.PixelFormat().Native()) {
        FImage =
            TPixelBuffer::View(reinterpret_cast<std::uint32_t*>(FShared), size.Width, size.Height);
        FImageShared = true;
    } else {
        FImage.Resize(size.Width, size.Height);
    }
}

TX11ImageWriter::~TX11ImageWriter() {
    xcb_free_gc(FConnection.Get(), FGc);
}

void TX11ImageWriter::BeforePainting() {
    if (FImageShared) {
        AwaitCompletions();
    }
}

void TX11ImageWriter::Completed(std::uint32_t segment) {
    if (segment == FSegment.Id() && FOutstanding > 0) {
        --FOutstanding;
    }
}

void TX11ImageWriter::AwaitCompletions() {
    while (FOutstanding > 0) {
        TX11Reply<xcb_generic_event_t> done =
            FEvents.TakeFirst([this](const xcb_generic_event_t& event) {
                const auto& completion = reinterpret_cast<const xcb_shm_completion_event_t&>(event);
                return std::uint8_t(event.response_type & ~SentEventFlag) == FCompletionType &&
                       completion.drawable == FWindow && completion.shmseg == FSegment.Id();
            });
        if (!done) {
            // An error came first; the event reader reports it.
            FOutstanding = 0;
            return;
        }
        --FOutstanding;
    }
}

void TX11ImageWriter::Put(std::span<const TRect> rects) {
    if (FShared != nullptr) {
        PutShared(rects);
        return;
    }
    for (const TRect& rect : rects) {
        PutPlain(rect.Intersect(FImage.BoundsRect()));
    }
}

void TX11ImageWriter::PutShared(std::span<const TRect> rects) {
    const TRect bounds = FImage.BoundsRect();
    if (!FImageShared) {
        AwaitCompletions();
        const std::size_t stride = std::size_t(FImage.Width()) * 4U;
        for (const TRect& rect : rects) {
            const TRect part = rect.Intersect(bounds);
            for (int y = part.Top; y < part.Bottom; ++y) {
                FConnection.PixelFormat().ConvertRow(FImage.Row(y) + part.Left, part.Width(),
                                                     FShared + stride * std::size_t(y) +
                                                         std::size_t(part.Left) * 4U);
            }
        }
    }
    // The server handles the puts in order, so the completion of the last says that it has
    // read the segment for all of them.
    const auto last = std::find_if(rects.rbegin(), rects.rend(), [&](const TRect& rect) {
        return !rect.Intersect(bounds).IsEmpty();
    });
    if (last == rects.rend()) {
        return;
    }
    const TRect* lastPut = &*last;
    for (const TRect& rect : rects) {
        const TRect part = rect.Intersect(bounds);
        if (part.IsEmpty()) {
            continue;
        }
        const std::uint8_t sendEvent = &rect == lastPut ? 1 : 0;
        xcb_shm_put_image(FConnection.Get(), FWindow, FGc, std::uint16_t(FImage.Width()),
                          std::uint16_t(FImage.Height()), std::uint16_t(part.Left),
                          std::uint16_t(part.Top), std::uint16_t(part.Width()),
                          std::uint16_t(part.Height()), std::int16_t(part.Left),
                          std::int16_t(part.Top), FConnection.Depth(), XCB_IMAGE_FORMAT_Z_PIXMAP,
                          sendEvent, FSegment.Id(), 0);
        if (sendEvent != 0) {
            ++FOutstanding;
            break;
        }
    }
}

void TX11ImageWriter::PutPlain(const TRect& rect) {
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
                FConnection.PixelFormat().WriteRow(FImage.Row(top + r) + left, width,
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

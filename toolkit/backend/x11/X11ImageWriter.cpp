/*
 * Sends the changed rectangles of a window's image to the X server by one of three paths, fixed in
 * the constructor: from a segment that is the image, from a segment the rows are converted into,
 * or as data inside the requests. FShared decides in Put between segment and requests, and
 * FImageShared whether rows have to be converted first. FOutstanding ties putting to painting:
 * PutShared raises it, and a completion lowers it, whether it comes through Completed or
 * AwaitCompletions takes it from the queue. Painting has to follow BeforePainting, which waits on
 * that count.
 */
#include "toolkit/backend/x11/X11ImageWriter.h"

#include "toolkit/backend/x11/X11Connection.h"
#include "toolkit/backend/x11/X11EventQueue.h"
#include "toolkit/backend/x11/X11LinkEncoding.h"
#include "toolkit/backend/x11/X11Reply.h"

#include <algorithm>
#include <cstdint>
#include <xcb/shm.h>

namespace {

// The X protocol sets this top bit in the type of an event sent by SendEvent; it is masked off
// before types are compared.
constexpr std::uint8_t SentEventFlag = 0x80;

} // namespace

std::uint8_t ShmCompletionType(TX11Connection& connection) {
    if (!connection.ShmUsable()) {
        return 0;
    }
    const xcb_query_extension_reply_t* shm = xcb_get_extension_data(connection.Get(), &xcb_shm_id);
    // Extension events are numbered from a base the server assigns, so the type is known only at
    // run time. 0 can mean none because the protocol uses it for errors.
    return shm != nullptr && shm->present != 0 ? std::uint8_t(shm->first_event + XCB_SHM_COMPLETION)
                                               : std::uint8_t(0);
}

TX11ImageWriter::TX11ImageWriter(TX11Connection& connection, TX11EventQueue& events,
                                 xcb_window_t window, TSize size)
    : FConnection(connection), FEvents(events), FWindow(window),
      FGc(xcb_generate_id(connection.Get())), FSegment(connection) {
    // Graphics exposures are on by default in a new GC; off, requests drawn with it bring no
    // GraphicsExposure or NoExposure events.
    const std::uint32_t noExposures = 0;
    xcb_create_gc(connection.Get(), FGc, window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    FCompletionType = ShmCompletionType(connection);
    // Widened before multiplying, so that a large window does not overflow int; 800 by 600 gives
    // 1920000 bytes. An empty window gets no segment.
    const std::size_t bytes = std::size_t(size.Width) * std::size_t(size.Height) * 4U;
    if (FCompletionType != 0 && bytes != 0) {
        if (FSegment.Attach(bytes)) {
            FShared = FSegment.Memory();
        } else {
            // No segment the server reads: the plain path works everywhere, for every window.
            connection.DisableShm();
        }
    }
    // With a segment but another pixel format, FShared stays set and serves as the target of the
    // conversion in PutShared.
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
    // An image in ordinary memory is never read by the server, so painting need not wait;
    // PutShared waits before it converts instead.
    if (FImageShared) {
        AwaitCompletions();
    }
}

void TX11ImageWriter::Completed(std::uint32_t segment) {
    // Completions for other segments are ignored, and the count stays at 0 when one arrives after
    // AwaitCompletions has given up counting.
    if (segment == FSegment.Id() && FOutstanding > 0) {
        --FOutstanding;
    }
}

void TX11ImageWriter::AwaitCompletions() {
    while (FOutstanding > 0) {
        TX11Reply<xcb_generic_event_t> done =
            FEvents.TakeFirst([this](const xcb_generic_event_t& event) {
                const auto& completion = reinterpret_cast<const xcb_shm_completion_event_t&>(event);
                // The type is tested first: the other two fields mean something only in a
                // completion event.
                return std::uint8_t(event.response_type & ~SentEventFlag) == FCompletionType &&
                       completion.drawable == FWindow && completion.shmseg == FSegment.Id();
            });
        // A put the server refused sends no completion, so waiting on for the full count might not
        // end.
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
        PutEncoded(rect);
    }
}

void TX11ImageWriter::PutShared(std::span<const TRect> rects) {
    const TRect bounds = FImage.BoundsRect();
    if (!FImageShared) {
        AwaitCompletions();
        // Rows lie in the segment without padding: in an image 100 wide, the pixel at x 10, y 3
        // starts at byte 3 * 400 + 40 = 1240.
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
        // Clipped-out rectangles send no request, so the event is asked of the last one with a
        // visible part: of three with the third outside, the second.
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
        // Compared by address, so an equal rectangle earlier in the list does not ask for an event
        // too.
        const std::uint8_t sendEvent = &rect == lastPut ? 1 : 0;
        // The segment holds the whole image, so its full size is given, and source and target
        // positions are the same.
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

void TX11ImageWriter::PutEncoded(const TRect& rect) {
    // Clips to the image and returns the fills sorted by colour, so each colour needs one change
    // of the foreground.
    EncodeForLink(FImage, rect, FConnection.MaxRequestBytes(), FEncoding);
    xcb_connection_t* c = FConnection.Get();
    const std::size_t perRequest = FillRectsPerRequest(FConnection.MaxRequestBytes());
    const std::vector<TX11Fill>& fills = FEncoding.Fills;
    for (auto first = fills.begin(); first != fills.end();) {
        const std::uint32_t colour = first->Colour;
        const std::uint32_t pixel = FConnection.PixelFormat().Pixel(colour);
        xcb_change_gc(c, FGc, XCB_GC_FOREGROUND, &pixel);
        FRectangles.clear();
        for (; first != fills.end() && first->Colour == colour; ++first) {
            const TRect& r = first->Rect;
            FRectangles.push_back({std::int16_t(r.Left), std::int16_t(r.Top),
                                   std::uint16_t(r.Width()), std::uint16_t(r.Height())});
        }
        // With 32766 rectangles a request, 70000 go as 32766, 32766 and 4468.
        for (std::size_t done = 0; done < FRectangles.size(); done += perRequest) {
            const std::size_t count = std::min(perRequest, FRectangles.size() - done);
            xcb_poly_fill_rectangle(c, FWindow, FGc, std::uint32_t(count),
                                    FRectangles.data() + done);
        }
    }
    // A strip may cover pixels already filled; it carries the image's own pixels, so the result is
    // the same.
    for (const TRect& strip : FEncoding.Strips) {
        PutPlain(strip);
    }
}

void TX11ImageWriter::PutPlain(const TRect& rect) {
    // With a limit of 262140 bytes, a rectangle 300 wide and 500 high goes in bands of 218, 218
    // and 64 rows.
    const TX11PutChunks chunks = PutChunksFor(rect.Width(), FConnection.MaxRequestBytes());
    for (int left = rect.Left; left < rect.Right; left += chunks.Width) {
        const int width = std::min(chunks.Width, rect.Right - left);
        for (int top = rect.Top; top < rect.Bottom; top += chunks.Rows) {
            const int rows = std::min(chunks.Rows, rect.Bottom - top);
            // Sized to the chunk exactly, because its size is also the data length sent; xcb is
            // done with the buffer when the call returns, so the next chunk can reuse it.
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

#pragma once

// The image one window is shown from, and the requests that put parts of it in the window.
//
// Where the server's pixels are the toolkit's own (TX11PixelFormat::Native) and the server can
// read a shared memory segment of ours (TX11ShmSegment), the image is that segment: the toolkit
// paints into it and a put names rectangles, no pixel is copied on this side. Otherwise the image
// is ordinary memory, and each put converts the rectangles into the segment (the other pixel
// formats) or into the requests (no shared memory): there each rectangle goes as its pixels or as
// fills of its solid areas and images of the rest, whichever is fewer bytes (X11LinkEncoding.h),
// split to the server's request size limit.
//
// The server reads a segment while it handles the put, some time after the request has left.
// Painting into it, or converting into it again, before that could show a frame half painted;
// so every put through the segment asks for the server's completion event, and the writer waits
// for the outstanding ones before the segment is written again. Events that arrive meanwhile
// stay queued for the event reader.

#include "toolkit/backend/x11/X11LinkEncoding.h"
#include "toolkit/backend/x11/X11ShmSegment.h"
#include "toolkit/graphics/PixelBuffer.h"

#include <cstdint>
#include <span>
#include <vector>
#include <xcb/xcb.h>

class TX11Connection;
class TX11EventQueue;

// The type of the completion event of a put through shared memory, or 0 when the server has no
// MIT-SHM.
std::uint8_t ShmCompletionType(TX11Connection& connection);

class TX11ImageWriter {
public:
    TX11ImageWriter(TX11Connection& connection, TX11EventQueue& events, xcb_window_t window,
                    TSize size);
    ~TX11ImageWriter();
    TX11ImageWriter(const TX11ImageWriter&) = delete;
    TX11ImageWriter& operator=(const TX11ImageWriter&) = delete;

    // The window's image, the size of its client area; black at first.
    TPixelBuffer& Image() { return FImage; }
    // Returns once the toolkit may paint into Image() without the server seeing it half done.
    void BeforePainting();
    // Puts each rectangle of Image(), clipped to it, at the same place of the window.
    void Put(std::span<const TRect> rects);
    // The server has finished reading segment for one put (its completion event).
    void Completed(std::uint32_t segment);

private:
    // Waits for the completion of every put through the segment that was sent.
    void AwaitCompletions();
    void PutShared(std::span<const TRect> rects);
    // Sends rect, inside the image, as its encoding for the link says.
    void PutEncoded(const TRect& rect);
    // Puts the pixels of rect, inside the image, cut to the request size limit.
    void PutPlain(const TRect& rect);

    TX11Connection& FConnection;
    TX11EventQueue& FEvents;
    xcb_window_t FWindow;
    xcb_gcontext_t FGc;
    std::uint8_t FCompletionType = 0;
    // The shared segment: the image's own pixels, or its converted copy at the same positions.
    TX11ShmSegment FSegment;
    std::uint8_t* FShared = nullptr;
    bool FImageShared = false;
    // Puts through the segment sent whose completion has not come yet.
    int FOutstanding = 0;
    TPixelBuffer FImage;
    std::vector<std::uint8_t> FScratch;
    TX11LinkEncoding FEncoding;
    std::vector<xcb_rectangle_t> FRectangles;
};

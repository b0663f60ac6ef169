#pragma once

// Copies parts of a pixel buffer into a window: through a shared memory segment the size of
// the image when the server allows it, otherwise inside the requests, split to the server's
// request size limit.

#include "toolkit/graphics/PixelBuffer.h"

#include <cstdint>
#include <span>
#include <vector>
#include <xcb/xcb.h>

class TX11Connection;

class TX11ImageWriter {
public:
    TX11ImageWriter(TX11Connection& connection, xcb_window_t window);
    ~TX11ImageWriter();
    TX11ImageWriter(const TX11ImageWriter&) = delete;
    TX11ImageWriter& operator=(const TX11ImageWriter&) = delete;

    // Puts each rectangle of image at the same place of the window; every rectangle must lie
    // inside the image.
    void Put(const TPixelBuffer& image, std::span<const TRect> rects);

private:
    bool PrepareSegment(int width, int height);
    void ReleaseSegment();
    void PutShared(const TPixelBuffer& image, std::span<const TRect> rects);
    void PutPlain(const TPixelBuffer& image, const TRect& rect);

    TX11Connection& FConnection;
    xcb_window_t FWindow;
    xcb_gcontext_t FGc;
    // The shared segment holds converted pixels at the image's own positions.
    std::uint32_t FSegment = 0;
    std::uint8_t* FShared = nullptr;
    int FSharedWidth = 0;
    int FSharedHeight = 0;
    // The server may still be reading the segment for puts that were sent.
    bool FSharedBusy = false;
    std::vector<std::uint8_t> FScratch;
};

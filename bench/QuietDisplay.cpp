/*
 * Keeps a window's picture and its screen as two buffers in memory and feeds input from a queue
 * filled by the benchmark. Click and Key post events in pairs, PollEvent hands them out in order,
 * and Present copies the changed areas to the screen buffer while counting calls, pixels and the
 * longest gap between calls.
 */
#include "bench/QuietDisplay.h"

#include "toolkit/graphics/Canvas.h"

#include <algorithm>

TQuietWindow::TQuietWindow(const TWindowParams& params)
    : FImage(params.ClientWidth, params.ClientHeight),
      FScreen(params.ClientWidth, params.ClientHeight) {}

void TQuietWindow::Rescale(const TWindowParams& params) {
    FImage = TPixelBuffer(params.ClientWidth, params.ClientHeight);
    FScreen = TPixelBuffer(params.ClientWidth, params.ClientHeight);
}

void TQuietWindow::Present(std::span<const TRect> rects) {
    TCanvas canvas(FScreen);
    for (const TRect& rect : rects) {
        // Clipped to the picture so that only pixels really shown are counted; overlapping
        // rectangles count twice.
        TRect area = rect.Intersect(FImage.BoundsRect());
        canvas.SetClipRect(area);
        canvas.Draw(0, 0, FImage, false);
        FPresentedPixels += area.IsEmpty() ? 0 : area.Area();
    }
    ++FPresents;
    const auto now = std::chrono::steady_clock::now();
    FLongestGap = std::max(FLongestGap, now - FLastPresent);
    FLastPresent = now;
}

// Starts the gap measurement afresh, so idle time before this call is not counted as a gap.
void TQuietWindow::WatchPresents() {
    FLastPresent = std::chrono::steady_clock::now();
    FLongestGap = {};
}

TQuietDisplay::TQuietDisplay() {
    // More than any benchmark queues between two rounds of ProcessMessages.
    FQueue.reserve(64);
}

std::unique_ptr<TNativeWindow> TQuietDisplay::CreateNativeWindow(const TWindowParams& params) {
    auto window = std::make_unique<TQuietWindow>(params);
    // The caller owns the window; this pointer only addresses later events to the newest one.
    FLastWindow = window.get();
    return window;
}

bool TQuietDisplay::PollEvent(TInputEvent& event) {
    // Reading advances an index instead of erasing, and the queue is emptied only once all of it
    // has been read.
    if (FNext == FQueue.size()) {
        FQueue.clear(); // keeps the storage
        FNext = 0;
        return false;
    }
    event = FQueue[FNext++];
    return true;
}

void TQuietDisplay::Post(TInputEvent event) {
    FTime += 1000;
    event.Time = FTime;
    event.Window = FLastWindow;
    FQueue.push_back(event);
}

void TQuietDisplay::Click(int x, int y) {
    TInputEvent event;
    event.X = x;
    event.Y = y;
    event.Button = mbLeft;
    event.Kind = TInputEvent::MouseDown;
    Post(event);
    event.Kind = TInputEvent::MouseUp;
    // The release carries the left button in Shift, the press does not. Post takes a copy, so the
    // event can be reused.
    event.Shift = ssLeft;
    Post(event);
}

void TQuietDisplay::Key(TKeyCode key) {
    TInputEvent event;
    event.Key = key;
    event.Kind = TInputEvent::KeyDown;
    Post(event);
    event.Kind = TInputEvent::KeyUp;
    Post(event);
}

/*
 * Stores presented pixels and queued input in plain memory, so a caller can queue events ahead and
 * inspect the result afterwards. Input helpers build an event and hand it to Post, which stamps
 * the time, and PollEvent takes events out in the same order. The display keeps bare pointers to
 * windows its callers own, and each window removes itself through Forget when destroyed, so the
 * display must outlive its windows.
 */
#include "toolkit/backend/headless/HeadlessDisplay.h"

#include <algorithm>

THeadlessWindow::THeadlessWindow(THeadlessDisplay& display, const TWindowParams& params)
    : FDisplay(display), FParams(params), FScreen(params.ClientWidth, params.ClientHeight) {}

THeadlessWindow::~THeadlessWindow() {
    FDisplay.Forget(this);
}

void THeadlessWindow::Present(const TPixelBuffer& image, std::span<const TRect> rects) {
    TPresentation presentation;
    for (const TRect& rect : rects) {
        // Clipping to both images keeps the row copies in bounds: on a 100 by 50 window, columns
        // 90 to 120 and rows 40 to 60 shrink to 10 by 10, logged as 100 pixels.
        TRect area = rect.Intersect(image.BoundsRect()).Intersect(FScreen.BoundsRect());
        if (area.IsEmpty()) {
            continue;
        }
        for (int y = area.Top; y < area.Bottom; ++y) {
            std::copy(image.Row(y) + area.Left, image.Row(y) + area.Right,
                      FScreen.Row(y) + area.Left);
        }
        presentation.Rects.push_back(area);
        presentation.Pixels += area.Area();
    }
    // Logged even when every rectangle was clipped away, so the log counts calls; overlapping
    // rectangles count their shared pixels twice.
    FPresentations.push_back(std::move(presentation));
}

void THeadlessWindow::MoveFrameTo(int left, int top) {
    FParams.Left = left;
    FParams.Top = top;
}

std::unique_ptr<TNativeWindow> THeadlessDisplay::CreateNativeWindow(const TWindowParams& params) {
    auto window = std::make_unique<THeadlessWindow>(*this, params);
    FWindows.push_back(window.get());
    FCreated.push_back(params);
    return window;
}

bool THeadlessDisplay::PollEvent(TInputEvent& event) {
    if (FQueue.empty()) {
        return false;
    }
    event = FQueue.front();
    FQueue.pop_front();
    // Resolved here rather than in Post, since the window may open after the event was queued.
    // With no window open it stays null.
    if (event.Window == nullptr) {
        event.Window = LastWindow();
    }
    return true;
}

void THeadlessDisplay::Forget(THeadlessWindow* window) {
    std::erase(FWindows, window);
    // Events naming the window go too, or PollEvent would hand out a dangling pointer. Events
    // without a window stay for whichever is newest later.
    std::erase_if(FQueue, [window](const TInputEvent& e) { return e.Window == window; });
}

void THeadlessDisplay::Post(TInputEvent event) {
    // Overwrites any time the caller set. From 0, two clicks give presses at 0 and 2000, their
    // releases at 1000 and 3000.
    event.Time = FTime;
    FTime += TimeStep;
    FQueue.push_back(event);
}

namespace {
TInputEvent MouseEvent(TInputEvent::TKind kind, int x, int y, TMouseButton button,
                       TShiftState shift) {
    TInputEvent event;
    event.Kind = kind;
    event.X = x;
    event.Y = y;
    event.Button = button;
    event.Shift = shift;
    return event;
}
} // namespace

void THeadlessDisplay::MouseDown(int x, int y, TMouseButton button, TShiftState shift) {
    Post(MouseEvent(TInputEvent::MouseDown, x, y, button, shift));
}

void THeadlessDisplay::MouseUp(int x, int y, TMouseButton button, TShiftState shift) {
    Post(MouseEvent(TInputEvent::MouseUp, x, y, button, shift));
}

void THeadlessDisplay::MouseMove(int x, int y, TShiftState shift) {
    Post(MouseEvent(TInputEvent::MouseMove, x, y, mbLeft, shift));
}

void THeadlessDisplay::Click(int x, int y, TMouseButton button, TShiftState shift) {
    MouseDown(x, y, button, shift);
    MouseUp(x, y, button, shift);
}

void THeadlessDisplay::Key(TKeyCode key, TShiftState shift) {
    TInputEvent event;
    event.Key = key;
    event.Shift = shift;
    event.Kind = TInputEvent::KeyDown;
    Post(event);
    event.Kind = TInputEvent::KeyUp;
    Post(event);
}

void THeadlessDisplay::Close() {
    TInputEvent event;
    event.Kind = TInputEvent::CloseRequest;
    Post(event);
}

void THeadlessDisplay::Focus(bool in) {
    TInputEvent event;
    event.Kind = in ? TInputEvent::FocusIn : TInputEvent::FocusOut;
    Post(event);
}

/*
 * Simulates a display in memory: painting goes into a window's image and reaches its screen only
 * through Present, while input sits in one queue. The input helpers build events and hand them to
 * Post, which stamps the time; PollEvent takes them out, and WaitEvent turns to a real wait only
 * when the queue is empty and descriptors are watched. Callers own the windows, which keep a
 * reference to the display and take themselves off its list when destroyed, so the display must
 * outlive them.
 */
#include "toolkit/backend/headless/HeadlessDisplay.h"

#ifndef _WIN32
#include "toolkit/backend/DescriptorWait.h"
#endif

#include <algorithm>
#include <string>

THeadlessWindow::THeadlessWindow(THeadlessDisplay& display, const TWindowParams& params)
    : FDisplay(display), FParams(params), FImage(params.ClientWidth, params.ClientHeight),
      FScreen(params.ClientWidth, params.ClientHeight) {
    // Where the display cannot place frames, windows go where it chooses: the corner.
    if (!FDisplay.FCapabilities.PlaceFrame) {
        // Only the window's own copy is changed: CreatedWindows() still shows the position that
        // was asked for, while FramePosition() gives 0, 0.
        FParams.Left = 0;
        FParams.Top = 0;
    }
}

THeadlessWindow::~THeadlessWindow() {
    // Takes out the display's plain pointer and the queued events that name this window, so that
    // neither outlives it.
    FDisplay.Forget(this);
}

void THeadlessWindow::Show() {
    FDisplay.CheckConnected();
    FShown = true;
}

TPixelBuffer& THeadlessWindow::Image() {
    return FImage;
}

void THeadlessWindow::BeforePainting() {
    FDisplay.CheckConnected();
    ++FPaintWaits;
}

void THeadlessWindow::Present(std::span<const TRect> rects) {
    FDisplay.CheckConnected();
    // Logged even when no rectangle survives the clipping; the entry then has no Rects and 0
    // Pixels.
    TPresentation presentation;
    for (const TRect& rect : rects) {
        // Clipping keeps the row copies inside the image. In an image of 100 by 50, the rectangle
        // from (90, 40) to (120, 60) shrinks to end at (100, 50), which is 100 pixels.
        const TRect area = rect.Intersect(FImage.BoundsRect());
        if (area.IsEmpty()) {
            continue;
        }
        for (int y = area.Top; y < area.Bottom; ++y) {
            std::copy(FImage.Row(y) + area.Left, FImage.Row(y) + area.Right,
                      FScreen.Row(y) + area.Left);
        }
        presentation.Rects.push_back(area);
        // Overlapping rectangles count their common pixels once each, so this measures the copying
        // done, not the distinct area.
        presentation.Pixels += area.Area();
    }
    FPresentations.push_back(std::move(presentation));
}

void THeadlessWindow::SetPointer(TPointerShape shape) {
    FDisplay.CheckConnected();
    FPointer = shape;
}

void THeadlessWindow::MoveFrameTo(int left, int top) {
    FDisplay.CheckConnected();
    if (FDisplay.FCapabilities.PlaceFrame) {
        FParams.Left = left;
        FParams.Top = top;
    }
}

void THeadlessWindow::Rescale(const TWindowParams& params) {
    FDisplay.CheckConnected();
    // Caption and position are left as they were, whatever params says about them. The
    // presentation log and the paint count also carry on across the change.
    FParams.ClientWidth = params.ClientWidth;
    FParams.ClientHeight = params.ClientHeight;
    FParams.ScaleFactor = params.ScaleFactor;
    FParams.Icons = params.Icons;
    // A window of another size shows nothing of what it showed before.
    FImage = TPixelBuffer(params.ClientWidth, params.ClientHeight);
    FScreen = TPixelBuffer(params.ClientWidth, params.ClientHeight);
}

std::unique_ptr<TNativeWindow> THeadlessDisplay::CreateNativeWindow(const TWindowParams& params) {
    CheckConnected();
    // Checked before anything is recorded, so a refused window leaves no trace in FWindows or
    // FCreated.
    if (params.ClientWidth < 1 || params.ClientHeight < 1) {
        throw EDisplayError("cannot create the window \"" + params.Caption +
                            "\" with a client area of " + std::to_string(params.ClientWidth) +
                            " by " + std::to_string(params.ClientHeight) + " pixels");
    }
    auto window = std::make_unique<THeadlessWindow>(*this, params);
    // A pointer without ownership, valid until the window's destructor calls Forget; the copy in
    // FCreated stays for good.
    FWindows.push_back(window.get());
    FCreated.push_back(params);
    return window;
}

TWaitResult THeadlessDisplay::WaitEvent(TInputEvent& event, std::optional<TDeadline> deadline,
                                        std::span<TWatchedDescriptor> watched) {
    // Cleared first because the returns for an event or a deadline below do not touch Ready, and
    // results of an earlier wait would show through.
    for (TWatchedDescriptor& other : watched) {
        other.Ready = 0;
    }
    // Queued input goes first: while there is any, the descriptors are not looked at.
    if (PollEvent(event)) {
        return TWaitResult::Event;
    }
    if (!watched.empty()) {
        return WaitWatched(deadline, watched);
    }
    return deadline ? TWaitResult::Deadline : TWaitResult::NoMoreInput;
}

TWaitResult THeadlessDisplay::WaitWatched(std::optional<TDeadline> deadline,
                                          std::span<TWatchedDescriptor> watched) {
#ifdef _WIN32
    // Windows waits on handles and sockets, not on descriptors; nothing there watches any yet.
    (void)deadline;
    (void)watched;
    throw EDisplayError("the display in memory cannot wait on other descriptors on Windows");
#else
    FPollSet.clear();
    for (const TWatchedDescriptor& other : watched) {
        FPollSet.push_back({other.Descriptor, other.Events, 0});
    }
    // On a timeout Ready keeps the 0 that WaitEvent put there.
    if (!PollUntil(FPollSet, deadline, "the watched descriptors")) {
        return TWaitResult::Deadline;
    }
    // The poll set was filled in the order of watched, so the indices match. poll may also report
    // POLLERR or POLLHUP, which nobody has to ask for.
    for (std::size_t i = 0; i < watched.size(); ++i) {
        watched[i].Ready = FPollSet[i].revents;
    }
    return TWaitResult::Descriptor;
#endif
}

bool THeadlessDisplay::PollEvent(TInputEvent& event) {
    CheckConnected();
    if (FQueue.empty()) {
        return false;
    }
    event = FQueue.front();
    FQueue.pop_front();
    // SettingsChanged concerns no single window and keeps its null. Other events stay null too
    // when no window exists at this moment.
    if (event.Window == nullptr && event.Kind != TInputEvent::SettingsChanged) {
        event.Window = LastWindow();
    }
    return true;
}

TDesktopSettings THeadlessDisplay::Settings() const {
    CheckConnected();
    // The service's settings are merged anew on each call and FSettings stays untouched, so
    // switching the service off brings the plain settings back.
    return FTakesServiceSettings ? WithServiceSettings(FSettings, FServiceSettings) : FSettings;
}

void THeadlessDisplay::SetServiceSettings(const TServiceSettings& settings) {
    // Comparing the merged results means no event is queued when the service is not listened to or
    // its news changes nothing. The new values are stored either way and count once the service is
    // switched on.
    const TDesktopSettings before = Settings();
    FServiceSettings = settings;
    if (Settings() != before) {
        TInputEvent event;
        event.Kind = TInputEvent::SettingsChanged;
        Post(event);
    }
}

// Queues the event even when the new settings equal the old ones, unlike SetServiceSettings.
void THeadlessDisplay::ChangeSettings(const TDesktopSettings& settings) {
    FSettings = settings;
    TInputEvent event;
    event.Kind = TInputEvent::SettingsChanged;
    Post(event);
}

void THeadlessDisplay::MoveToDensity(double dpi, TNativeWindow* window) {
    TInputEvent event;
    event.Kind = TInputEvent::DensityChanged;
    event.Window = window;
    event.Density = dpi;
    Post(event);
}

void THeadlessDisplay::CheckConnected() const {
    if (!FConnected) {
        throw EDisplayError("the connection to the headless display was lost");
    }
}

void THeadlessDisplay::Forget(THeadlessWindow* window) {
    std::erase(FWindows, window);
    // Events with a null Window stay queued and go to whichever window is newest when they are
    // taken.
    std::erase_if(FQueue, [window](const TInputEvent& e) { return e.Window == window; });
}

void THeadlessDisplay::Post(TInputEvent event) {
    // Replaces any time the caller put in. From the start, events get 0, 1000, 2000; after
    // SetTime(5000) the next two get 5000 and 6000.
    event.Time = FTime;
    FTime += TimeStep;
    FQueue.push_back(event);
}

namespace {
// Leaves Window null, so PollEvent picks the target when the event is taken.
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
    // Two separate posts, so the release is stamped TimeStep after the press.
    MouseDown(x, y, button, shift);
    MouseUp(x, y, button, shift);
}

void THeadlessDisplay::Key(TKeyCode key, TShiftState shift) {
    TInputEvent event;
    event.Key = key;
    event.Shift = shift;
    event.Kind = TInputEvent::KeyDown;
    Post(event);
    // Post took the first event by value, so changing Kind here leaves the queued KeyDown alone.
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

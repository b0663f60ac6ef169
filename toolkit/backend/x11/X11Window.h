#pragma once

// One top-level window on the X server. It owns the one image it is shown from (the toolkit
// paints into it, TNativeWindow::Image), and repaints exposed parts from it without asking the
// toolkit.

#include "toolkit/backend/Display.h"
#include "toolkit/backend/x11/X11ImageWriter.h"
#include "toolkit/backend/x11/X11Placement.h"

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <xcb/xcb.h>

class TX11Connection;
class TX11Cursors;
class TX11EventQueue;
class TX11Window;

// What the windows of one display share with it.
struct TX11WindowContext {
    TX11Connection& Connection;
    // The display's events, for waiting on the server's word that it read an image.
    TX11EventQueue& Events;
    TX11Cursors& Cursors;
    // Every live window by its id, so that events find their window.
    std::unordered_map<xcb_window_t, TX11Window*>& Windows;
    // The launch's startup id until the first window shown takes it; empty then, or when the
    // program was not started with one.
    std::string& PendingStartupId;
};

class TX11Window : public TNativeWindow {
public:
    TX11Window(TX11WindowContext context, const TWindowParams& params);
    ~TX11Window() override;
    TX11Window(const TX11Window&) = delete;
    TX11Window& operator=(const TX11Window&) = delete;

    void Show() override;
    void Hide() override;
    TPixelBuffer& Image() override { return FWriter->Image(); }
    void BeforePainting() override { FWriter->BeforePainting(); }
    void Present(std::span<const TRect> rects) override;
    void SetPointer(TPointerShape shape) override;
    void MoveFrameTo(int left, int top) override;
    // Asked of the server, as a window manager or the user may have moved the frame.
    std::optional<TPoint> ClientOrigin() override;
    // A new size and factor: a new image, the size hints, the pointer and the icons follow; the
    // frame's corner stays where it is.
    void Rescale(const TWindowParams& params) override;

    xcb_window_t Id() const { return FId; }
    const std::string& Caption() const { return FCaption; }
    // Shows the exposed area again from the window's image; the first exposure after Show
    // brings the first frame.
    void Repaint(const TRect& area);
    // The server has read the image in shared memory segment for a put.
    void PutCompleted(std::uint32_t segment) { FWriter->Completed(segment); }
    // Records keyboard focus; false when it did not change (no event to report).
    bool SetFocused(bool focused);
    // The pointer theme changed: the window shows its pointer anew from it.
    void PointerThemeChanged();
    // The server has mapped the window (under a window manager: once it is managed).
    void Mapped();
    // The window manager has set the frame's extents: the first time, the frame is placed
    // again, so that the frame too is on the screen, and true is returned, as the room a
    // window has on the screen is known better now.
    bool FrameExtentsChanged();
    // The frame's extents, once the window manager has set them.
    std::optional<TFrameExtents> KnownExtents() const {
        return FExtentsKnown ? std::optional(FExtents) : std::nullopt;
    }

private:
    static TPoint WantedPlaceOf(const TX11Connection& connection, const TWindowParams& params);
    // Where the frame goes for the place asked for, with the extents known so far.
    TPoint PlaceFor(TPoint wanted);
    void MoveTo(TPoint place);

    TX11WindowContext FContext;
    xcb_window_t FId;
    std::string FCaption;
    TSize FClientSize;
    // Where the toolkit asked the frame to go, and where it went.
    TPoint FWantedPosition;
    TPoint FFramePosition;
    TFrameExtents FExtents;
    bool FExtentsKnown = false;
    bool FStayOnTop;
    bool FModal;
    // The factor the window's contents are drawn at, and so its pointer.
    int FScaleFactor;
    bool FMapped = false;
    // The server has exposed the window since it was last mapped. Until then it keeps nothing
    // put into the window, and the exposure that follows the map puts the whole image anyway:
    // presents wait for it, so that the first frame crosses the link once.
    bool FExposed = false;
    bool FFocused = false;
    TPointerShape FPointer = TPointerShape::Arrow;
    std::unique_ptr<TX11ImageWriter> FWriter;
    // The launch this window ends once it is mapped.
    std::string FStartupId;
};

#pragma once

// One xdg-shell toplevel on the compositor. The toolkit paints into the window's own image
// (TNativeWindow::Image); Present copies what changed into a wl_shm buffer the compositor does
// not hold and shows it with damage on exactly the rectangles presented. A frame is committed
// at most once per frame callback: what is presented meanwhile waits, gathered, for the next.
// The compositor keeps what it was shown, so an exposure asks nothing of the window.
//
// The size is fixed: the minimum and maximum sizes are the window's size, so that compositors
// that tile float the window at exactly that size. Where the compositor draws frames (sway, KDE:
// xdg-decoration), the window asks it to; where it offers none, or answers that the window is to
// draw its own (weston, GNOME), the window draws its title bar itself (TWaylandTitleBar), above
// the client area: the window's geometry and its size then take the bar in. Placing the window
// and keeping it above the others cannot be asked for on Wayland (TDisplayCapabilities).

#include "toolkit/backend/Display.h"
#include "toolkit/backend/wayland/WaylandShmBuffer.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TWaylandConnection;
class TWaylandEventQueue;
class TWaylandInput;
class TWaylandTitleBar;
class TWaylandWindow;
struct wl_callback;
struct wl_output;
struct wl_surface;
struct xdg_surface;
struct xdg_toplevel;
struct zxdg_toplevel_decoration_v1;
struct wp_fractional_scale_v1;
struct wp_viewport;

// What the windows of one display share with it.
struct TWaylandWindowContext {
    TWaylandConnection& Connection;
    TWaylandEventQueue& Events;
    TWaylandInput& Input;
    // The launch's activation token until the first window shown takes it; empty then, or
    // when the program was not started with one.
    std::string& PendingActivationToken;
    // Every live window, so that a change of an output's scale reaches those on it.
    std::vector<TWaylandWindow*>& Windows;
};

class TWaylandWindow final : public TNativeWindow {
public:
    TWaylandWindow(TWaylandWindowContext context, const TWindowParams& params);
    ~TWaylandWindow() override;
    TWaylandWindow(const TWaylandWindow&) = delete;
    TWaylandWindow& operator=(const TWaylandWindow&) = delete;

    void Show() override;
    void Hide() override;
    TPixelBuffer& Image() override { return FImage; }
    // The compositor reads only the window's buffers, never its image: nothing to wait for.
    void BeforePainting() override {}
    void Present(std::span<const TRect> rects) override;
    void SetPointer(TPointerShape shape) override;
    // Wayland lets no client place its windows.
    void MoveFrameTo(int /*left*/, int /*top*/) override {}
    void Rescale(const TWindowParams& params) override;

    TPointerShape Pointer() const { return FPointer; }
    // The compositor has shown a frame of the window (a frame callback came back).
    bool ShownOnce() const { return FShownOnce; }
    xdg_toplevel* Toplevel() const { return FToplevel; }
    // How many of the image's pixels make one of the surface's across: the window's factor
    // where it equals the scale of the outputs it is on (as wl_surface's buffer scale), or,
    // under a viewport, where it divides the image; else 1, so that the compositor never
    // stretches what the toolkit drew.
    int BufferScale() const { return FBufferScale; }
    // The whole scale the window is to be drawn at, which its pointer is drawn at too: the
    // largest scale of the outputs it is on, or, where the compositor tells the surface its
    // fractional scale, the next whole one above that.
    int OutputScale() const { return FOutputScale; }
    // The surface entered or left an output, or an output's scale changed: where the largest
    // scale of the outputs it is on is another now, the toolkit hears of a new density. Where
    // the compositor tells the fractional scale, that alone counts.
    void OutputEntered(wl_output* output);
    void OutputLeft(wl_output* output);
    void OutputScalesChanged();
    // The compositor's preferred scale for the surface, in 120ths.
    void PreferredScale(std::uint32_t scale);
    // The window of a surface of this display, or null for another surface (the pointer's).
    static TWaylandWindow* OfSurface(wl_surface* surface);

    // The compositor's events on the window's objects.
    void Configured(std::uint32_t serial);
    // The compositor's next configure has it draw the window's frame, or not.
    void DecorationChosen(bool serverSide) { FPendingServerSide = serverSide; }
    // The compositor's next configure has the window activated, or not.
    void Activated(bool activated) { FPendingActivated = activated; }
    // The seat's keyboard entered the window or left it.
    void KeyboardFocus(bool in);
    void FrameDone();
    void CloseRequested();

private:
    void Commit();
    // The window draws its own frame, or goes without one.
    void UseOwnFrame(bool own);
    void SetSizeLimits();
    void ChooseBufferScale(int factor);
    // The toolkit hears of a new density where the whole scale to draw at changes.
    void DrawAtScale(int scale);
    // The toolkit hears of the focus when it changes.
    void UpdateFocus();
    void DropBuffers();
    TWaylandShmBuffer* FreeBuffer();

    // Enough for the one the compositor shows, one waiting to be, and one to paint.
    static constexpr std::size_t MaxBuffers = 3;
    // Beyond this many rectangles a frame damages the whole surface.
    static constexpr std::size_t MaxDamage = 16;

    TWaylandWindowContext FContext;
    std::string FCaption;
    std::string FAppId;
    TWaylandWindow* FOwner;
    TPixelBuffer FImage;
    wl_surface* FSurface = nullptr;
    xdg_surface* FXdgSurface = nullptr;
    xdg_toplevel* FToplevel = nullptr;
    zxdg_toplevel_decoration_v1* FDecoration = nullptr;
    // Until the compositor answers, a window that asked for the compositor's frame has none of
    // its own.
    bool FPendingServerSide = true;
    std::unique_ptr<TWaylandTitleBar> FTitleBar;
    // The window's geometry was set (for its own frame): from then on it is always set.
    bool FGeometrySet = false;
    // The whole factor the toolkit draws the window at.
    int FFactor;
    // Where the compositor offers fractional scales: the surface's scale and the viewport that
    // gives the compositor the surface's size, the buffer being at the whole factor above it.
    wp_fractional_scale_v1* FFractionalScale = nullptr;
    wp_viewport* FViewport = nullptr;
    wl_callback* FFrame = nullptr;
    // The compositor has configured the surface since it was shown: buffers may be attached.
    bool FConfigured = false;
    // A frame of the window has been on the screen.
    bool FShownOnce = false;
    // Rescale has set the size and scale of an image not yet committed.
    bool FResized = false;
    std::array<std::unique_ptr<TWaylandShmBuffer>, MaxBuffers> FBuffers;
    // What was presented since the last commit.
    std::array<TRect, MaxDamage> FDamage{};
    std::size_t FDamageCount = 0;
    bool FDamageWhole = false;
    TPointerShape FPointer = TPointerShape::Arrow;
    // The window has the focus while it is activated (which a compositor says also where the
    // seat has no keyboard, or one that comes only for a while) or the keyboard is in it.
    bool FPendingActivated = false;
    bool FActivated = false;
    bool FKeyboardIn = false;
    bool FFocused = false;
    std::vector<wl_output*> FOutputsOn;
    // The largest scale of the outputs the surface was last known on.
    int FOutputScale;
    int FBufferScale = 1;
};

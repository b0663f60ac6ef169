#pragma once

// The title bar a window draws itself where the compositor draws no frame (TitleBarLook.h): a
// subsurface of the window's surface, just above it. It is a surface of its own rather than a
// strip on top of the window's buffer so that the client area stays exactly what it is without
// a frame, pixel for pixel and point for point: the window's image, buffers, damage and pointer
// coordinates are the same whether the bar is there or not, and the bar repaints (activation,
// the close button under the pointer) without touching the window's buffers or its frame pacing.
// The subsurface is desynchronised for the same reason: its commits show at once, with no
// commit of the window's surface, which may be waiting for the toolkit's next image.
//
// A left press on the caption moves the window (xdg_toplevel.move with the press's serial), a
// right press anywhere on the bar opens the compositor's window menu there, and a left press
// released over the close button asks the window to close, as the compositor's close does.
//
// Error policy: memory for the bar's image that cannot be had raises EDisplayError
// (TWaylandShmBuffer).

#include "toolkit/backend/wayland/TitleBarLook.h"
#include "toolkit/backend/wayland/WaylandShmBuffer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TWaylandConnection;
class TWaylandWindow;
struct wl_subsurface;
struct wl_surface;

class TWaylandTitleBar {
public:
    TWaylandTitleBar(TWaylandConnection& connection, TWaylandWindow& window, wl_surface* parent,
                     std::string caption);
    ~TWaylandTitleBar();
    TWaylandTitleBar(const TWaylandTitleBar&) = delete;
    TWaylandTitleBar& operator=(const TWaylandTitleBar&) = delete;

    // The window's image is width pixels wide, drawn at factor, and bufferScale of them make
    // one of the window surface's units: the bar follows, above it.
    void Arrange(int width, int factor, int bufferScale);
    // The bar's height in the window surface's units.
    int SurfaceHeight() const { return FLayout.Height() / FBufferScale; }
    void SetActive(bool active);
    TWaylandWindow& Window() const { return FWindow; }

    // The bar of a surface, or null for any other surface.
    static TWaylandTitleBar* OfSurface(wl_surface* surface);
    // The seat's pointer over the bar, in the bar surface's units.
    void PointerMoved(double x, double y);
    void PointerLeft();
    void PointerButton(std::uint32_t serial, std::uint32_t code, bool pressed);

private:
    void Show(TTitleBarState state);
    void Paint();
    TWaylandShmBuffer* FreeBuffer();

    TWaylandConnection& FConnection;
    TWaylandWindow& FWindow;
    std::string FCaption;
    wl_surface* FSurface = nullptr;
    wl_subsurface* FSubsurface = nullptr;
    TTitleBarLayout FLayout{0, 1};
    int FBufferScale = 1;
    TPixelBuffer FImage;
    // The compositor may hold more than one while it shows the newest.
    std::vector<std::unique_ptr<TWaylandShmBuffer>> FBuffers;
    TTitleBarState FState;
    // Where the pointer is, in the bar's pixels, and the part a left press began on.
    TPoint FPointer{-1, -1};
    TTitleBarPart FPressedOn = TTitleBarPart::None;
};

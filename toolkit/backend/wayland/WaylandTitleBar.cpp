#include "toolkit/backend/wayland/WaylandTitleBar.h"

#include "toolkit/backend/wayland/WaylandConnection.h"
#include "toolkit/backend/wayland/WaylandWindow.h"
#include "xdg-shell-client-protocol.h"

#include <cmath>
#include <linux/input-event-codes.h>
#include <utility>
#include <wayland-client.h>

namespace {

// Tells the bars' surfaces from the windows' and the pointer's.
const char* const TitleBarTag = "evens title bar";

} // namespace

TWaylandTitleBar::TWaylandTitleBar(TWaylandConnection& connection, TWaylandWindow& window,
                                   wl_surface* parent, std::string caption)
    : FConnection(connection), FWindow(window), FCaption(std::move(caption)) {
    FSurface = wl_compositor_create_surface(FConnection.Compositor());
    wl_surface_set_user_data(FSurface, this);
    wl_proxy_set_tag(reinterpret_cast<wl_proxy*>(FSurface), &TitleBarTag);
    FSubsurface = wl_subcompositor_get_subsurface(FConnection.Subcompositor(), FSurface, parent);
    wl_subsurface_set_desync(FSubsurface);
}

TWaylandTitleBar::~TWaylandTitleBar() {
    wl_subsurface_destroy(FSubsurface);
    FBuffers.clear();
    wl_surface_destroy(FSurface);
}

TWaylandTitleBar* TWaylandTitleBar::OfSurface(wl_surface* surface) {
    if (surface == nullptr ||
        wl_proxy_get_tag(reinterpret_cast<wl_proxy*>(surface)) != &TitleBarTag) {
        return nullptr;
    }
    return static_cast<TWaylandTitleBar*>(wl_surface_get_user_data(surface));
}

void TWaylandTitleBar::Arrange(int width, int factor, int bufferScale) {
    if (width == FLayout.Width() && factor == FLayout.Factor() && bufferScale == FBufferScale) {
        return;
    }
    FLayout = TTitleBarLayout(width, factor);
    FBufferScale = bufferScale;
    FImage = TPixelBuffer(FLayout.Width(), FLayout.Height());
    // Buffers of the old size are of no more use.
    FBuffers.clear();
    // Takes effect with the window surface's next commit, which shows its image of the new size.
    wl_subsurface_set_position(FSubsurface, 0, -SurfaceHeight());
    wl_surface_set_buffer_scale(FSurface, FBufferScale);
    Paint();
}

void TWaylandTitleBar::SetActive(bool active) {
    TTitleBarState state = FState;
    state.Active = active;
    Show(state);
}

void TWaylandTitleBar::PointerMoved(double x, double y) {
    FPointer = {int(std::floor(x * FBufferScale)), int(std::floor(y * FBufferScale))};
    const bool overClose = FLayout.PartAt(FPointer) == TTitleBarPart::CloseButton;
    TTitleBarState state = FState;
    state.CloseHot = overClose && FPressedOn != TTitleBarPart::Caption;
    state.ClosePressed = overClose && FPressedOn == TTitleBarPart::CloseButton;
    Show(state);
}

void TWaylandTitleBar::PointerLeft() {
    FPointer = {-1, -1};
    FPressedOn = TTitleBarPart::None;
    TTitleBarState state = FState;
    state.CloseHot = false;
    state.ClosePressed = false;
    Show(state);
}

void TWaylandTitleBar::PointerButton(std::uint32_t serial, std::uint32_t code, bool pressed) {
    const TTitleBarPart part = FLayout.PartAt(FPointer);
    xdg_toplevel* toplevel = FWindow.Toplevel();
    wl_seat* seat = FConnection.Seat();
    if (code == BTN_LEFT && pressed) {
        FPressedOn = part;
        if (part == TTitleBarPart::Caption && toplevel != nullptr && seat != nullptr) {
            // The compositor moves the window from here and keeps the rest of the press.
            FPressedOn = TTitleBarPart::None;
            xdg_toplevel_move(toplevel, seat, serial);
        }
    } else if (code == BTN_LEFT) {
        const bool close =
            FPressedOn == TTitleBarPart::CloseButton && part == TTitleBarPart::CloseButton;
        FPressedOn = TTitleBarPart::None;
        if (close) {
            FWindow.CloseRequested();
        }
    } else if (code == BTN_RIGHT && pressed && part != TTitleBarPart::None && toplevel != nullptr &&
               seat != nullptr) {
        // The menu's place is given on the window's surface, whose top edge is the bar's bottom.
        xdg_toplevel_show_window_menu(toplevel, seat, serial, FPointer.X / FBufferScale,
                                      FPointer.Y / FBufferScale - SurfaceHeight());
    }
    // The look of the close button follows the press.
    PointerMoved(double(FPointer.X) / FBufferScale, double(FPointer.Y) / FBufferScale);
}

void TWaylandTitleBar::Show(TTitleBarState state) {
    if (state == FState) {
        return;
    }
    FState = state;
    Paint();
}

TWaylandShmBuffer* TWaylandTitleBar::FreeBuffer() {
    for (const auto& buffer : FBuffers) {
        if (!buffer->Busy()) {
            return buffer.get();
        }
    }
    // The bar is drawn from the compositor's events, where no wait for a release may be: while
    // it holds every buffer, the bar takes another.
    FBuffers.push_back(
        std::make_unique<TWaylandShmBuffer>(FConnection.Shm(), FImage.Width(), FImage.Height()));
    return FBuffers.back().get();
}

void TWaylandTitleBar::Paint() {
    if (FImage.Width() == 0 || FImage.Height() == 0) {
        return;
    }
    DrawTitleBar(FImage, FLayout, FCaption, FState);
    TWaylandShmBuffer* buffer = FreeBuffer();
    buffer->Lags(FImage.BoundsRect());
    buffer->CatchUp(FImage);
    wl_surface_attach(FSurface, buffer->Buffer(), 0, 0);
    buffer->Attached();
    wl_surface_damage_buffer(FSurface, 0, 0, FImage.Width(), FImage.Height());
    wl_surface_commit(FSurface);
}

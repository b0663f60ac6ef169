#include "toolkit/backend/wayland/WaylandWindow.h"

#include "fractional-scale-v1-client-protocol.h"
#include "toolkit/backend/wayland/WaylandConnection.h"
#include "toolkit/backend/wayland/WaylandEventQueue.h"
#include "toolkit/backend/wayland/WaylandInput.h"
#include "toolkit/backend/wayland/WaylandTitleBar.h"
#include "viewporter-client-protocol.h"
#include "xdg-activation-v1-client-protocol.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

#include <algorithm>
#include <span>
#include <string>
#include <wayland-client.h>

namespace {

TWaylandWindow& WindowOf(void* data) {
    return *static_cast<TWaylandWindow*>(data);
}

constexpr xdg_surface_listener SurfaceListener = {
    [](void* data, xdg_surface* /*surface*/, std::uint32_t serial) {
        WindowOf(data).Configured(serial);
    }};

// The size the compositor suggests is not taken, nor the bounds: the window's size is its own.
constexpr xdg_toplevel_listener ToplevelListener = {
    .configure =
        [](void* data, xdg_toplevel* /*toplevel*/, std::int32_t /*width*/, std::int32_t /*height*/,
           wl_array* states) {
            bool activated = false;
            const std::span<const std::uint32_t> all(
                static_cast<const std::uint32_t*>(states->data),
                states->size / sizeof(std::uint32_t));
            for (const std::uint32_t state : all) {
                activated = activated || state == XDG_TOPLEVEL_STATE_ACTIVATED;
            }
            WindowOf(data).Activated(activated);
        },
    .close = [](void* data, xdg_toplevel* /*toplevel*/) { WindowOf(data).CloseRequested(); },
    .configure_bounds = [](void* /*data*/, xdg_toplevel* /*toplevel*/, std::int32_t /*width*/,
                           std::int32_t /*height*/) {},
    .wm_capabilities = [](void* /*data*/, xdg_toplevel* /*toplevel*/,
                          wl_array* /*capabilities*/) {},
};

constexpr wl_surface_listener SurfaceOutputListener = {
    .enter = [](void* data, wl_surface* /*surface*/,
                wl_output* output) { WindowOf(data).OutputEntered(output); },
    .leave = [](void* data, wl_surface* /*surface*/,
                wl_output* output) { WindowOf(data).OutputLeft(output); },
};

constexpr zxdg_toplevel_decoration_v1_listener DecorationListener = {
    [](void* data, zxdg_toplevel_decoration_v1* /*decoration*/, std::uint32_t mode) {
        WindowOf(data).DecorationChosen(mode == ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
    }};

constexpr wp_fractional_scale_v1_listener FractionalScaleListener = {
    [](void* data, wp_fractional_scale_v1* /*scale*/, std::uint32_t scale) {
        WindowOf(data).PreferredScale(scale);
    }};

constexpr wl_callback_listener FrameListener = {
    [](void* data, wl_callback* /*callback*/, std::uint32_t /*time*/) {
        WindowOf(data).FrameDone();
    }};

// Tells this display's surfaces from the pointer's, which carries no window.
const char* const WindowTag = "evens window";

// Raises EDisplayError for a size no surface can have.
void CheckSize(const TWindowParams& params) {
    if (params.ClientWidth <= 0 || params.ClientHeight <= 0) {
        throw EDisplayError("a window of " + std::to_string(params.ClientWidth) + " by " +
                            std::to_string(params.ClientHeight) +
                            " pixels cannot be shown; both must be 1 or more");
    }
}

} // namespace

TWaylandWindow::TWaylandWindow(TWaylandWindowContext context, const TWindowParams& params)
    : FContext(context), FCaption(params.Caption), FAppId(params.DesktopEntryId),
      FOwner(dynamic_cast<TWaylandWindow*>(params.Owner)),
      // The toolkit drew the window for the density the display named: the outputs' largest.
      FFactor(params.ScaleFactor), FOutputScale(FContext.Connection.Outputs().LargestScale()) {
    CheckSize(params);
    FImage = TPixelBuffer(params.ClientWidth, params.ClientHeight);
    FContext.Connection.Check();
    FSurface = wl_compositor_create_surface(FContext.Connection.Compositor());
    wl_surface_add_listener(FSurface, &SurfaceOutputListener, this);
    wl_proxy_set_tag(reinterpret_cast<wl_proxy*>(FSurface), &WindowTag);
    if (wp_fractional_scale_manager_v1* scales = FContext.Connection.FractionalScales()) {
        FFractionalScale = wp_fractional_scale_manager_v1_get_fractional_scale(scales, FSurface);
        wp_fractional_scale_v1_add_listener(FFractionalScale, &FractionalScaleListener, this);
        FViewport = wp_viewporter_get_viewport(FContext.Connection.Viewporter(), FSurface);
    }
    ChooseBufferScale(params.ScaleFactor);
    FContext.Windows.push_back(this);
}

TWaylandWindow::~TWaylandWindow() {
    std::erase(FContext.Windows, this);
    Hide();
    DropBuffers();
    FContext.Input.Forget(this);
    FContext.Events.Forget(this);
    if (FViewport != nullptr) {
        wp_viewport_destroy(FViewport);
        wp_fractional_scale_v1_destroy(FFractionalScale);
    }
    wl_surface_destroy(FSurface);
    // A closing message box gives the compositor its parent back at once.
    wl_display_flush(FContext.Connection.Display());
}

TWaylandWindow* TWaylandWindow::OfSurface(wl_surface* surface) {
    if (surface == nullptr ||
        wl_proxy_get_tag(reinterpret_cast<wl_proxy*>(surface)) != &WindowTag) {
        return nullptr;
    }
    return static_cast<TWaylandWindow*>(wl_surface_get_user_data(surface));
}

void TWaylandWindow::Show() {
    if (FToplevel != nullptr) {
        return;
    }
    FContext.Connection.Check();
    FXdgSurface = xdg_wm_base_get_xdg_surface(FContext.Connection.WmBase(), FSurface);
    xdg_surface_add_listener(FXdgSurface, &SurfaceListener, this);
    FToplevel = xdg_surface_get_toplevel(FXdgSurface);
    xdg_toplevel_add_listener(FToplevel, &ToplevelListener, this);
    if (zxdg_decoration_manager_v1* decorations = FContext.Connection.Decorations()) {
        // The compositor answers with its configure, which says who draws the frame.
        FDecoration = zxdg_decoration_manager_v1_get_toplevel_decoration(decorations, FToplevel);
        zxdg_toplevel_decoration_v1_add_listener(FDecoration, &DecorationListener, this);
        zxdg_toplevel_decoration_v1_set_mode(FDecoration,
                                             ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
        FPendingServerSide = true;
    } else {
        UseOwnFrame(true);
    }
    xdg_toplevel_set_title(FToplevel, FCaption.c_str());
    if (!FAppId.empty()) {
        xdg_toplevel_set_app_id(FToplevel, FAppId.c_str());
    }
    if (FOwner != nullptr && FOwner->Toplevel() != nullptr) {
        xdg_toplevel_set_parent(FToplevel, FOwner->Toplevel());
    }
    SetSizeLimits();
    // The first commit carries no buffer: the compositor answers it with the first configure.
    wl_surface_commit(FSurface);
    std::string& token = FContext.PendingActivationToken;
    if (!token.empty() && FContext.Connection.Activation() != nullptr) {
        xdg_activation_v1_activate(FContext.Connection.Activation(), token.c_str(), FSurface);
    }
    token.clear();
    FContext.Connection.Flush();
}

void TWaylandWindow::Hide() {
    if (FToplevel == nullptr) {
        return;
    }
    if (FFrame != nullptr) {
        wl_callback_destroy(FFrame);
        FFrame = nullptr;
    }
    if (FDecoration != nullptr) {
        zxdg_toplevel_decoration_v1_destroy(FDecoration);
        FDecoration = nullptr;
    }
    xdg_toplevel_destroy(FToplevel);
    xdg_surface_destroy(FXdgSurface);
    FToplevel = nullptr;
    FXdgSurface = nullptr;
    // The bar goes with the role; a window shown again asks the compositor anew.
    UseOwnFrame(false);
    FGeometrySet = false;
    FConfigured = false;
    FPendingActivated = false;
    FActivated = false;
    UpdateFocus();
    // Without its role and its buffer the surface is off the screen.
    wl_surface_attach(FSurface, nullptr, 0, 0);
    wl_surface_commit(FSurface);
}

void TWaylandWindow::UseOwnFrame(bool own) {
    if (own == (FTitleBar != nullptr) || (own && FContext.Connection.Subcompositor() == nullptr)) {
        return;
    }
    if (own) {
        FTitleBar =
            std::make_unique<TWaylandTitleBar>(FContext.Connection, *this, FSurface, FCaption);
        FTitleBar->SetActive(FActivated);
        FTitleBar->Arrange(FImage.Width(), FFactor, FBufferScale);
    } else {
        FContext.Input.Forget(FTitleBar.get());
        FTitleBar.reset();
    }
    if (FToplevel != nullptr) {
        SetSizeLimits();
    }
}

void TWaylandWindow::SetSizeLimits() {
    const int width = FImage.Width() / FBufferScale;
    const int height = FImage.Height() / FBufferScale;
    const int bar = FTitleBar ? FTitleBar->SurfaceHeight() : 0;
    xdg_toplevel_set_min_size(FToplevel, width, height + bar);
    xdg_toplevel_set_max_size(FToplevel, width, height + bar);
    if (FTitleBar || FGeometrySet) {
        // The bar lies above the surface: the window's top edge is the bar's.
        xdg_surface_set_window_geometry(FXdgSurface, 0, -bar, width, height + bar);
        FGeometrySet = true;
    }
}

void TWaylandWindow::ChooseBufferScale(int factor) {
    // A surface's size in its own units is the image's over the buffer scale, a whole number.
    const bool divides = FImage.Width() % factor == 0 && FImage.Height() % factor == 0;
    if (FViewport != nullptr) {
        // The buffer is the image as drawn and the viewport gives the surface's size, so the
        // compositor shrinks a drawing at a whole factor to the fractional scale it shows.
        FBufferScale = divides ? factor : 1;
        wl_surface_set_buffer_scale(FSurface, 1);
        wp_viewport_set_destination(FViewport, FImage.Width() / FBufferScale,
                                    FImage.Height() / FBufferScale);
        return;
    }
    FBufferScale = divides && factor == FOutputScale ? factor : 1;
    wl_surface_set_buffer_scale(FSurface, FBufferScale);
}

void TWaylandWindow::OutputEntered(wl_output* output) {
    FOutputsOn.push_back(output);
    OutputScalesChanged();
}

void TWaylandWindow::OutputLeft(wl_output* output) {
    std::erase(FOutputsOn, output);
    OutputScalesChanged();
}

void TWaylandWindow::OutputScalesChanged() {
    // Off every output (hidden, or between two), the window stays as it is.
    if (FOutputsOn.empty() || FFractionalScale != nullptr) {
        return;
    }
    int scale = 1;
    for (const wl_output* output : FOutputsOn) {
        scale = std::max(scale, FContext.Connection.Outputs().ScaleOf(output));
    }
    DrawAtScale(scale);
}

void TWaylandWindow::PreferredScale(std::uint32_t scale) {
    constexpr std::uint32_t Denominator = 120;
    DrawAtScale(int(std::max<std::uint32_t>(1, (scale + Denominator - 1) / Denominator)));
}

void TWaylandWindow::DrawAtScale(int scale) {
    if (scale == FOutputScale) {
        return;
    }
    FOutputScale = scale;
    // The pointer over the window is drawn at the new scale too.
    FContext.Input.PointerShapeChanged(*this);
    TInputEvent event;
    event.Kind = TInputEvent::DensityChanged;
    event.Window = this;
    event.Density = DefaultScreenDensity * scale;
    FContext.Events.Push(event);
}

void TWaylandWindow::Present(std::span<const TRect> rects) {
    FContext.Connection.Check();
    for (const TRect& rect : rects) {
        const TRect part = rect.Intersect(FImage.BoundsRect());
        if (part.IsEmpty()) {
            continue;
        }
        for (const auto& buffer : FBuffers) {
            if (buffer) {
                buffer->Lags(part);
            }
        }
        if (FDamageCount == MaxDamage) {
            FDamageWhole = true;
        } else if (!FDamageWhole) {
            FDamage[FDamageCount++] = part;
        }
    }
    if (FDamageCount == 0 && !FDamageWhole) {
        return;
    }
    if (FConfigured && FFrame == nullptr) {
        Commit();
    }
    FContext.Connection.Flush();
}

TWaylandShmBuffer* TWaylandWindow::FreeBuffer() {
    for (;;) {
        for (auto& buffer : FBuffers) {
            if (!buffer) {
                buffer = std::make_unique<TWaylandShmBuffer>(FContext.Connection.Shm(),
                                                             FImage.Width(), FImage.Height());
                return buffer.get();
            }
            if (!buffer->Busy()) {
                return buffer.get();
            }
        }
        // Every buffer is held: the compositor releases one once it has shown a newer one.
        FContext.Connection.Dispatch(std::nullopt);
    }
}

void TWaylandWindow::Commit() {
    TWaylandShmBuffer* buffer = FreeBuffer();
    buffer->CatchUp(FImage);
    wl_surface_attach(FSurface, buffer->Buffer(), 0, 0);
    buffer->Attached();
    if (FDamageWhole) {
        wl_surface_damage_buffer(FSurface, 0, 0, FImage.Width(), FImage.Height());
    } else {
        for (std::size_t i = 0; i < FDamageCount; ++i) {
            const TRect& rect = FDamage[i];
            wl_surface_damage_buffer(FSurface, rect.Left, rect.Top, rect.Width(), rect.Height());
        }
    }
    FDamageCount = 0;
    FDamageWhole = false;
    FResized = false;
    FFrame = wl_surface_frame(FSurface);
    wl_callback_add_listener(FFrame, &FrameListener, this);
    wl_surface_commit(FSurface);
}

void TWaylandWindow::Configured(std::uint32_t serial) {
    xdg_surface_ack_configure(FXdgSurface, serial);
    if (FDecoration != nullptr) {
        UseOwnFrame(!FPendingServerSide);
    }
    FActivated = FPendingActivated;
    if (FTitleBar) {
        FTitleBar->SetActive(FActivated);
    }
    UpdateFocus();
    if (FConfigured) {
        // The compositor takes the answer with the next commit, and may wait for it before it
        // shows what it changed (sway's frame): the commit goes now, with the buffer it has,
        // unless the window has changed its size and waits for the toolkit's new image.
        if (FFrame == nullptr && (FDamageCount > 0 || FDamageWhole)) {
            Commit();
        } else if (!FResized) {
            wl_surface_commit(FSurface);
        }
        return;
    }
    // The first configure maps the window with what its image holds.
    FConfigured = true;
    FDamageWhole = true;
    if (FFrame == nullptr) {
        Commit();
    }
}

void TWaylandWindow::KeyboardFocus(bool in) {
    FKeyboardIn = in;
    UpdateFocus();
}

void TWaylandWindow::UpdateFocus() {
    const bool focused = FActivated || FKeyboardIn;
    if (focused == FFocused) {
        return;
    }
    FFocused = focused;
    TInputEvent event;
    event.Kind = focused ? TInputEvent::FocusIn : TInputEvent::FocusOut;
    event.Window = this;
    FContext.Events.Push(event);
}

void TWaylandWindow::FrameDone() {
    wl_callback_destroy(FFrame);
    FFrame = nullptr;
    FShownOnce = true;
    if (FConfigured && (FDamageCount > 0 || FDamageWhole)) {
        Commit();
    }
}

void TWaylandWindow::CloseRequested() {
    TInputEvent event;
    event.Kind = TInputEvent::CloseRequest;
    event.Window = this;
    FContext.Events.Push(event);
}

void TWaylandWindow::SetPointer(TPointerShape shape) {
    if (shape == FPointer) {
        return;
    }
    FPointer = shape;
    FContext.Input.PointerShapeChanged(*this);
}

void TWaylandWindow::DropBuffers() {
    for (auto& buffer : FBuffers) {
        buffer.reset();
    }
}

void TWaylandWindow::Rescale(const TWindowParams& params) {
    CheckSize(params);
    FContext.Connection.Check();
    FImage = TPixelBuffer(params.ClientWidth, params.ClientHeight);
    FFactor = params.ScaleFactor;
    ChooseBufferScale(params.ScaleFactor);
    if (FTitleBar) {
        FTitleBar->Arrange(FImage.Width(), FFactor, FBufferScale);
    }
    // Buffers of the old size are of no more use; the compositor keeps showing what it has
    // until the toolkit presents the new image.
    DropBuffers();
    FDamageCount = 0;
    FDamageWhole = false;
    FResized = true;
    if (FToplevel != nullptr) {
        SetSizeLimits();
    }
}

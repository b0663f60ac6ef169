/*
 * Shows one window of the system's, whose content is an image the toolkit paints into, and turns
 * the window's messages into toolkit events. The image's pixels are the memory of a DIB section
 * that is also selected into a memory device context, from which Present and WM_PAINT copy to the
 * screen. A window without an owner gets a second, empty application window to own it and to carry
 * its taskbar entry. Both window procedures find the object through the pointer passed at
 * creation, and its handlers append events to the queue given to the constructor.
 */
#include "toolkit/backend/win32/Win32Window.h"

#include "general/WideText.h"

#include <algorithm>
#include <string>
#include <utility>
#include <windowsx.h>

namespace {

// The window or application window a message is for, as it was made. The system hands the
// pointers given to it back as integers, which is all the casts here undo.
template <typename TTarget>
TTarget* TargetOf(HWND window, UINT message, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        // NOLINTNEXTLINE(performance-no-int-to-ptr)
        const auto* created = reinterpret_cast<CREATESTRUCTW*>(lParam);
        // This is the last argument of CreateWindowExW. Both calls pass a TWin32Window pointer,
        // exactly the type cast back to here; a pointer to a base class passed there would come
        // back wrong.
        auto* target = static_cast<TTarget*>(created->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(target));
        return target;
    }
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    return reinterpret_cast<TTarget*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

// The error of a call the system refused, by default the last one; the code is taken before
// anything cleaned up after the refusal can replace it.
EDisplayError SystemRefused(const std::string& what, DWORD code = GetLastError()) {
    return EDisplayError("Windows refused " + what + " (error " + std::to_string(code) + ")");
}

// Shift, Ctrl and Alt as the keyboard holds them now.
TShiftState ModifierKeys() {
    // GetKeyState is negative while a key is down. It answers as of the last message taken from
    // the queue, not as of this instant, so the modifiers fit the event being handled even when
    // the program lags behind.
    TShiftState shift;
    if (GetKeyState(VK_SHIFT) < 0) {
        shift |= ssShift;
    }
    if (GetKeyState(VK_CONTROL) < 0) {
        shift |= ssCtrl;
    }
    if (GetKeyState(VK_MENU) < 0) {
        shift |= ssAlt;
    }
    return shift;
}

// The buttons a mouse message says are held.
TShiftState HeldButtons(WPARAM wParam) {
    TShiftState shift;
    if ((wParam & MK_LBUTTON) != 0) {
        shift |= ssLeft;
    }
    if ((wParam & MK_RBUTTON) != 0) {
        shift |= ssRight;
    }
    if ((wParam & MK_MBUTTON) != 0) {
        shift |= ssMiddle;
    }
    return shift;
}

// The button of a press or a release.
TMouseButton ButtonOf(UINT message) {
    switch (message) {
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        return mbRight;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        return mbMiddle;
    default:
        return mbLeft;
    }
}

// The toolkit's key codes are the system's virtual keys; the keys it does not react to are
// one code.
TKeyCode KeyCodeOf(WPARAM key) {
    switch (key) {
    case VK_TAB:
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_SPACE:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        return static_cast<TKeyCode>(key);
    default:
        return vkOther;
    }
}

// The outer rectangle for a client area of that size whose top-left client corner is at 0,0.
RECT FrameFor(int width, int height, DWORD style, DWORD exStyle) {
    // Left and top come out negative, so callers take differences for the outer size:
    // -3,-26,403,303 around a client area of 400 by 300 gives 406 by 329.
    RECT rect{0, 0, width, height};
    AdjustWindowRectEx(&rect, style, FALSE, exStyle);
    return rect;
}

// Copies the picture into a 32-bit bitmap with alpha and makes an icon from it. The system copies
// both bitmaps into the icon, so they are deleted here in every case; the icon belongs to the
// caller, who has to destroy it. Returns null when the system refuses a step.
HICON IconFrom(const TPixelBuffer& picture) {
    BITMAPV5HEADER header{};
    header.bV5Size = sizeof header;
    header.bV5Width = picture.Width();
    // A negative height puts the top row first, in the order the picture's rows are copied; a
    // positive one would turn the icon upside down.
    header.bV5Height = -picture.Height();
    header.bV5Planes = 1;
    header.bV5BitCount = 32;
    header.bV5Compression = BI_BITFIELDS;
    header.bV5RedMask = 0x00FF0000;
    header.bV5GreenMask = 0x0000FF00;
    header.bV5BlueMask = 0x000000FF;
    header.bV5AlphaMask = 0xFF000000;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HBITMAP colour = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&header),
                                      DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    if (colour == nullptr) {
        return nullptr;
    }
    auto* pixels = static_cast<std::uint32_t*>(bits);
    // Goes row by row through Row, so that the picture's rows need not lie next to each other. The
    // bitmap's do, as rows of 32-bit pixels need no padding: in a picture 16 wide, row 2 begins at
    // pixel 32.
    for (int y = 0; y < picture.Height(); ++y) {
        std::copy(picture.Row(y), picture.Row(y) + picture.Width(),
                  pixels + static_cast<std::size_t>(y) * std::size_t(picture.Width()));
    }
    // An icon has to have a mask, even where its colour bitmap carries alpha.
    HBITMAP mask = CreateBitmap(picture.Width(), picture.Height(), 1, 1, nullptr);
    ICONINFO info{TRUE, 0, 0, mask, colour};
    HICON icon = mask != nullptr ? CreateIconIndirect(&info) : nullptr;
    DeleteObject(colour);
    if (mask != nullptr) {
        DeleteObject(mask);
    }
    return icon;
}

} // namespace

// FWindow is set only once CreateWindowExW has returned, so the messages sent during creation,
// WM_NCCREATE among them, get the system's default handling even though the object is already
// known.
LRESULT CALLBACK Win32WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* target = TargetOf<TWin32Window>(window, message, lParam);
    // Messages before WM_NCCREATE, and those after the window let go of its handle.
    if (target == nullptr || target->WindowHandle() != window) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return target->OnMessage(message, wParam, lParam);
}

// Tests the main window's handle, not its own: the application window is made before the main
// window and destroyed after it, and OnOwnerMessage needs the main window to be there.
LRESULT CALLBACK Win32OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* target = TargetOf<TWin32Window>(window, message, lParam);
    if (target == nullptr || target->WindowHandle() == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return target->OnOwnerMessage(message, wParam, lParam);
}

// Makes the application window where there is no owner, then the image, then the window itself,
// which stays hidden until Show. Raises EDisplayError when the system refuses one of them.
TWin32Window::TWin32Window(std::deque<TInputEvent>& queue, const TWindowParams& params)
    : FQueue(queue) {
    // Both styles are kept in fields because Rescale has to measure the frame with the same ones.
    FStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPSIBLINGS;
    FExStyle = params.Frame == TFrameKind::ToolWindow ? WS_EX_TOOLWINDOW : WS_EX_DLGMODALFRAME;
    if (params.StayOnTop) {
        FExStyle |= WS_EX_TOPMOST;
    }
    HINSTANCE instance = GetModuleHandleW(nullptr);
    HWND owner = nullptr;
    if (params.Owner != nullptr) {
        // The owner has to be a window of this display too, as the cast is not checked.
        owner = static_cast<TWin32Window*>(params.Owner)->WindowHandle();
    } else {
        // Shown at no size, so that it has its taskbar entry and nothing on the screen.
        FOwner = CreateWindowExW(0, Win32OwnerClass, WideFromUtf8(params.ApplicationTitle).c_str(),
                                 WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0, 0, 0, 0,
                                 nullptr, nullptr, instance, this);
        if (FOwner == nullptr) {
            throw SystemRefused("the application window");
        }
        owner = FOwner;
    }
    const RECT frame = FrameFor(params.ClientWidth, params.ClientHeight, FStyle, FExStyle);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    int left = params.Left;
    int top = params.Top;
    if (params.CenterOnScreen) {
        RECT work{};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        // Centres the outer frame, not the client area: a frame 406 wide in a work area from 0 to
        // 1920 gets a left of 757.
        left = work.left + (work.right - work.left - width) / 2;
        top = work.top + (work.bottom - work.top - height) / 2;
    }
    MakeImage(params.ClientWidth, params.ClientHeight);
    FWindow = CreateWindowExW(FExStyle, Win32WindowClass, WideFromUtf8(params.Caption).c_str(),
                              FStyle, left, top, width, height, owner, nullptr, instance, this);
    if (FWindow == nullptr) {
        const DWORD refusal = GetLastError();
        // The destructor does not run for a constructor that throws, so what was made so far is
        // released here.
        FreeImage();
        if (FOwner != nullptr) {
            DestroyWindow(FOwner);
        }
        throw SystemRefused("the window \"" + params.Caption + "\"", refusal);
    }
    SetIcons(params.Icons);
}

TWin32Window::~TWin32Window() {
    // With FWindow null, both window procedures turn to the default handling, so the messages sent
    // during destruction queue no events for an object that is going away. The image and the icons
    // are freed last, when no window uses them any more.
    HWND window = std::exchange(FWindow, nullptr);
    DestroyWindow(window);
    if (FOwner != nullptr) {
        DestroyWindow(FOwner);
    }
    FreeImage();
    FreeIcons();
}

void TWin32Window::Show() {
    if (FOwner != nullptr) {
        // Shown without being activated, so that the focus goes straight to the main window below.
        ShowWindow(FOwner, SW_SHOWNOACTIVATE);
    }
    ShowWindow(FWindow, SW_SHOW);
    SetForegroundWindow(FWindow);
}

void TWin32Window::Hide() {
    ShowWindow(FWindow, SW_HIDE);
    if (FOwner != nullptr) {
        ShowWindow(FOwner, SW_HIDE);
    }
}

void TWin32Window::BeforePainting() {
    // GDI may still be copying from the image.
    GdiFlush();
}

void TWin32Window::Present(std::span<const TRect> rects) {
    HDC dc = GetDC(FWindow);
    for (const TRect& rect : rects) {
        // Clipped to the image, since the memory context has no pixels beyond it; what is empty
        // after that is skipped.
        const TRect area = rect.Intersect(FImage.BoundsRect());
        if (area.Width() > 0 && area.Height() > 0) {
            BitBlt(dc, area.Left, area.Top, area.Width(), area.Height(), FMemory, area.Left,
                   area.Top, SRCCOPY);
        }
    }
    ReleaseDC(FWindow, dc);
    // GDI gathers calls in a batch; this carries the copies out now instead of when the batch
    // fills up or is next flushed.
    GdiFlush();
}

void TWin32Window::SetPointer(TPointerShape shape) {
    // Set before the message below, whose handler reads it.
    FPointer = shape;
    POINT point{};
    RECT client{};
    // The system asks for the pointer's shape when the mouse moves, so under a resting mouse a new
    // shape would not show until then. The question is therefore put by hand, but only with the
    // mouse over this window's client area: elsewhere the pointer belongs to another window or to
    // the frame.
    if (GetCursorPos(&point) && WindowFromPoint(point) == FWindow &&
        ScreenToClient(FWindow, &point) && GetClientRect(FWindow, &client) &&
        PtInRect(&client, point)) {
        SendMessageW(FWindow, WM_SETCURSOR, WPARAM(FWindow), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    }
}

void TWin32Window::MoveFrameTo(int left, int top) {
    SetWindowPos(FWindow, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Only the client size and the icons are taken from the parameters; the window keeps its place.
// The old pixels are gone after this, so nothing may go on using the earlier image.
void TWin32Window::Rescale(const TWindowParams& params) {
    // The image is exchanged before the window is resized, so that a paint following from the new
    // size already copies from the new image.
    FreeImage();
    MakeImage(params.ClientWidth, params.ClientHeight);
    const RECT frame = FrameFor(params.ClientWidth, params.ClientHeight, FStyle, FExStyle);
    SetWindowPos(FWindow, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetIcons(params.Icons);
    // Has the whole window copied again from the new image at the next WM_PAINT.
    InvalidateRect(FWindow, nullptr, FALSE);
}

// Expects no image to be held, since the handles are overwritten: Rescale calls FreeImage first.
// After a refusal both handles are null, so that FreeImage finds nothing to release.
void TWin32Window::MakeImage(int width, int height) {
    // A DIB section has at least one pixel; the toolkit's image keeps the size asked for.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = std::max(width, 1);
    // Negative for the top row first, as the toolkit's image has it. A client area of 0 by 20 gets
    // a section of 1 by 20, while FImage stays 0 wide.
    info.bmiHeader.biHeight = -std::max(height, 1);
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    FBitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (FBitmap == nullptr) {
        throw SystemRefused("an image of " + std::to_string(width) + " by " +
                            std::to_string(height) + " pixels");
    }
    FMemory = CreateCompatibleDC(nullptr);
    if (FMemory == nullptr) {
        DeleteObject(FBitmap);
        FBitmap = nullptr;
        throw SystemRefused("a device context for the window's image");
    }
    // Remembered because a bitmap cannot be deleted while it is selected into a context; FreeImage
    // puts this one back first.
    FPreviousBitmap = SelectObject(FMemory, FBitmap);
    // A view on the section's own memory: what the toolkit paints is at once what BitBlt reads,
    // with no copy between.
    FImage = TPixelBuffer::View(static_cast<std::uint32_t*>(bits), width, height);
}

// Releases in the reverse order of MakeImage, and does no harm when there is nothing to release.
// FImage is emptied as well, because its pixels went with the bitmap.
void TWin32Window::FreeImage() {
    if (FMemory != nullptr) {
        SelectObject(FMemory, FPreviousBitmap);
        DeleteDC(FMemory);
        FMemory = nullptr;
    }
    if (FBitmap != nullptr) {
        DeleteObject(FBitmap);
        FBitmap = nullptr;
    }
    FImage = TPixelBuffer();
}

// Relies on the pictures coming smallest first, as sizes are not compared. With a single picture
// the same icon serves both uses. A picture the system makes no icon of is left out.
void TWin32Window::SetIcons(const std::vector<TPixelBuffer>& icons) {
    std::vector<HICON> made;
    for (const TPixelBuffer& icon : icons) {
        if (HICON handle = IconFrom(icon)) {
            made.push_back(handle);
        }
    }
    // A window goes on using the handle it was given without owning it, so the new icons are
    // handed over before the old ones are destroyed.
    if (!made.empty()) {
        // The smallest for the caption, the largest for the taskbar and Alt+Tab.
        for (HWND window : {FWindow, FOwner}) {
            if (window != nullptr) {
                SendMessageW(window, WM_SETICON, ICON_SMALL, LPARAM(made.front()));
                SendMessageW(window, WM_SETICON, ICON_BIG, LPARAM(made.back()));
            }
        }
    }
    FreeIcons();
    FIcons = std::move(made);
}

void TWin32Window::FreeIcons() {
    for (HICON icon : FIcons) {
        DestroyIcon(icon);
    }
    FIcons.clear();
}

// Fills in what all events share. The time is that of the last message taken from the queue, in
// milliseconds; as an unsigned 32-bit number it wraps round to 0 after about 49.7 days.
void TWin32Window::Queue(TInputEvent event) {
    event.Window = this;
    event.Time = static_cast<std::uint32_t>(GetMessageTime());
    FQueue.push_back(event);
}

void TWin32Window::QueueMouse(TInputEvent::TKind kind, TMouseButton button, WPARAM wParam,
                              LPARAM lParam) {
    TInputEvent event;
    event.Kind = kind;
    // Read as signed numbers, because a captured mouse can be left of or above the client area: 5
    // pixels to the left is -5, which LOWORD would turn into 65531.
    event.X = GET_X_LPARAM(lParam);
    event.Y = GET_Y_LPARAM(lParam);
    event.Button = button;
    // As the toolkit counts them: the buttons held before the press or the release.
    TShiftState shift = ModifierKeys() | HeldButtons(wParam);
    // The system counts the button itself as held at its press and no longer at its release, the
    // opposite of what is wanted here. Pressing the right button with the left held arrives as
    // left and right and is queued as left; releasing it arrives as left and is queued as left and
    // right.
    if (kind == TInputEvent::MouseDown) {
        shift = shift.Without(ButtonFlag(button));
    } else if (kind == TInputEvent::MouseUp) {
        shift |= ButtonFlag(button);
    }
    event.Shift = shift;
    Queue(event);
}

void TWin32Window::QueueKey(TInputEvent::TKind kind, WPARAM wParam) {
    TInputEvent event;
    event.Kind = kind;
    event.Key = KeyCodeOf(wParam);
    event.Shift = ModifierKeys();
    Queue(event);
}

// A case that returns has dealt with the message; one that breaks passes it on to the system's
// default handling at the end.
LRESULT TWin32Window::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        // BeginPaint also marks the area as painted; without it the system would send WM_PAINT
        // again and again. The toolkit hears nothing of it, as the image still holds what is to be
        // shown.
        HDC dc = BeginPaint(FWindow, &paint);
        const RECT& r = paint.rcPaint;
        BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, FMemory, r.left, r.top,
               SRCCOPY);
        EndPaint(FWindow, &paint);
        return 0;
    }
    case WM_ERASEBKGND:
        // The image covers the whole client area.
        return 1;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        // With the mouse captured, moves and the release arrive even when they happen outside the
        // window.
        SetCapture(FWindow);
        QueueMouse(TInputEvent::MouseDown, ButtonOf(message), wParam, lParam);
        return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        QueueMouse(TInputEvent::MouseUp, ButtonOf(message), wParam, lParam);
        // A release no longer names its own button, so this holds once the last one is up: with
        // left and right down, releasing the left keeps the capture, and releasing the right then
        // ends it.
        if ((wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) == 0) {
            ReleaseCapture();
        }
        return 0;
    case WM_MOUSEMOVE:
        // A request to be told of the mouse leaving is used up by one WM_MOUSELEAVE, so it is made
        // again at the first move afterwards. If it is refused, the next move tries again.
        if (!FTrackingLeave) {
            TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, FWindow, 0};
            FTrackingLeave = TrackMouseEvent(&track) != FALSE;
        }
        // A move concerns no button; mbLeft merely fills the argument, as it does for the wheel.
        QueueMouse(TInputEvent::MouseMove, mbLeft, wParam, lParam);
        return 0;
    case WM_MOUSELEAVE: {
        FTrackingLeave = false;
        TInputEvent event;
        event.Kind = TInputEvent::MouseLeave;
        Queue(event);
        return 0;
    }
    case WM_MOUSEWHEEL: {
        // The wheel's position is given on the screen, unlike that of the other mouse messages, so
        // it is converted and packed again in the form QueueMouse reads.
        POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ScreenToClient(FWindow, &point);
        QueueMouse(TInputEvent::Wheel, mbLeft, GET_KEYSTATE_WPARAM(wParam),
                   MAKELPARAM(point.x, point.y));
        return 0;
    }
    // A key held down repeats WM_KEYDOWN, and each repeat queues another KeyDown.
    case WM_KEYDOWN:
    case WM_KEYUP:
        QueueKey(message == WM_KEYDOWN ? TInputEvent::KeyDown : TInputEvent::KeyUp, wParam);
        return 0;
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
        // Keys with Alt held go on to the system too, which closes the window on Alt+F4.
        QueueKey(message == WM_SYSKEYDOWN ? TInputEvent::KeyDown : TInputEvent::KeyUp, wParam);
        break;
    case WM_SETCURSOR:
        // Only the client area has the toolkit's pointer; over the frame the system chooses. The
        // cursors loaded here are the system's shared ones and are not to be destroyed.
        if (LOWORD(lParam) == HTCLIENT) {
            SetCursor(LoadCursorW(nullptr, FPointer == TPointerShape::Hand ? IDC_HAND : IDC_ARROW));
            return TRUE;
        }
        break;
    case WM_CLOSE: {
        // The toolkit decides; the window goes when the toolkit destroys it.
        TInputEvent event;
        event.Kind = TInputEvent::CloseRequest;
        Queue(event);
        return 0;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        TInputEvent event;
        event.Kind = message == WM_SETFOCUS ? TInputEvent::FocusIn : TInputEvent::FocusOut;
        Queue(event);
        return 0;
    }
    case WM_SETTINGCHANGE:
    case WM_THEMECHANGED: {
        TInputEvent event;
        event.Kind = TInputEvent::SettingsChanged;
        Queue(event);
        // Queue names this window, but the settings concern the whole program, so the window is
        // taken out again. The system tells every top-level window, so two open windows queue two
        // such events.
        FQueue.back().Window = nullptr;
        break;
    }
    case WM_DPICHANGED: {
        TInputEvent event;
        event.Kind = TInputEvent::DensityChanged;
        // The new pixels per inch, 144 for a scale of 150%. The window keeps its size here; it
        // changes when Rescale is called.
        event.Density = HIWORD(wParam);
        Queue(event);
        return 0;
    }
    default:
        break;
    }
    return DefWindowProcW(FWindow, message, wParam, lParam);
}

LRESULT TWin32Window::OnOwnerMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ACTIVATE:
        // The taskbar activates the application window; the main window takes it over.
        if (LOWORD(wParam) != WA_INACTIVE && IsWindowVisible(FWindow)) {
            // Only while the main window is visible; a hidden one is not activated, and the
            // default handling applies.
            SetActiveWindow(FWindow);
            return 0;
        }
        break;
    case WM_CLOSE:
        // The taskbar's close is the main window's.
        return OnMessage(WM_CLOSE, 0, 0);
    default:
        break;
    }
    return DefWindowProcW(FOwner, message, wParam, lParam);
}

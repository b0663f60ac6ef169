#pragma once

// A window of the Win32 display. Its image is a DIB section (32 bits, top row first, each pixel
// 0xAARRGGBB in memory as the toolkit keeps it), which the toolkit paints into and the window
// copies to the screen on WM_PAINT and for each rectangle presented.
//
// The taskbar: a tool window has no taskbar entry of its own, so a main window (one without an
// owner) is owned by a hidden application window, which carries the application title and
// icon into the taskbar and hands activation and the taskbar's close on to it, as the
// platform's component library does. WS_EX_APPWINDOW would give the tool window an entry, but
// with the window's caption instead of the application title.

#include "toolkit/backend/Display.h"

#include <deque>
#include <windows.h>

class TWin32Window final : public TNativeWindow {
public:
    // Raises EDisplayError where the system refuses the window or its image.
    TWin32Window(std::deque<TInputEvent>& queue, const TWindowParams& params);
    ~TWin32Window() override;
    TWin32Window(const TWin32Window&) = delete;
    TWin32Window& operator=(const TWin32Window&) = delete;

    void Show() override;
    void Hide() override;
    TPixelBuffer& Image() override { return FImage; }
    void BeforePainting() override;
    void Present(std::span<const TRect> rects) override;
    void SetPointer(TPointerShape shape) override;
    void MoveFrameTo(int left, int top) override;
    void Rescale(const TWindowParams& params) override;

    HWND WindowHandle() const { return FWindow; }

    // The messages of the window and of its application window; what the toolkit is told goes
    // into the queue.
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnOwnerMessage(UINT message, WPARAM wParam, LPARAM lParam);

private:
    std::deque<TInputEvent>& FQueue;
    HWND FOwner = nullptr;
    HWND FWindow = nullptr;
    DWORD FStyle = 0;
    DWORD FExStyle = 0;
    HDC FMemory = nullptr;
    HBITMAP FBitmap = nullptr;
    HGDIOBJ FPreviousBitmap = nullptr;
    TPixelBuffer FImage;
    std::vector<HICON> FIcons;
    TPointerShape FPointer = TPointerShape::Arrow;
    bool FTrackingLeave = false;

    void MakeImage(int width, int height);
    void FreeImage();
    void SetIcons(const std::vector<TPixelBuffer>& icons);
    void FreeIcons();
    void Queue(TInputEvent event);
    void QueueMouse(TInputEvent::TKind kind, TMouseButton button, WPARAM wParam, LPARAM lParam);
    void QueueKey(TInputEvent::TKind kind, WPARAM wParam);
};

// The names of the two window classes, registered once by the display.
inline constexpr const wchar_t* Win32WindowClass = L"EvensWindow";
inline constexpr const wchar_t* Win32OwnerClass = L"EvensApplication";

// The window procedures of the two classes.
LRESULT CALLBACK Win32WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK Win32OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

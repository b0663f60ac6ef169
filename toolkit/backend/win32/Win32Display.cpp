/*
 * Opens Windows as a display for the toolkit: it gathers input events from the calling thread's
 * message queue and reads the desktop's settings. The constructor registers both window classes,
 * which have to exist before a window is created. Each window is given the display's event queue
 * to append to, so the display has to outlive its windows. Pump dispatches the waiting messages,
 * the window procedures turn them into queued events, and WaitEvent and PollEvent take those from
 * the front, oldest first.
 */
#include "toolkit/backend/win32/Win32Display.h"

#include "toolkit/backend/win32/Win32Window.h"

#include <chrono>
#include <deque>
#include <string>
#include <windows.h>

// uxtheme.h needs windows.h before it.
#include <uxtheme.h>

namespace {

// Text drawn as the system is set to: smoothed or not, and with ClearType in the order of the
// screen's stripes.
TTextSettings SystemTextSettings() {
    TTextSettings text;
    BOOL smoothing = FALSE;
    // If the system refuses to answer, Antialias keeps its default and smoothing stays FALSE,
    // which also skips the ClearType question below.
    if (SystemParametersInfoW(SPI_GETFONTSMOOTHING, 0, &smoothing, 0) != FALSE) {
        text.Antialias = smoothing != FALSE;
    }
    UINT type = 0;
    UINT orientation = FE_FONTSMOOTHINGORIENTATIONRGB;
    if (smoothing != FALSE &&
        SystemParametersInfoW(SPI_GETFONTSMOOTHINGTYPE, 0, &type, 0) != FALSE &&
        type == FE_FONTSMOOTHINGCLEARTYPE) {
        // A refusal here needs no check: orientation then still holds the RGB it began with.
        SystemParametersInfoW(SPI_GETFONTSMOOTHINGORIENTATION, 0, &orientation, 0);
        text.SubpixelOrder = orientation == FE_FONTSMOOTHINGORIENTATIONBGR ? TSubpixelOrder::Bgr
                                                                           : TSubpixelOrder::Rgb;
    }
    return text;
}

void RegisterClass(const wchar_t* name, WNDPROC procedure) {
    WNDCLASSEXW type{};
    type.cbSize = sizeof type;
    // No CS_DBLCLKS: the toolkit tells double presses from the times of the presses.
    type.lpfnWndProc = procedure;
    type.hInstance = GetModuleHandleW(nullptr);
    type.lpszClassName = name;
    // A class that is already registered counts as success, so that a second display can be opened
    // in the same process.
    if (RegisterClassExW(&type) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        throw EDisplayError("Windows refused the window class (error " +
                            std::to_string(GetLastError()) + ")");
    }
}

class TWin32Display final : public TDisplay {
public:
    TWin32Display() {
        RegisterClass(Win32WindowClass, Win32WindowProc);
        RegisterClass(Win32OwnerClass, Win32OwnerProc);
    }

    const char* Name() const override { return "win32"; }
    TDisplayCapabilities Capabilities() const override { return {}; }

    std::unique_ptr<TNativeWindow> CreateNativeWindow(const TWindowParams& params) override {
        return std::make_unique<TWin32Window>(FQueue, params);
    }

    // Events already queued come before everything else: a quit or a passed deadline is reported
    // only when there is no event left to take. After a quit, every further call on an empty queue
    // returns NoMoreInput, as FQuit is not cleared.
    TWaitResult WaitEvent(TInputEvent& event, std::optional<TDeadline> deadline,
                          std::span<TWatchedDescriptor> watched) override {
        if (!watched.empty()) {
            // Windows waits on handles and sockets, not on descriptors; nothing there asks yet.
            throw EDisplayError("the Windows display cannot wait on other descriptors");
        }
        for (;;) {
            if (Take(event)) {
                return TWaitResult::Event;
            }
            if (FQuit) {
                return TWaitResult::NoMoreInput;
            }
            DWORD timeout = INFINITE;
            if (deadline) {
                // Rounded up, so that the wait does not end short of the deadline: with 0.4 ms
                // left it waits 1 ms, where rounding down would give 0 and spin through the loop
                // until the deadline.
                const auto left = std::chrono::ceil<std::chrono::milliseconds>(
                    *deadline - std::chrono::steady_clock::now());
                // A deadline that has passed still gets one look at the waiting messages, so a
                // deadline in the past works as a poll.
                if (left.count() <= 0) {
                    Pump();
                    return Take(event) ? TWaitResult::Event : TWaitResult::Deadline;
                }
                timeout = static_cast<DWORD>(left.count());
            }
            // MWMO_INPUTAVAILABLE returns at once for input that is in the queue but was already
            // seen by an earlier call; without it the wait could sleep on such input. The result
            // is not needed, since the loop looks again at the queue, the quit and the deadline.
            MsgWaitForMultipleObjectsEx(0, nullptr, timeout, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
            Pump();
        }
    }

    // A quit met here is only remembered in FQuit; WaitEvent is what reports it.
    bool PollEvent(TInputEvent& event) override {
        Pump();
        return Take(event);
    }

    TDesktopSettings Settings() const override {
        TDesktopSettings settings;
        settings.DoubleClickTime = GetDoubleClickTime();
        // Visual styles off (the classic theme, or a system that has none) ask for the
        // classic look.
        settings.ClassicLook = IsThemeActive() == FALSE;
        settings.Text = SystemTextSettings();
        HDC screen = GetDC(nullptr);
        if (screen != nullptr) {
            // The pixels per inch, 96 at a scale of 100% and 144 at 150%. Without a screen
            // context, or with an answer of 0, Density keeps its default.
            const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
            ReleaseDC(nullptr, screen);
            if (dpi > 0) {
                settings.Density = dpi;
            }
        }
        return settings;
    }

    std::optional<TScreenRoom> ScreenRoom() override {
        RECT work{};
        if (SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0) == FALSE) {
            return std::nullopt;
        }
        // Adjusting an empty rectangle leaves the frame alone: a result of -3,-26,3,3 would mean
        // that the frame adds 6 across and 29 down.
        RECT frame{0, 0, 0, 0};
        AdjustWindowRectEx(&frame, WS_POPUP | WS_CAPTION | WS_SYSMENU, FALSE, WS_EX_TOOLWINDOW);
        return TScreenRoom{{work.right - work.left, work.bottom - work.top},
                           {frame.right - frame.left, frame.bottom - frame.top}};
    }

private:
    // Filled by the windows, mostly while Pump dispatches, but also by messages the system sends
    // straight to a window procedure, as for the focus while a window is being shown.
    std::deque<TInputEvent> FQueue;
    bool FQuit = false;

    bool Take(TInputEvent& event) {
        if (FQueue.empty()) {
            return false;
        }
        event = FQueue.front();
        FQueue.pop_front();
        return true;
    }

    void Pump() {
        MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != FALSE) {
            if (message.message == WM_QUIT) {
                FQuit = true;
                // Goes on past the quit, so that messages still waiting behind it are dispatched
                // as well.
                continue;
            }
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
};

} // namespace

std::unique_ptr<TDisplay> OpenWin32Display() {
    return std::make_unique<TWin32Display>();
}

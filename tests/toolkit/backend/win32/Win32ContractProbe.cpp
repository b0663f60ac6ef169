// The Win32 display as the contract suite sees it: windows found by their class and caption,
// their screens read from the screen's own device context, input sent as the user's (SendInput)
// and the close box's request as the system posts it.

#include "tests/toolkit/backend/DisplayProbe.h"
#include "toolkit/backend/win32/Win32Display.h"

#include <chrono>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <windows.h>

// windows.h names a function of its own so; the probe's is meant.
#undef CreateWindow

namespace {

using namespace std::chrono_literals;

// Converts UTF-8 in two calls: the first only measures, the second fills a string of that length.
// The byte count is passed, so no terminator is counted or written. The two bytes of "é" give
// length 1; empty text gives length 0 and an empty result.
std::wstring Wide(const std::string& text) {
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring wide(std::size_t(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(), length);
    return wide;
}

// The window that covers others in Cover: a plain one of the system's own class.
constexpr const wchar_t* CoverClass = L"Static";

// Drives the display through FDisplay but checks it from outside: FHandles leads from a toolkit
// window to its system handle, and positions, pixels and input then go through Windows itself. A
// window must therefore come from CreateWindow here before another method can take it.
class TWin32Probe final : public TDisplayProbe {
public:
    TWin32Probe() : FDisplay(OpenWin32Display()) {}
    ~TWin32Probe() override {
        // Covers belong to the probe, not to the display, so one that a test left up is taken down
        // here; otherwise it would stay topmost over later windows.
        for (auto& [window, cover] : FCovers) {
            DestroyWindow(cover);
        }
    }
    TWin32Probe(const TWin32Probe&) = delete;
    TWin32Probe& operator=(const TWin32Probe&) = delete;

    TDisplay& Display() override { return *FDisplay; }
    bool HasRealTime() const override { return true; }

    std::unique_ptr<TNativeWindow> CreateWindow(const TWindowParams& params) override {
        std::unique_ptr<TNativeWindow> window = FDisplay->CreateNativeWindow(params);
        // The caption is the only link from the toolkit's window to its handle, so windows open at
        // the same time need different captions.
        HWND handle = FindWindowW(L"EvensWindow", Wide(params.Caption).c_str());
        if (handle == nullptr) {
            throw std::runtime_error("no window \"" + params.Caption + "\" of the display's class");
        }
        FHandles[window.get()] = handle;
        return window;
    }

    void AwaitShown(TNativeWindow& window) override {
        const auto giveUp = std::chrono::steady_clock::now() + 10s;
        // Being visible is a state of the window, not proof that it has painted, hence the longer
        // drain after the loop. Both drains drop events, so a test cannot expect to see those that
        // came with showing.
        while (!IsWindowVisible(Handle(window))) {
            if (std::chrono::steady_clock::now() > giveUp) {
                throw std::runtime_error("the window was not shown within 10 s");
            }
            Drain(10ms);
        }
        // The first exposure: what the system said on showing it.
        Drain(200ms);
    }

    // Copies the client area's rectangle out of the whole screen's device context, so the result
    // is what a user sees there, including another window lying on top.
    TPixelBuffer ScreenOf(TNativeWindow& window) override {
        const TSize size = ClientSizeOf(window);
        POINT origin{0, 0};
        ClientToScreen(Handle(window), &origin);
        TPixelBuffer screen(size.Width, size.Height);
        // GDI makes no bitmap section without an area, so an empty window returns its empty buffer
        // before any handle is acquired.
        if (size.Width <= 0 || size.Height <= 0) {
            return screen;
        }
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = size.Width;
        // A negative height stores the top row first, and 32-bit pixels leave no padding between
        // rows. Pixel (x, y) is therefore at y * width + x: with a width of 200, (3, 2) is at 403.
        info.bmiHeader.biHeight = -size.Height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        HDC desktop = GetDC(nullptr);
        HDC memory = CreateCompatibleDC(desktop);
        HBITMAP bitmap = CreateDIBSection(desktop, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ previous = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, size.Width, size.Height, desktop, origin.x, origin.y, SRCCOPY);
        // GDI may batch its drawing; the copy has to be finished before the bits are read directly
        // from memory.
        GdiFlush();
        const auto* pixels = static_cast<const std::uint32_t*>(bits);
        for (int y = 0; y < size.Height; ++y) {
            for (int x = 0; x < size.Width; ++x) {
                // The top byte of a BI_RGB pixel carries no alpha, so it is set to opaque:
                // 0x00336699 becomes 0xFF336699.
                screen.Set(x, y,
                           0xFF000000U |
                               pixels[std::size_t(y) * std::size_t(size.Width) + std::size_t(x)]);
            }
        }
        // A bitmap cannot be deleted properly while selected into a device context, so the
        // previous one goes back first.
        SelectObject(memory, previous);
        DeleteObject(bitmap);
        DeleteDC(memory);
        ReleaseDC(nullptr, desktop);
        return screen;
    }

    TSize ClientSizeOf(TNativeWindow& window) override {
        RECT client{};
        GetClientRect(Handle(window), &client);
        return {client.right - client.left, client.bottom - client.top};
    }

    TPoint FramePositionOf(TNativeWindow& window) override {
        RECT frame{};
        GetWindowRect(Handle(window), &frame);
        return {frame.left, frame.top};
    }

    std::string PointerLookOver(TNativeWindow& window) override {
        MovePointerTo(window, {8, 8});
        // The window sets its pointer as the system asks it (WM_SETCURSOR).
        Drain(50ms);
        CURSORINFO cursor{};
        cursor.cbSize = sizeof cursor;
        GetCursorInfo(&cursor);
        // Loading a system cursor gives the same shared handle each time, so comparing handles
        // identifies the shape. Other cursors are told apart only by their handle's number, which
        // means nothing in another run.
        if (cursor.hCursor == LoadCursorW(nullptr, IDC_HAND)) {
            return "hand";
        }
        if (cursor.hCursor == LoadCursorW(nullptr, IDC_ARROW)) {
            return "arrow";
        }
        return "cursor " + std::to_string(reinterpret_cast<std::uintptr_t>(cursor.hCursor));
    }

    // Press and release go in one SendInput call, so no other input can fall between them. The
    // system delivers them to whatever window is under the pointer, which is why the pointer must
    // have arrived first. Nothing is drained afterwards: the resulting events are left for the
    // test.
    void Click(TNativeWindow& window, TPoint at) override {
        MovePointerTo(window, at);
        INPUT press[2]{};
        press[0].type = INPUT_MOUSE;
        press[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        press[1].type = INPUT_MOUSE;
        press[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
        if (SendInput(2, press, sizeof(INPUT)) != 2) {
            throw std::runtime_error("the system took no click");
        }
    }

    void RequestClose(TNativeWindow& window) override {
        // Posting returns at once; the window hears of the request only when the display's loop
        // next runs.
        PostMessageW(Handle(window), WM_SYSCOMMAND, SC_CLOSE, 0);
    }

    void Cover(TNativeWindow& window, const TRect& area) override {
        // The area is in client coordinates, while a popup without a parent is placed in screen
        // coordinates. With the client origin at (100, 120), an area starting at (10, 10) puts the
        // cover at (110, 130).
        POINT origin{area.Left, area.Top};
        ClientToScreen(Handle(window), &origin);
        HWND cover =
            CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, CoverClass, L"",
                            WS_POPUP | WS_VISIBLE | SS_BLACKRECT, origin.x, origin.y, area.Width(),
                            area.Height(), nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        if (cover == nullptr) {
            throw std::runtime_error("the system made no window to cover with");
        }
        // Paints the cover now rather than when its paint message would be taken, so the screen
        // beneath is hidden before the drain.
        UpdateWindow(cover);
        FCovers[&window] = cover;
        Drain(200ms);
    }

    void Uncover(TNativeWindow& window) override {
        // Without a cover this only drains. Erasing the entry keeps the destructor from destroying
        // the same handle again.
        if (auto found = FCovers.find(&window); found != FCovers.end()) {
            DestroyWindow(found->second);
            FCovers.erase(found);
        }
        Drain(50ms);
    }

    void BreakConnection(TNativeWindow& /*window*/) override {
        throw std::runtime_error("a program has no connection to Windows' display to lose");
    }

private:
    std::unique_ptr<TDisplay> FDisplay;
    std::map<TNativeWindow*, HWND> FHandles;
    std::map<TNativeWindow*, HWND> FCovers;

    HWND Handle(TNativeWindow& window) {
        auto found = FHandles.find(&window);
        if (found == FHandles.end()) {
            throw std::runtime_error("the window was not made by this probe");
        }
        return found->second;
    }

    // Leaves the display's events alone: what the move or an earlier click brings is the
    // test's to take.
    void MovePointerTo(TNativeWindow& window, TPoint at) {
        // The point is relative to the client area. The loop below wants an exact match, so a
        // point off the screen, where the system holds the pointer at the edge, ends in the error
        // after 2 s.
        POINT point{at.X, at.Y};
        ClientToScreen(Handle(window), &point);
        if (SetCursorPos(point.x, point.y) == FALSE) {
            throw std::runtime_error("the system did not move the pointer");
        }
        const auto giveUp = std::chrono::steady_clock::now() + 2s;
        POINT now{};
        while (GetCursorPos(&now) == FALSE || now.x != point.x || now.y != point.y) {
            if (std::chrono::steady_clock::now() > giveUp) {
                throw std::runtime_error("the pointer did not get to the point within 2 s");
            }
            std::this_thread::sleep_for(1ms);
        }
    }

    // Runs the display's loop for a while, dropping what it takes.
    void Drain(std::chrono::milliseconds time) {
        // The deadline is fixed once, so a steady stream of events cannot prolong the drain.
        const auto until = std::chrono::steady_clock::now() + time;
        TInputEvent event;
        while (FDisplay->WaitEvent(event, until) == TWaitResult::Event) {
        }
    }
};

} // namespace

std::unique_ptr<TDisplayProbe> OpenWin32Probe() {
    return std::make_unique<TWin32Probe>();
}

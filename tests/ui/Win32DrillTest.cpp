// The drill's main window on the Win32 display, under Wine on a private Xvfb: its first view in
// the client area exactly as the reference facts have it (read from the screen, at the client
// area's place as the system gives it, since Wine's frame is not Windows'), the frame's place,
// and the drill driven by the system's own input: a press marks a cell, the hand shows over an
// open cell, Enter sets a new task, the close box and Alt+F4 end the loop.
//
// The look is the one the system asks for: themed where visual styles are on, classic where they
// are off, as under Wine without a theme.
//
// Windows activates the window it shows, so "повторить" shows the focus; the reference facts
// are those of the window without it. The view is therefore read once another window has taken
// the activation, which also shows that the window gives the focus up again.

#include "tests/support/FirstViewReference.h"
#include "toolkit/backend/win32/Win32Display.h"
#include "toolkit/forms/Application.h"
#include "toolkit/pictures/GIFImage.h"
#include "ui/Unit1.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>
#include <vector>
#include <windows.h>

// After the toolkit's headers, which windows.h's macros (RGB) would break.
#include "tests/toolkit/backend/win32/SystemInput.h"

// uxtheme.h needs windows.h before it.
#include <uxtheme.h>

namespace {

using namespace std::chrono_literals;

constexpr const wchar_t* Caption = L"\u041f\u0440\u0438\u0437\u043d\u0430\u043a \u0434\u0435\u043b"
                                   L"\u0438\u043c\u043e\u0441\u0442\u0438 \u043d\u0430 2";

class Win32DrillTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGIFImage();
        App.SetDisplay(OpenWin32Display(""));
        App.CreateForm(Form1);
        Form1->Show();
        Settle(500ms);
        Window = FindWindowW(L"EvensWindow", Caption);
        ASSERT_NE(Window, nullptr) << "no window with the drill's caption";
    }
    void TearDown() override {
        for (HWND other : FOthers) {
            DestroyWindow(other);
        }
        App.DestroyComponents();
        Form1 = nullptr;
        UnregisterGIFImage();
    }

    // Runs the program's loop for a while, as the system delivers what was sent.
    void Settle(std::chrono::milliseconds time = 300ms) {
        const auto until = std::chrono::steady_clock::now() + time;
        while (std::chrono::steady_clock::now() < until && !App.Terminated()) {
            App.ProcessMessages();
            std::this_thread::sleep_for(5ms);
        }
    }

    // What the screen shows in the client area.
    TPixelBuffer ClientArea() {
        RECT client{};
        GetClientRect(Window, &client);
        POINT origin{0, 0};
        ClientToScreen(Window, &origin);
        const int width = client.right;
        const int height = client.bottom;
        TPixelBuffer picture(width, height);
        HDC screen = GetDC(nullptr);
        HDC memory = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
        HGDIOBJ previous = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, width, height, screen, origin.x, origin.y, SRCCOPY);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const COLORREF colour = GetPixel(memory, x, y);
                picture.Set(x, y,
                            0xFF000000U | std::uint32_t(GetRValue(colour)) << 16U |
                                std::uint32_t(GetGValue(colour)) << 8U | GetBValue(colour));
            }
        }
        SelectObject(memory, previous);
        DeleteObject(bitmap);
        DeleteDC(memory);
        ReleaseDC(nullptr, screen);
        return picture;
    }

    // Another window takes the activation, as when the user clicks another program.
    void LoseActivation() {
        HWND other =
            CreateWindowExW(WS_EX_TOOLWINDOW, L"Static", L"other", WS_POPUP | WS_VISIBLE, 900, 700,
                            40, 40, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(other, nullptr);
        SetForegroundWindow(other);
        Settle();
        FOthers.push_back(other);
    }

    void MoveTo(TPoint at) {
        POINT point{at.X, at.Y};
        ClientToScreen(Window, &point);
        SetCursorPos(point.x, point.y);
        Settle(100ms);
    }

    void Send(std::initializer_list<INPUT> inputs) {
        std::vector<INPUT> all(inputs);
        ASSERT_EQ(SendInput(UINT(all.size()), all.data(), sizeof(INPUT)), all.size());
        Settle();
    }

    void ClickCell(int k) {
        const TRect box = CellBox(k);
        MoveTo({box.Left + box.Width() / 2, box.Top + box.Height() / 2});
        Send({MouseInput(MOUSEEVENTF_LEFTDOWN), MouseInput(MOUSEEVENTF_LEFTUP)});
    }

    // The look the system asks for; the definition's manifest allows the themed one.
    static TLook SystemLook() { return IsThemeActive() != FALSE ? TLook::Themed : TLook::Classic; }

    TApplication App;
    HWND Window = nullptr;

private:
    std::vector<HWND> FOthers;
};

TEST_F(Win32DrillTest, ShowsTheExactFirstViewInTheClientAreaWithTheFrameAtItsPlace) {
    EXPECT_EQ(Form1->Look(), SystemLook());
    EXPECT_EQ(GetForegroundWindow(), Window) << "the window shown is the active one";
    LoseActivation();
    const TFirstViewCheck check = CheckFirstView(ClientArea(), SystemLook());
    EXPECT_TRUE(check.Passed()) << check.Report();
    RECT frame{};
    GetWindowRect(Window, &frame);
    EXPECT_EQ(frame.left, 120);
    EXPECT_EQ(frame.top, 40);
    const LONG_PTR exStyle = GetWindowLongPtrW(Window, GWL_EXSTYLE);
    EXPECT_NE(exStyle & WS_EX_TOOLWINDOW, 0) << "a tool window";
    EXPECT_NE(exStyle & WS_EX_TOPMOST, 0) << "stays on top";
    const LONG_PTR style = GetWindowLongPtrW(Window, GWL_STYLE);
    EXPECT_EQ(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME), 0)
        << "a close box only, not sizeable";
}

TEST_F(Win32DrillTest, APressMarksTheCellWithItsFillAndTheOthersStayOpen) {
    ClickCell(7);
    LoseActivation();
    const TFirstViewCheck check = CheckFirstView(ClientArea(), SystemLook(), TMarks::Allowed);
    EXPECT_TRUE(check.Passed()) << check.Report();
    for (int k = 1; k <= 15; ++k) {
        EXPECT_EQ(check.States[std::size_t(k - 1)], k == 7 ? TCellState::Marked : TCellState::Open)
            << "cell " << k;
    }
}

TEST_F(Win32DrillTest, ShowsTheHandOverAnOpenCellAndTheArrowBesideIt) {
    auto pointer = [&] {
        CURSORINFO cursor{};
        cursor.cbSize = sizeof cursor;
        GetCursorInfo(&cursor);
        return cursor.hCursor;
    };
    const TRect box = CellBox(3);
    MoveTo({box.Left + box.Width() / 2, box.Top + box.Height() / 2});
    EXPECT_EQ(pointer(), LoadCursorW(nullptr, IDC_HAND));
    MoveTo({box.Left - 8, box.Top - 8});
    EXPECT_EQ(pointer(), LoadCursorW(nullptr, IDC_ARROW));
}

TEST_F(Win32DrillTest, EnterOnTheFocusedButtonSetsANewTaskWithTheMarksCleared) {
    ClickCell(2);
    ASSERT_EQ(CheckFirstView(ClientArea(), SystemLook(), TMarks::Allowed).States[1],
              TCellState::Marked);
    Send({KeyInput(VK_RETURN), KeyInput(VK_RETURN, true)});
    LoseActivation();
    const TFirstViewCheck check = CheckFirstView(ClientArea(), SystemLook());
    EXPECT_TRUE(check.Passed()) << check.Report();
}

TEST_F(Win32DrillTest, TheCloseBoxEndsTheLoop) {
    PostMessageW(Window, WM_SYSCOMMAND, SC_CLOSE, 0);
    Settle();
    EXPECT_TRUE(App.Terminated()) << "the close box";
}

TEST_F(Win32DrillTest, AltF4EndsTheLoop) {
    SetForegroundWindow(Window);
    Settle(100ms);
    Send({KeyInput(VK_MENU), KeyInput(VK_F4), KeyInput(VK_F4, true), KeyInput(VK_MENU, true)});
    EXPECT_TRUE(App.Terminated());
}

} // namespace

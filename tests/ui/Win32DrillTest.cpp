// The drill's main window on the Win32 display, under Wine on a private Xvfb: its first view in
// the client area exactly as the reference facts have it (read from the screen, at the client
// area's place as the system gives it, since Wine's frame is not Windows'), the frame's place,
// and the drill driven by the system's own input: a press marks a cell, the hand shows over an
// open cell, "повторить" sets a new task by a press, Enter and Space, "выход", the close box and
// Alt+F4 end the loop, the accessible mode goes by keys, and a handler's error is shown in a box
// owned by the window, after which the next press works.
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
#include "ui/AccessibleLook.h"
#include "ui/Unit1.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <string>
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
        App.SetDisplay(OpenWin32Display());
        App.CreateForm(Form1);
        // As the program turns the mode on: before the window is shown.
        if (FAccessible) {
            Form1->EnableAccessibleMode();
        }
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

    void Click(const TRect& box) {
        MoveTo({box.Left + box.Width() / 2, box.Top + box.Height() / 2});
        Send({MouseInput(MOUSEEVENTF_LEFTDOWN), MouseInput(MOUSEEVENTF_LEFTUP)});
    }
    void ClickCell(int k) { Click(CellBox(k)); }

    // Each key pressed and released in turn, Shift held around the shifted ones.
    struct TStroke {
        WORD Key;
        bool Shift = false;
    };
    void Keys(const std::vector<TStroke>& strokes) {
        for (const TStroke& s : strokes) {
            if (s.Shift) {
                Send({KeyInput(VK_SHIFT), KeyInput(s.Key), KeyInput(s.Key, true),
                      KeyInput(VK_SHIFT, true)});
            } else {
                Send({KeyInput(s.Key), KeyInput(s.Key, true)});
            }
        }
    }

    // The cells the window holds marked.
    static std::set<int> MarkedCells() {
        std::set<int> marked;
        for (int k = 1; k <= CellGridCount; ++k) {
            if (Form1->CellShapes()[std::size_t(k - 1)]->Brush.Style() == bsSolid) {
                marked.insert(k);
            }
        }
        return marked;
    }

    // The look the system asks for; the definition's manifest allows the themed one.
    static TLook SystemLook() { return IsThemeActive() != FALSE ? TLook::Themed : TLook::Classic; }

    TApplication App;
    HWND Window = nullptr;
    bool FAccessible = false;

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

// The window shown has the keyboard on "повторить", its default button: Enter and Space press it.
TEST_F(Win32DrillTest, RepeatSetsANewTaskWithTheMarksClearedByAPressEnterAndSpace) {
    const struct {
        const char* Name;
        std::function<void()> Press;
    } cases[] = {
        {"a press", [&] { Click(RepeatButtonBox()); }},
        {"enter", [&] { Keys({{VK_RETURN}}); }},
        {"space", [&] { Keys({{VK_SPACE}}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ClickCell(2);
        const TFirstViewCheck before = CheckFirstView(ClientArea(), SystemLook(), TMarks::Allowed);
        ASSERT_EQ(before.States[1], TCellState::Marked);
        c.Press();
        // The pointer off the button, which would show it hot.
        MoveTo({2, 2});
        LoseActivation();
        const TFirstViewCheck check = CheckFirstView(ClientArea(), SystemLook());
        EXPECT_TRUE(check.Passed()) << check.Report();
        EXPECT_NE(check.Numbers, before.Numbers) << "the same numbers again";
        // Back to the window, which gives the keyboard to the button again.
        SetForegroundWindow(Window);
        Settle();
    }
}

TEST_F(Win32DrillTest, APressOnExitEndsTheLoop) {
    Click(ExitButtonBox());
    EXPECT_TRUE(App.Terminated());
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

// A shown top-level window that the window owns; null when there is none.
HWND OwnedWindow(HWND owner) {
    struct TSearch {
        HWND Owner;
        HWND Found = nullptr;
    } search{owner};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<TSearch*>(data);
            if (GetWindow(window, GW_OWNER) == s->Owner && IsWindowVisible(window) != FALSE) {
                s->Found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

// A handler that raises: cell 1 shows no number, and its press makes the judgement fail. The box
// is made by the loop the press was dispatched in, which runs for the box alone until it is
// dismissed, so the box is looked for and dismissed from beside that loop, as the user would.
TEST_F(Win32DrillTest, AHandlerErrorIsShownInABoxOwnedByTheWindowAndTheNextPressWorks) {
    Form1->CellLabels()[0]->SetCaption("x");
    HWND box = nullptr;
    std::wstring caption(64, L'\0');
    bool dismissed = false;
    std::thread user([&, main = Window] {
        const auto until = std::chrono::steady_clock::now() + 10s;
        while ((box = OwnedWindow(main)) == nullptr && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(50ms);
        }
        if (box == nullptr) {
            return;
        }
        std::this_thread::sleep_for(300ms);
        caption.resize(std::size_t(GetWindowTextW(box, caption.data(), int(caption.size()))));
        // OK stands 60 and 29 pixels in from the right and the bottom of the client area.
        RECT client{};
        GetClientRect(box, &client);
        POINT ok{client.right - 60, client.bottom - 29};
        ClientToScreen(box, &ok);
        SetCursorPos(ok.x, ok.y);
        std::this_thread::sleep_for(100ms);
        INPUT click[] = {MouseInput(MOUSEEVENTF_LEFTDOWN), MouseInput(MOUSEEVENTF_LEFTUP)};
        SendInput(2, click, sizeof(INPUT));
        for (int i = 0; i < 40 && !dismissed; ++i) {
            std::this_thread::sleep_for(50ms);
            dismissed = IsWindowVisible(box) == FALSE;
        }
        // A box left up would hold the loop for good.
        if (!dismissed) {
            PostMessageW(box, WM_CLOSE, 0, 0);
        }
    });
    ClickCell(1);
    user.join();
    ASSERT_NE(box, nullptr) << "no window owned by the drill's came up after the press";
    EXPECT_EQ(caption, L"ui_win32_tests") << "the application title";
    EXPECT_TRUE(dismissed) << "a click on OK left the box up";
    ASSERT_FALSE(App.Terminated()) << "the drill ended with the box";
    ClickCell(2);
    EXPECT_EQ(MarkedCells(), std::set<int>{2}) << "the next press goes where it lands";
    const TColor fill = ClientArea().ColorAt(CellBox(2).Left + 30, CellBox(2).Top + 33);
    EXPECT_TRUE(fill == clCorrectFill || fill == clWrongFill) << "cell 2 shows no fill";
}

class Win32AccessibleDrillTest : public Win32DrillTest {
protected:
    Win32AccessibleDrillTest() { FAccessible = true; }

    // Whether the focus mark stands left of the box on the screen.
    static bool FocusMarkBeside(const TPixelBuffer& screen, const TRect& box) {
        return screen.ColorAt(box.Left - 2, box.Top + box.Height() / 2) == clAccessibleFocusMark;
    }
    // The cell the focus mark stands around on the screen, or 0 for none.
    int FocusedCell() {
        const TPixelBuffer screen = ClientArea();
        for (int k = 1; k <= CellGridCount; ++k) {
            if (FocusMarkBeside(screen, CellBox(k))) {
                return k;
            }
        }
        return 0;
    }
};

// The system's keys as the user gives them: the arrows, Tab, Space and Enter mark the cells with
// the mode's deeper fills, and the focus mark follows them on the screen.
TEST_F(Win32AccessibleDrillTest, KeysMarkTheCellsAndMoveTheFocusMark) {
    const struct {
        const char* Name;
        std::vector<TStroke> Strokes;
        std::set<int> Marked;
        int Focused;
    } cases[] = {
        {"first view", {}, {}, 1},
        {"space", {{VK_SPACE}}, {1}, 1},
        {"right, enter", {{VK_RIGHT}, {VK_RETURN}}, {1, 2}, 2},
        {"down, left, space", {{VK_DOWN}, {VK_LEFT}, {VK_SPACE}}, {1, 2, 6}, 6},
        {"up wraps in the column", {{VK_UP}}, {1, 2, 6}, 1},
        {"tab, space", {{VK_TAB}, {VK_SPACE}}, {1, 2, 6}, 2},
        {"shift+tab", {{VK_TAB, true}}, {1, 2, 6}, 1},
        {"space on a marked cell", {{VK_SPACE}}, {1, 2, 6}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Keys(c.Strokes);
        EXPECT_EQ(MarkedCells(), c.Marked);
        EXPECT_EQ(FocusedCell(), c.Focused);
    }
    // Each marked cell shows one of the mode's fills and a sign in the bottom right corner of
    // its box; the open ones neither.
    const TPixelBuffer screen = ClientArea();
    for (int k = 1; k <= CellGridCount; ++k) {
        const TRect box = CellBox(k);
        const TColor fill = screen.ColorAt(box.Left + 30, box.Top + 33);
        bool sign = false;
        for (int y = box.Top + 30; y < box.Top + 36; ++y) {
            for (int x = box.Left + 45; x < box.Left + 57; ++x) {
                const TColor c = screen.ColorAt(x, y);
                sign = sign || c == clAccessibleTick || c == clAccessibleCross;
            }
        }
        if (MarkedCells().contains(k)) {
            EXPECT_TRUE(fill == clAccessibleCorrectFill || fill == clAccessibleWrongFill)
                << "cell " << k << " shows none of the mode's fills";
            EXPECT_TRUE(sign) << "cell " << k << " shows no sign";
        } else {
            EXPECT_EQ(fill, clWhite) << "open cell " << k;
            EXPECT_FALSE(sign) << "open cell " << k << " shows a sign";
        }
    }
}

// Shift+Tab from the first cell comes round to "выход", then to "повторить": Enter there sets a
// new task with the focus back on the first cell, and Enter on "выход" ends the loop.
TEST_F(Win32AccessibleDrillTest, EnterOnRepeatSetsANewTaskAndOnExitEndsTheLoop) {
    Keys({{VK_SPACE}, {VK_TAB, true}});
    EXPECT_TRUE(FocusMarkBeside(ClientArea(), ExitButtonBox()));
    Keys({{VK_TAB, true}, {VK_RETURN}});
    EXPECT_EQ(MarkedCells(), std::set<int>{});
    EXPECT_EQ(FocusedCell(), 1);
    Keys({{VK_TAB, true}, {VK_RETURN}});
    EXPECT_TRUE(App.Terminated());
}

} // namespace

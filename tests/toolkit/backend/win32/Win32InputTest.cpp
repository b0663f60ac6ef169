// What the Win32 display makes of the system's input, under Wine on a private Xvfb: each mouse
// button with the buttons held before it as the toolkit counts them, the press times that the
// toolkit tells double presses by, and the system's virtual keys as the toolkit's key codes.

#include "toolkit/backend/win32/Win32Display.h"

#include <chrono>
#include <gtest/gtest.h>
#include <optional>
#include <vector>
#include <windows.h>

// After the toolkit's headers, which windows.h's macros (RGB) would break.
#include "tests/toolkit/backend/win32/SystemInput.h"

namespace {

using namespace std::chrono_literals;

// Gives each test a real window of its own with the pointer resting at client point (50, 60).
// Tests inject input through the system's queue and read back what the display makes of it, so the
// whole path from SendInput to WaitEvent is exercised.
class Win32InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        TWindowParams params;
        params.Caption = "Input";
        params.ApplicationTitle = "Input";
        params.Left = 100;
        params.Top = 100;
        params.ClientWidth = 200;
        params.ClientHeight = 120;
        Window = Display->CreateNativeWindow(params);
        Window->Show();
        Handle = FindWindowW(L"EvensWindow", L"Input");
        ASSERT_NE(Handle, nullptr);
        // Clears what showing the window brought; the second drain does the same for the pointer's
        // move and the change of foreground window. Tests thus begin with no events waiting.
        Drain();
        POINT point{50, 60};
        ClientToScreen(Handle, &point);
        SetCursorPos(point.x, point.y);
        // Injected keys go to the foreground window, so the key tests depend on this; mouse
        // buttons follow the pointer instead.
        SetForegroundWindow(Handle);
        Drain();
    }

    void Drain() {
        TInputEvent event;
        // The deadline is renewed for each event, so this ends only after 300 ms without one.
        while (Display->WaitEvent(event, std::chrono::steady_clock::now() + 300ms) ==
               TWaitResult::Event) {
        }
    }

    // The events of the kinds asked for that the input brings, in order.
    std::vector<TInputEvent> EventsOf(std::initializer_list<INPUT> inputs,
                                      std::initializer_list<TInputEvent::TKind> kinds) {
        // SendInput takes a pointer to non-const, which an initializer list cannot give, hence the
        // copy.
        std::vector<INPUT> all(inputs);
        EXPECT_EQ(SendInput(UINT(all.size()), all.data(), sizeof(INPUT)), all.size());
        std::vector<TInputEvent> events;
        TInputEvent event;
        // Collects until 500 ms pass without an event, so each call lasts at least that long when
        // all goes well. Events of other kinds, such as moves, are taken and dropped.
        while (Display->WaitEvent(event, std::chrono::steady_clock::now() + 500ms) ==
               TWaitResult::Event) {
            for (TInputEvent::TKind kind : kinds) {
                if (event.Kind == kind) {
                    events.push_back(event);
                }
            }
        }
        return events;
    }

    // Declared before Window so that it is destroyed after it: the window goes while its display
    // still exists.
    std::unique_ptr<TDisplay> Display = OpenWin32Display();
    std::unique_ptr<TNativeWindow> Window;
    HWND Handle = nullptr;
};

// Shift describes the moment before the event: a left press carries an empty set, its release
// carries ssLeft. Each case releases its own button, so the next one again starts with nothing
// held.
TEST_F(Win32InputTest, EachButtonArrivesWithTheButtonsHeldBeforeIt) {
    struct TCase {
        DWORD Down;
        DWORD Up;
        TMouseButton Button;
        TShiftStateFlag Flag;
    };
    const TCase cases[] = {
        {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, mbLeft, ssLeft},
        {MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP, mbRight, ssRight},
        {MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_MIDDLEUP, mbMiddle, ssMiddle},
    };
    for (const TCase& button : cases) {
        SCOPED_TRACE(int(button.Button));
        const std::vector<TInputEvent> events =
            EventsOf({MouseInput(button.Down), MouseInput(button.Up)},
                     {TInputEvent::MouseDown, TInputEvent::MouseUp});
        // Stops the test here if an event is absent, since the lines below index both.
        ASSERT_EQ(events.size(), 2U);
        EXPECT_EQ(events[0].Kind, TInputEvent::MouseDown);
        EXPECT_EQ(events[0].Button, button.Button);
        EXPECT_EQ(events[0].Window, Window.get());
        EXPECT_EQ(events[0].X, 50);
        EXPECT_EQ(events[0].Y, 60);
        EXPECT_EQ(events[0].Shift, TShiftState()) << "nothing was held before the press";
        EXPECT_EQ(events[1].Kind, TInputEvent::MouseUp);
        EXPECT_EQ(events[1].Button, button.Button);
        EXPECT_EQ(events[1].Shift, TShiftState(button.Flag)) << "the button was held";
    }
}

// All four inputs go in one call, so the presses lie close together. Both must come as MouseDown,
// with times whose difference fits the limit the display reports, and that limit must be the
// system's own.
TEST_F(Win32InputTest, ADoublePressIsTwoPressesWithinTheSystemsDoubleClickTime) {
    const std::vector<TInputEvent> presses =
        EventsOf({MouseInput(MOUSEEVENTF_LEFTDOWN), MouseInput(MOUSEEVENTF_LEFTUP),
                  MouseInput(MOUSEEVENTF_LEFTDOWN), MouseInput(MOUSEEVENTF_LEFTUP)},
                 {TInputEvent::MouseDown});
    ASSERT_EQ(presses.size(), 2U) << "each press arrives as a press of its own";
    EXPECT_LE(presses[1].Time - presses[0].Time, Display->Settings().DoubleClickTime);
    EXPECT_EQ(Display->Settings().DoubleClickTime, GetDoubleClickTime());
}

// Press and release must both map to the same code. The letter A stands for keys without a code of
// their own: its virtual key is the character 'A', and it arrives as vkOther.
TEST_F(Win32InputTest, KeysArriveAsTheToolkitsKeyCodes) {
    struct TCase {
        WORD Key;
        TKeyCode Code;
    };
    const TCase cases[] = {{VK_RETURN, vkReturn}, {VK_SPACE, vkSpace}, {VK_TAB, vkTab},
                           {VK_ESCAPE, vkEscape}, {VK_LEFT, vkLeft},   {VK_DOWN, vkDown},
                           {'A', vkOther}};
    for (const TCase& key : cases) {
        SCOPED_TRACE(key.Key);
        const std::vector<TInputEvent> events =
            EventsOf({KeyInput(key.Key), KeyInput(key.Key, true)},
                     {TInputEvent::KeyDown, TInputEvent::KeyUp});
        ASSERT_EQ(events.size(), 2U);
        EXPECT_EQ(events[0].Kind, TInputEvent::KeyDown);
        EXPECT_EQ(events[0].Key, key.Code);
        EXPECT_EQ(events[1].Kind, TInputEvent::KeyUp);
        EXPECT_EQ(events[1].Key, key.Code);
    }
    // Only key presses are kept, so four inputs give two events: Shift's own at index 0 and Tab at
    // index 1. Shift is released last, which holds it through the whole of Tab and leaves no key
    // down afterwards.
    const std::vector<TInputEvent> shifted = EventsOf(
        {KeyInput(VK_SHIFT), KeyInput(VK_TAB), KeyInput(VK_TAB, true), KeyInput(VK_SHIFT, true)},
        {TInputEvent::KeyDown});
    ASSERT_EQ(shifted.size(), 2U);
    EXPECT_EQ(shifted[1].Key, vkTab);
    EXPECT_TRUE(shifted[1].Shift.Contains(ssShift)) << "Shift+Tab";
}

} // namespace

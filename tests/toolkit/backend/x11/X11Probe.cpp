// Opens one window on the X display and prints every input event it gets as one line, for the
// tests that drive it from outside with xdotool and read its window with xprop and xwd.
//
//   x11_probe [--move-to LEFT TOP]
//
// The window is 200x120 at 300,200, stays on top and shows ProbeLeftColour on its left half and
// ProbeRightColour on its right: the right colour is presented before the window is mapped, so
// it reaches the screen only through the window's own repaint of an exposure; the left half is
// presented after the window is shown. "presented" is printed then. With --move-to the frame is
// moved there at the same time. A close request ends the probe with exit code 0.

#include "toolkit/backend/x11/X11Display.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>

namespace {

constexpr std::uint32_t ProbeRightColour = 0xFFC08040U;
constexpr std::uint32_t ProbeLeftColour = 0xFF3070E0U;

std::string ShiftText(TShiftState shift) {
    static constexpr std::pair<TShiftStateFlag, const char*> Names[] = {
        {ssShift, "shift"}, {ssAlt, "alt"},     {ssCtrl, "ctrl"},
        {ssLeft, "left"},   {ssRight, "right"}, {ssMiddle, "middle"},
    };
    std::string text;
    for (const auto& [flag, name] : Names) {
        if (shift.Contains(flag)) {
            text += (text.empty() ? "" : ",") + std::string(name);
        }
    }
    return text;
}

const char* ButtonText(TMouseButton button) {
    switch (button) {
    case mbLeft:
        return "left";
    case mbMiddle:
        return "middle";
    case mbRight:
        return "right";
    }
    return "?";
}

const char* KeyText(TKeyCode key) {
    switch (key) {
    case vkReturn:
        return "return";
    case vkSpace:
        return "space";
    case vkTab:
        return "tab";
    case vkEscape:
        return "escape";
    case vkLeft:
        return "left";
    case vkUp:
        return "up";
    case vkRight:
        return "right";
    case vkDown:
        return "down";
    case vkOther:
        break;
    }
    return "other";
}

std::string Describe(const TInputEvent& e) {
    const std::string at = " x=" + std::to_string(e.X) + " y=" + std::to_string(e.Y);
    const std::string shift = " shift=" + ShiftText(e.Shift);
    switch (e.Kind) {
    case TInputEvent::MouseDown:
        return std::string("down button=") + ButtonText(e.Button) + at + shift;
    case TInputEvent::MouseUp:
        return std::string("up button=") + ButtonText(e.Button) + at + shift;
    case TInputEvent::MouseMove:
        return "move" + at + shift;
    case TInputEvent::MouseLeave:
        return "leave";
    case TInputEvent::Wheel:
        return "wheel" + at + shift;
    case TInputEvent::KeyDown:
        return std::string("key ") + KeyText(e.Key) + shift;
    case TInputEvent::KeyUp:
        return std::string("keyup ") + KeyText(e.Key) + shift;
    case TInputEvent::CloseRequest:
        return "close";
    case TInputEvent::FocusIn:
        return "focusin";
    case TInputEvent::FocusOut:
        return "focusout";
    case TInputEvent::SettingsChanged:
        return "settings";
    case TInputEvent::DensityChanged:
        return "density dpi=" + std::to_string(e.Density);
    }
    return "unknown";
}

TPixelBuffer Icon(int size) {
    TPixelBuffer icon(size, size, 0xFF008000U);
    for (int i = 0; i < size; ++i) {
        icon.Set(i, i, 0xFFFFFF00U);
    }
    return icon;
}

int Run(int argc, char** argv) {
    bool move = false;
    int moveLeft = 0;
    int moveTop = 0;
    if (argc == 4 && std::string(argv[1]) == "--move-to") {
        move = true;
        moveLeft = std::atoi(argv[2]);
        moveTop = std::atoi(argv[3]);
    } else if (argc != 1) {
        std::cerr << "usage: x11_probe [--move-to LEFT TOP]\n";
        return 2;
    }
    std::unique_ptr<TDisplay> display = OpenX11Display();
    TWindowParams params;
    params.Caption = "Проба окна";
    params.ClientWidth = 200;
    params.ClientHeight = 120;
    params.Left = 300;
    params.Top = 200;
    params.StayOnTop = true;
    params.ApplicationTitle = "Probe";
    params.Icons = {Icon(16), Icon(32)};
    std::unique_ptr<TNativeWindow> window = display->CreateNativeWindow(params);

    TPixelBuffer& image = window->Image();
    const TRect whole = image.BoundsRect();
    // The window's image may be memory the server reads: painted in place, never reallocated.
    const auto fill = [&image](const TRect& area, std::uint32_t colour) {
        for (int y = area.Top; y < area.Bottom; ++y) {
            std::fill_n(image.Row(y) + area.Left, area.Width(), colour);
        }
    };
    window->BeforePainting();
    fill(whole, ProbeRightColour);
    window->Present({&whole, 1});
    window->Show();
    // The left half painted again and presented: an exposure shows what the image holds, so
    // the right half stays as it was painted first.
    const TRect left{0, 0, 100, 120};
    window->BeforePainting();
    fill(left, ProbeLeftColour);
    window->Present({&left, 1});
    if (move) {
        window->MoveFrameTo(moveLeft, moveTop);
    }
    std::cout << "presented" << std::endl;
    TInputEvent event;
    while (display->WaitEvent(event, std::nullopt) == TWaitResult::Event) {
        std::cout << Describe(event) << std::endl;
        if (event.Kind == TInputEvent::MouseMove) {
            window->SetPointer(event.X >= 100 ? TPointerShape::Hand : TPointerShape::Arrow);
        }
        if (event.Kind == TInputEvent::CloseRequest) {
            return 0;
        }
    }
    std::cerr << "x11_probe: the display ran out of events\n";
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "x11_probe: " << e.what() << '\n';
        return 1;
    }
}

#pragma once

// What the desktop asks of every program's windows: how fast a double click is, which look,
// whether the accessible mode is wanted, how text is drawn, the screen's density and the pointer
// theme. Each display reads them where its platform keeps them (on X11, the X resources and the
// XSETTINGS manager) and says when they change; the toolkit applies them to each window.

#include "toolkit/graphics/TextSettings.h"

#include <compare>
#include <cstdint>
#include <string>

// The longest gap between the two presses of a double click, in milliseconds, where the desktop
// names none.
inline constexpr std::uint32_t DefaultDoubleClickTime = 500;

// The density of an ordinary screen, in dots per inch, where the desktop names none.
inline constexpr double DefaultScreenDensity = 96;

struct TDesktopSettings {
    // The longest gap between the presses of a double click, in milliseconds.
    std::uint32_t DoubleClickTime = DefaultDoubleClickTime;
    // The desktop asks for the classic look instead of its visual style.
    bool ClassicLook = false;
    // The desktop asks programs for their accessible mode, where they have one.
    bool AccessibleMode = false;
    // How text is drawn; none set by default.
    TTextSettings Text = {};
    // The density windows are drawn for, in dots per inch; always positive.
    double Density = DefaultScreenDensity;
    // The pointer theme by name, and the pointer's size in pixels as the desktop names it for
    // its screen (a desktop that scales already gives the scaled size); empty and 0 leave both
    // to the platform's default.
    std::string CursorTheme = {};
    int CursorSize = 0;
    auto operator<=>(const TDesktopSettings&) const = default;
};

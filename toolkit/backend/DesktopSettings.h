#pragma once

// What the desktop asks of every program's windows: how fast a double click is, which look,
// whether the accessible mode is wanted, how text is drawn, the screen's density and the pointer
// theme. Each display reads them where its platform keeps them (on X11, the X resources and the
// XSETTINGS manager) and says when they change; the toolkit applies them to each window.

#include "toolkit/graphics/TextSettings.h"

#include <compare>
#include <cstdint>
#include <optional>
#include <string>

// The longest gap between the two presses of a double click, in milliseconds, where the desktop
// names none.
inline constexpr std::uint32_t DefaultDoubleClickTime = 500;
// Longer than this is no double click anyone makes: a desktop's value above it is a typing
// error, and the default holds.
inline constexpr std::uint32_t MaxDoubleClickTime = 5000;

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

// What the desktop's settings service on the session bus (the settings portal) says, for a
// display whose platform keeps no settings of its own there; each unset where the service names
// none, or names it in a form that cannot be used.
struct TServiceSettings {
    std::optional<std::uint32_t> DoubleClickTime;
    bool operator==(const TServiceSettings&) const = default;
};

// The display's own settings with what the service names over them.
inline TDesktopSettings WithServiceSettings(TDesktopSettings settings,
                                            const TServiceSettings& service) {
    settings.DoubleClickTime = service.DoubleClickTime.value_or(settings.DoubleClickTime);
    return settings;
}

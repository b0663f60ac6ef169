#pragma once

// What the desktop's settings portal (org.freedesktop.portal.Settings on the session bus) says
// that the toolkit uses, read from the values it gives for the keys below. Pure, so that it is
// tested without a bus: the portal reader (PortalSettings.h) takes the values off the bus and
// hands them here whenever one changes.
//
// The portal standardises only a few keys of its own (the colour scheme, the accent colour, the
// contrast); what else it gives is each desktop's own settings under the desktop's names, and
// the double-click time is among them on the two desktops that run a portal with settings:
// GNOME's org.gnome.desktop.peripherals.mouse double-click (an int32, from GSettings) and KDE's
// org.kde.kdeglobals.KDE DoubleClickInterval (the kdeglobals entry, which the KDE portal hands on
// as the text of the file). GNOME's is always there, its schema's default where the user set
// none; KDE's only where the user has set one, so where both are given KDE's wins, as the one
// that somebody chose.
//
// A value is checked as the X11 settings are (X11DesktopSettings.h): a whole number of 1 to
// MaxDoubleClickTime milliseconds, of any of D-Bus's integer types, or as text holding one
// (KDE's); a value of another type or out of range is left out, and the next source decides.
// Each such value is one problem for standard error.

#include "toolkit/backend/DesktopSettings.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A key of the portal: the namespace it is in and its name there.
struct TPortalKey {
    std::string_view Namespace;
    std::string_view Name;
    auto operator<=>(const TPortalKey&) const = default;
};

inline constexpr TPortalKey GnomeDoubleClickKey{"org.gnome.desktop.peripherals.mouse",
                                                "double-click"};
inline constexpr TPortalKey KdeDoubleClickKey{"org.kde.kdeglobals.KDE", "DoubleClickInterval"};

// The keys the toolkit reads, in the order of their precedence, last wins.
inline constexpr TPortalKey PortalKeysRead[] = {GnomeDoubleClickKey, KdeDoubleClickKey};

// The key of PortalKeysRead with this namespace and name; null for a key the toolkit does not
// read.
const TPortalKey* FindPortalKeyRead(std::string_view space, std::string_view name);

// A value as the portal gives it: its D-Bus type signature, and the value itself where it is a
// whole number (any integer type; an unsigned 64-bit value above the signed range is kept as
// that range's end, which no check takes) or text.
struct TPortalValue {
    std::string Type;
    std::optional<std::int64_t> Integer;
    std::optional<std::string> Text;
};

struct TPortalReading {
    TServiceSettings Settings;
    // What was left out and why, one sentence each, without the program's name before it.
    std::vector<std::string> Problems;
};

// The settings from the values the portal gives now, by key; a key not in values is one the
// portal does not name.
TPortalReading ReadPortalSettings(const std::map<TPortalKey, TPortalValue>& values);

#pragma once

// The desktop's settings on X11, from its two sources: the X resources (what xrdb loads, or the
// resource files) and the settings manager's XSETTINGS where one runs. Pure, so that it is
// tested without a server: the display reads the sources (X11SettingsWatch.h) and hands them
// here whenever one changes.
//
// Where both name a value, XSETTINGS wins, and the resources fill in what it leaves unset. The
// settings daemon of the desktop (GNOME's, Xfce's, MATE's, Cinnamon's) keeps XSETTINGS current
// while it runs, as typed values, and is the source the desktop's own programs follow; on those
// desktops it also writes the same values into RESOURCE_MANAGER for older programs, so the two
// agree unless something else has merged resources since, which the daemon's next change
// overwrites anyway. Following XSETTINGS first keeps the drill at the density, the text
// settings and the pointer of the programs beside it. Without a manager (a bare X server, a
// window manager without a daemon, a user's ~/.Xresources) the resources are all there is, as
// before. What XSETTINGS has no name for (the look, the accessible mode, Xft.lcdfilter) comes
// from the resources alone.
//
// From XSETTINGS: Xft/DPI (1024ths of a dot per inch), Xft/Antialias and Xft/Hinting (0 or 1),
// Xft/HintStyle (hintnone, hintslight, hintmedium, hintfull), Xft/RGBA (none, rgb, bgr, vrgb,
// vbgr), Net/DoubleClickTime (milliseconds), Gtk/CursorThemeName and Gtk/CursorThemeSize
// (pixels). An integer of -1 is the managers' word for "the default", and leaves the value to
// the resources. From the resources: Xft.dpi, the Xft text resources (X11TextSettings.h),
// Xcursor.theme and Xcursor.size, and the application's own look, accessible and
// doubleClickTime.
//
// Every resource's value is read alike: without the blanks around it, up to its first NUL
// (X11ResourceDatabase.h), and the names of its values in any case ("*look: Classic", as
// "Xft.hintstyle: HintSlight" and "*accessible: True"); only a theme's name, a folder's, keeps
// its case. A value of the wrong type or out of its range is left out, and the next source
// decides; each such value of XSETTINGS, and an Xft.dpi resource that is no density, is one
// problem for standard error, quoting at most a short prefix of the value. The other resources keep
// their quiet rules: a typing error there leaves the value unset, as every X program reading them
// does.

#include "toolkit/backend/DesktopSettings.h"
#include "toolkit/backend/x11/X11ResourceDatabase.h"
#include "toolkit/backend/x11/X11XSettings.h"

#include <string>
#include <vector>

// No pointer theme has images larger than this, nor would anyone want one.
inline constexpr int MaxCursorSize = 512;

struct TX11SettingsReading {
    TDesktopSettings Settings;
    // What was left out and why, one sentence each, without the program's name before it.
    std::vector<std::string> Problems;
};

// The settings from the resources and, where a manager runs and its settings could be read,
// from XSETTINGS (null otherwise). The application's own resources are looked up under its
// instance and class names.
TX11SettingsReading ReadDesktopSettings(const TX11ResourceDatabase& resources,
                                        const std::string& instance, const std::string& className,
                                        const TXSettings* xsettings);

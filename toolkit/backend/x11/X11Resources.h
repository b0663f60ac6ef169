#pragma once

// The user's X resources, read where X programs look for them: the RESOURCE_MANAGER property
// of the first screen (what xrdb loads), or, when the desktop sets none, ~/.Xresources or else
// ~/.Xdefaults; then the file that XENVIRONMENT names, or else ~/.Xdefaults-<host>, on top.
// They are read when the display opens, and all again whenever RESOURCE_MANAGER changes.
//
// Only regular files are read, opened so that opening cannot wait, and only up to
// MaxResourceFileBytes: a FIFO or a device there would hold the start until something wrote
// to it, and a huge file would cost the start its reading. Such a file, or one that cannot be
// read, is left out with a line on standard error saying why; resources are preferences, and
// the program runs on without them. A file that is not there is no news and goes unsaid.

#include "toolkit/backend/x11/X11ResourceDatabase.h"

#include <cstddef>
#include <optional>
#include <string>
#include <xcb/xcb.h>

class TX11Connection;

// Far above the few kilobytes that resource files hold (a database of 20,000 lines is about
// 1 MB), and read in some tens of milliseconds at most.
inline constexpr std::size_t MaxResourceFileBytes = std::size_t(4) << 20;

// The RESOURCE_MANAGER property of the first screen's root, where xrdb keeps it whatever
// screen the display names; nothing when it is not set. Its length is checked against the
// reply's own before the value is read; raises EDisplayError for a reply that is missing or
// contradicts itself.
std::optional<std::string> ReadResourceManager(TX11Connection& connection);
// The text (STRING, 8 bits) of a property of the root window of that screen; nothing when it is
// not set. Raises EDisplayError as ReadResourceManager does, naming what the property holds.
std::optional<std::string> ReadRootText(TX11Connection& connection, xcb_atom_t property,
                                        const std::string& what);

class TX11Resources {
public:
    // Raises EDisplayError when the server sends a RESOURCE_MANAGER reply that contradicts
    // itself.
    explicit TX11Resources(TX11Connection& connection);

    const TX11ResourceDatabase& Database() const { return FDatabase; }

private:
    TX11ResourceDatabase FDatabase;
};

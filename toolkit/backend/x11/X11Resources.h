#pragma once

// The user's X resources, read where X programs look for them: the RESOURCE_MANAGER property
// of the first screen (what xrdb loads), or, when the desktop sets none, ~/.Xresources or else
// ~/.Xdefaults; then the file that XENVIRONMENT names, or else ~/.Xdefaults-<host>, on top.
// They are read when the display opens, and all again whenever RESOURCE_MANAGER changes.
//
// Only regular files are read, opened so that opening cannot wait, and only up to
// MaxResourceBytes: a FIFO or a device there would hold the start until something wrote
// to it, and a huge file would cost the start its reading. Such a file, or one that cannot be
// read, is left out with a line on standard error saying why; resources are preferences, and
// the program runs on without them. A file that is not there is no news and goes unsaid.
// RESOURCE_MANAGER has the same bound: at most MaxResourceBytes of it is ever asked of the
// server, and a larger one is left out whole as a larger file is, with a line that says how
// large it is, and the files are read in its place as where the desktop sets none.

#include "toolkit/backend/x11/X11Reply.h"
#include "toolkit/backend/x11/X11ResourceDatabase.h"

#include <optional>
#include <string>
#include <string_view>
#include <xcb/xproto.h>

class TX11Connection;

// A text property (STRING, 8 bits) of the first screen's root, as the server sent it: no more
// than the bound it was read with.
struct TX11RootText {
    TX11Reply<xcb_get_property_reply_t> Reply;
    // Its text, inside Reply; nothing when it is not set, or larger than the bound.
    std::optional<std::string_view> Text;
    // Its whole length in bytes, also where it is larger than what was read.
    std::size_t Bytes = 0;
};
// The answer to TX11Connection::AskRootText(property, maxBytes). Its length is checked
// against the reply's own before the value is read; raises EDisplayError, naming what the
// property holds, for a reply that is missing or contradicts itself.
TX11RootText TakeRootText(TX11Connection& connection, xcb_get_property_cookie_t cookie,
                          const std::string& what, std::size_t maxBytes);
// The RESOURCE_MANAGER property of the first screen's root, where xrdb keeps it whatever
// screen the display names: no more than MaxResourceBytes of it.
TX11RootText ReadResourceManagerProperty(TX11Connection& connection);

class TX11Resources {
public:
    // Raises EDisplayError when the server sends a RESOURCE_MANAGER reply that contradicts
    // itself.
    explicit TX11Resources(TX11Connection& connection);

    const TX11ResourceDatabase& Database() const { return FDatabase; }

    // Reads all again, the old database dropped first so that a change costs no more memory
    // than the start; empty when the reading raises EDisplayError.
    void ReadAgain(TX11Connection& connection);

private:
    TX11ResourceDatabase FDatabase;
};

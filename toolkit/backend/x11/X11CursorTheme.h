#pragma once

// The themes libxcb-cursor goes through to find a pointer, followed here first, so that a theme
// whose "Inherits" comes round to itself is caught before the library meets it: the library
// follows each inherited theme by recursion without any check, and such a theme ends the
// program in a stack overflow before its first window. Pure but for the one function that reads
// the files, so that the walk is tested without them.
//
// What the library does, and so what the walk does: a theme is a folder of that name in each
// folder of the search path in turn (XCURSOR_PATH, else "~/.icons:/usr/share/icons:
// /usr/share/pixmaps:/usr/X11R6/lib/X11/icons"; "~" at the start of one is HOME, and without
// HOME the library reads no theme at all). Where the pointer's file is not there, it reads that
// folder's index.theme, until one of them has an Inherits line: the first such line of that
// file counts, and no later folder's index.theme is read for the theme. The names on it
// (separated by commas, semicolons and blanks) are joined with ':', and the library then looks,
// in turn, for the theme named by the whole joined text and by each rest of it after a ':' — for
// "Inherits=a,b" the themes "a:b" and "b" — each in the same way. It starts with the theme the
// resource Xcursor.theme names, if any, and then "default".
//
// Any loop is a fault, whatever files the themes hold: which names the library finds before it
// comes round again depends on the name it is asked for. A chain deeper than
// MaxCursorThemeDepth is one too, since no theme needs it and its end may be beyond the stack.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Real themes inherit one or two others; a chain longer than this is no theme's.
inline constexpr std::size_t MaxCursorThemeDepth = 64;

// The library's own search path, where XCURSOR_PATH is not set.
inline constexpr std::string_view DefaultCursorPath =
    "~/.icons:/usr/share/icons:/usr/share/pixmaps:/usr/X11R6/lib/X11/icons";

// The folders themes are looked for in, from the search path (XCURSOR_PATH's value, else
// DefaultCursorPath) and HOME; nothing without HOME, where the library looks nowhere.
std::optional<std::vector<std::string>> CursorThemeFolders(const char* cursorPath,
                                                           const char* home);

// The index.theme of a theme in one of the search path's folders.
std::string IndexFile(const std::string& folder, const std::string& theme);

// The names an index.theme line inherits, joined with ':', when the line is one the library
// takes for an Inherits line ("Inherits", blanks, "=", then the names); nothing otherwise. An
// empty list is one too: the library then looks for the theme "" (the search path's folders
// themselves).
std::optional<std::string> InheritsOfLine(std::string_view line);

// The themes the library goes on to, in order, for the joined names of an Inherits line: the
// whole text, then each rest of it after a ':'.
std::vector<std::string> InheritedThemes(std::string_view joined);

// Reads the index file at a path: its first Inherits line's names, joined as InheritsOfLine
// gives them; nothing when the file cannot be opened or has no such line.
using TCursorIndexReader = std::function<std::optional<std::string>(const std::string& path)>;

// The reader of the real files, line by line as the library reads them: in pieces of at most
// 8191 bytes, each of which counts as a line. Anything but a regular file is read as none.
std::optional<std::string> ReadCursorIndexInherits(const std::string& path);

struct TCursorThemeFault {
    // From the theme the library starts with to the one it would go to next: for a loop, the
    // theme met again; for a chain too deep, the first theme beyond the limit.
    std::vector<std::string> Chain;
    // The folder of the search path whose index.theme of the theme before Chain's last names
    // that last one.
    std::string Folder;
    bool TooDeep = false;

    // That index.theme.
    std::string File() const;

    // One sentence for standard error: what is wrong, in which file, and what the pointers are
    // instead.
    std::string Message() const;
};

// The first loop or chain too deep on the library's way through the themes, starting with each
// of startThemes in turn; nothing when every way ends.
std::optional<TCursorThemeFault> FindCursorThemeFault(const std::vector<std::string>& folders,
                                                      const std::vector<std::string>& startThemes,
                                                      const TCursorIndexReader& readIndex);

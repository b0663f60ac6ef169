#pragma once

// Starting fontconfig, and keeping it off the paths where it fails without saying why or
// crashes: short of memory, fontconfig 2.14's configuration parser takes the process down;
// without a free file descriptor it reads no configuration, says only that a file could not be
// opened, and then knows no font. So fontconfig starts only where enough of both is left, and
// where it is not, the cause is raised as the lookup's error.
//
// The start goes on a thread of its own (FontLookup.h says why) only where there is room for
// everything: otherwise it runs at once, alone, so that what was checked still holds while it
// runs.

#include <string>

// Begins fontconfig's start. Later calls do nothing until ReleaseFontconfig.
void BeginFontconfigStart();

// Waits for the start begun, or starts fontconfig now; once it returns fontconfig has started.
// Otherwise raises std::runtime_error with the cause: the failure of a start begun earlier
// once, after which each call tries again.
void AwaitFontconfig();

// Raises std::runtime_error when less memory is left than a lookup of the family needs.
void RequireMatchMemory(const std::string& family);

// Waits for the thread and frees fontconfig's configuration and caches.
void ReleaseFontconfig();

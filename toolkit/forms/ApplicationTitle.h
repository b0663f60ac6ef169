#pragma once

// The application title, which the program never sets: it comes from the executable's file
// name. It names the taskbar entry and the window class, and captions the error boxes.

#include <string>
#include <string_view>

// The title for an executable: the name without its folder, cut before its first ".", every
// character after the first in lower case (DRILL.EXE gives Drill).
std::string TitleFromExecutablePath(std::string_view path);

// The title of the running executable; empty when the system does not tell its path.
std::string TitleOfThisExecutable();

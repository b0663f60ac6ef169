#pragma once

// The process's standard streams made safe before anything opens a file or a connection.

#include <bitset>
#include <optional>
#include <string>

// Which of the standard streams 0, 1 and 2 the launcher left closed.
using TClosedStreams = std::bitset<3>;

// On Linux: opens /dev/null on each of the standard descriptors 0, 1 and 2 that the launcher
// left closed, and ignores SIGPIPE. Otherwise the next file or socket opened takes the lowest
// free number: the X connection on 2 would get every message meant for standard error written
// into the protocol stream. And a write to a display whose server went away must fail, not kill
// the program: xcb then reports the broken connection, which the program explains and ends with
// 1 (xcb writes with writev, which takes no MSG_NOSIGNAL). Nothing when /dev/null cannot be
// opened.
// On Windows, where handles are not numbered that way and there is no SIGPIPE: which streams
// the program has none for (a program started from the desktop has no console).
std::optional<TClosedStreams> PrepareStandardStreams();

// Shows the answer to --help or --version where the program has no standard output to print it
// on: on Windows in a message box (a program started from the desktop or a shortcut has no
// console); true once shown. On Linux there is no such place: false, and the caller says the
// answer could not be written.
bool ShowAnswerWithoutOutput(const std::string& text);

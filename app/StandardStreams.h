#pragma once

// The process's standard streams made safe before anything opens a file or a connection.

#include <bitset>
#include <optional>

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

#pragma once

// The program's error output: the lines a person reads to learn why something failed or was
// done otherwise than asked.

// Writes one line, formatted as printf formats it, with the line's end added. On Linux to
// standard error. On Windows to standard error where the program has one (a console it was
// started from, or a file or pipe it was redirected to; a console gets the text as UTF-16, so that
// it shows whatever its code page), and otherwise, as a program started from the desktop has
// none, to the debugger (OutputDebugStringW), where a tester or a debugging tool reads it; also
// there when standard error refuses the line.
[[gnu::format(printf, 1, 2)]] void WriteErrorLine(const char* format, ...);

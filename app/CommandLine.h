#pragma once

// The drill's command line. Three options mean anything. --help and --version, for a person at
// a terminal, print and end the program before any display is opened; when both are given, the
// first one counts. --accessible opens the window in the accessible mode (ui/AccessibleDrill.h),
// as the X resource "*accessible: true" does. Every other argument is ignored and the window
// opens as usual.

#include <span>
#include <string>
#include <string_view>

enum class TCommandLineRequest {
    RunDrill,
    PrintHelp,
    PrintVersion,
};

struct TCommandLine {
    TCommandLineRequest Request = TCommandLineRequest::RunDrill;
    bool Accessible = false;
};

// arguments: the command line without the program's own name (argv[1] onwards).
TCommandLine ReadCommandLine(std::span<const char* const> arguments);

// The usage for --help, naming the program as invocation (argv[0]) names it, without folders.
std::string UsageText(std::string_view invocation);

// "<program> <version>" for --version, with the name the build gave the executable.
std::string VersionText();

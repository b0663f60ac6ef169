#pragma once

// The drill's command line. The drill takes no input but the pupil's, so only two options mean
// anything, both for a person at a terminal: --help and --version. They print and end the
// program before any display is opened. Every other argument is ignored and the window opens
// as usual. When both options are given, the first one counts.

#include <span>
#include <string>
#include <string_view>

enum class TCommandLineRequest {
    RunDrill,
    PrintHelp,
    PrintVersion,
};

// arguments: the command line without the program's own name (argv[1] onwards).
TCommandLineRequest ReadCommandLine(std::span<const char* const> arguments);

// The usage for --help, naming the program as invocation (argv[0]) names it, without folders.
std::string UsageText(std::string_view invocation);

// "<program> <version>" for --version, with the name the build gave the executable.
std::string VersionText();

/*
 * Turns the argument list into one request and an accessible flag, and builds the texts for --help
 * and --version. Reading never fails, since an unknown argument is passed over. Nothing here
 * prints or ends the program: main acts on the request and writes the text.
 */
#include "app/CommandLine.h"

TCommandLine ReadCommandLine(std::span<const char* const> arguments) {
    TCommandLine line;
    for (const std::string_view argument : arguments) {
        if (argument == "--accessible") {
            // Set whatever Request holds, so it counts before or after --help alike.
            line.Accessible = true;
        } else if (line.Request == TCommandLineRequest::RunDrill && argument == "--help") {
            // The first request moves Request off RunDrill, which shuts both branches: --version
            // --help stays PrintVersion.
            line.Request = TCommandLineRequest::PrintHelp;
        } else if (line.Request == TCommandLineRequest::RunDrill && argument == "--version") {
            line.Request = TCommandLineRequest::PrintVersion;
        }
    }
    return line;
}

std::string UsageText(std::string_view invocation) {
    const std::size_t slash = invocation.find_last_of('/');
    std::string name(slash == std::string_view::npos ? invocation : invocation.substr(slash + 1));
    // An empty invocation, which main passes when there is no argv[0], or one ending in a slash
    // leaves no name.
    if (name.empty()) {
        name = DRILL_PROGRAM_NAME;
    }
    return "Usage: " + name +
           " [--accessible] [--help | --version]\n"
           "A drill on divisibility by 2 for primary-school pupils: a window shows fifteen\n"
           "numbers, and the pupil clicks those that divide by 2. The window is in Russian.\n"
           "\n"
           "  --accessible  the accessible mode: a tick or a cross beside the colour of each\n"
           "                marked cell, deeper colours, and the whole drill by keyboard\n"
           "                (arrows, Tab, Space, Enter); also the X resource\n"
           "                \"*accessible: true\"\n"
           "  --help        print this help and exit\n"
           "  --version     print the program's name and version and exit\n"
           "\n"
           "Every other argument is ignored. When both --help and --version are given, the first\n"
           "one counts.\n"
           "\n"
           "The window opens on the desktop's display: on Wayland where the program has it and\n"
           "WAYLAND_DISPLAY names a compositor that answers, otherwise on the X display that\n"
           "DISPLAY names. EVENS_BACKEND=x11 (or wayland) uses that one alone.\n";
}

std::string VersionText() {
    // The compiler joins these, so both macros must be string literals.
    return DRILL_PROGRAM_NAME " " DRILL_VERSION "\n";
}

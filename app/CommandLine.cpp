#include "app/CommandLine.h"

TCommandLineRequest ReadCommandLine(std::span<const char* const> arguments) {
    for (const std::string_view argument : arguments) {
        if (argument == "--help") {
            return TCommandLineRequest::PrintHelp;
        }
        if (argument == "--version") {
            return TCommandLineRequest::PrintVersion;
        }
    }
    return TCommandLineRequest::RunDrill;
}

std::string UsageText(std::string_view invocation) {
    const std::size_t slash = invocation.find_last_of('/');
    std::string name(slash == std::string_view::npos ? invocation : invocation.substr(slash + 1));
    if (name.empty()) {
        name = DRILL_PROGRAM_NAME;
    }
    return "Usage: " + name +
           " [--help | --version]\n"
           "A drill on divisibility by 2 for primary-school pupils: a window shows fifteen\n"
           "numbers, and the pupil clicks those that divide by 2. The window is in Russian.\n"
           "\n"
           "  --help     print this help and exit\n"
           "  --version  print the program's name and version and exit\n"
           "\n"
           "Every other argument is ignored. When both options are given, the first one counts.\n";
}

std::string VersionText() {
    return DRILL_PROGRAM_NAME " " DRILL_VERSION "\n";
}

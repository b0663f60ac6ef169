// The drill's entry point. It starts the toolkit's modules, creates the main window, runs the
// message loop until the window closes, and ends with 0; an error that escapes start-up is
// reported and ends the process with 1. Of the command line only --help and --version mean
// anything (app/CommandLine.h); of the environment, besides DISPLAY, only the launcher's
// startup id (app/StartupId.h).

#include "app/CommandLine.h"
#include "app/StartupId.h"
#include "toolkit/backend/x11/X11Display.h"
#include "toolkit/forms/Application.h"
#include "toolkit/pictures/GIFImage.h"
#include "ui/Unit1.h"

#include <cerrno>
#include <cstddef>
#include <iostream>
#include <span>
#include <string>

namespace {

// The GIF picture class is known to the picture registry before any definition is read, and is
// withdrawn only after the forms are gone.
struct TGIFSupport {
    TGIFSupport() { RegisterGIFImage(); }
    ~TGIFSupport() { UnregisterGIFImage(); }
    TGIFSupport(const TGIFSupport&) = delete;
    TGIFSupport& operator=(const TGIFSupport&) = delete;
};

// Prints the answer to --help or --version; 1 when it could not be written (a closed or full
// standard output), as a script piping it on should learn.
int Print(const std::string& text) {
    std::cout << text << std::flush;
    if (!std::cout) {
        std::cerr << program_invocation_short_name << ": cannot write to standard output\n";
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // First of all, so that nothing the program starts could inherit it.
    const std::string startupId = TakeStartupId();
    const std::span<const char* const> arguments(argv, std::size_t(argc));
    switch (ReadCommandLine(arguments.empty() ? arguments : arguments.subspan(1))) {
    case TCommandLineRequest::PrintHelp:
        return Print(UsageText(arguments.empty() ? "" : arguments[0]));
    case TCommandLineRequest::PrintVersion:
        return Print(VersionText());
    case TCommandLineRequest::RunDrill:
        break;
    }
    try {
        static const TGIFSupport gifSupport;
        Application.SetDisplayFactory([startupId] { return OpenX11Display(startupId); });
        Application.Initialize();
        Application.CreateForm(Form1);
        Application.Run();
    } catch (const std::exception& error) {
        return ReportStartupFailure(error);
    }
    return 0;
}

// The drill's entry point. It starts the toolkit's modules, creates the main window, runs the
// message loop until the window closes, and ends with 0; an error that escapes start-up is
// reported and ends the process with 1. Of the command line only --help, --version and
// --accessible mean anything (app/CommandLine.h); of the environment, besides what the display
// backends read to find their display, only the backend forced and the launcher's start-up token
// (toolkit/backend/Backends.h).

#include "app/CommandLine.h"
#include "app/StandardStreams.h"
#include "general/ErrorOutput.h"
#include "general/ThisProgram.h"
#include "toolkit/backend/Backends.h"
#include "toolkit/forms/Application.h"
#include "toolkit/pictures/GIFImage.h"
#include "ui/Unit1.h"

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <optional>
#include <span>
#include <string>

#ifdef DRILL_ACCESS_BUS
#include "toolkit/access/AccessBridge.h"
#include "toolkit/access/PortalSettings.h"
#include "ui/DrillAccessibility.h"

#include <memory>
#endif

namespace {

// The GIF picture class is known to the picture registry before any definition is read, and is
// withdrawn only after the forms are gone.
struct TGIFSupport {
    TGIFSupport() { RegisterGIFImage(); }
    ~TGIFSupport() { UnregisterGIFImage(); }
    TGIFSupport(const TGIFSupport&) = delete;
    TGIFSupport& operator=(const TGIFSupport&) = delete;
};

// Prints the answer to --help or --version, or shows it where the system has another place for
// it (app/StandardStreams.h); 1 when it could not be written (a closed or full standard output),
// as a script piping it on should learn. A standard output that was closed
// leads to /dev/null by now, where the write would succeed and the text be lost.
int Print(const std::string& text, bool outputClosed) {
    int error = EBADF;
    if (outputClosed && ShowAnswerWithoutOutput(text)) {
        return 0;
    }
    if (!outputClosed) {
        errno = 0;
        const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
        if (std::fflush(stdout) == 0 && written) {
            return 0;
        }
        error = errno;
    }
    if (error != 0) {
        WriteErrorLine("%s: cannot write to standard output: %s", ProgramName(),
                       std::strerror(error));
    } else {
        WriteErrorLine("%s: cannot write to standard output", ProgramName());
    }
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    // Before anything can open a file or a socket.
    const std::optional<TClosedStreams> closed = PrepareStandardStreams();
    if (!closed) {
        WriteErrorLine("%s: cannot open /dev/null for a closed standard descriptor", ProgramName());
        return 1;
    }
    const bool outputClosed = closed->test(1);
    // Before anything reads the environment, so that nothing the program starts inherits it.
    const TDisplayChoice displayChoice = TakeDisplayChoice();
    const std::span<const char* const> arguments(argv, std::size_t(argc));
    const TCommandLine commandLine =
        ReadCommandLine(arguments.empty() ? arguments : arguments.subspan(1));
    switch (commandLine.Request) {
    case TCommandLineRequest::PrintHelp:
        return Print(UsageText(arguments.empty() ? "" : arguments[0]), outputClosed);
    case TCommandLineRequest::PrintVersion:
        return Print(VersionText(), outputClosed);
    case TCommandLineRequest::RunDrill:
        break;
    }
    try {
        static const TGIFSupport gifSupport;
        Application.SetDesktopEntryId(DRILL_DESKTOP_ENTRY_ID);
        Application.SetDisplayFactory([displayChoice] { return OpenDisplay(displayChoice); });
        Application.Initialize();
        Application.CreateForm(Form1);
        // Either way of asking turns the mode on; the window is still hidden.
        if (commandLine.Accessible || Application.Display().Settings().AccessibleMode) {
            Form1->EnableAccessibleMode();
        }
#ifdef DRILL_ACCESS_BUS
        // On the accessibility bus only once the first frame is on the screen (the loop's first
        // wait): a screen reader needs no earlier word, and the first frame waits for nothing.
        // The desktop's settings portal is asked then too, where the display takes its word:
        // what it names (the double-click time) matters only from the first press on.
        std::unique_ptr<TAccessBridge> accessBridge;
        TPortalSettings portalSettings(Application);
        Application.SetTimer(TDeadline{}, [&accessBridge, &portalSettings] {
            accessBridge = std::make_unique<TAccessBridge>(
                Application, DrillAccessibleTree(Application, *Form1));
            accessBridge->Start();
            portalSettings.Start();
        });
#endif
        Application.Run();
    } catch (const std::exception& error) {
        return ReportStartupFailure(error);
    }
    return 0;
}

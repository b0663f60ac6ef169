// The drill's entry point. It starts the toolkit's modules, creates the main window, runs the
// message loop until the window closes, and ends with 0; an error that escapes start-up is
// reported and ends the process with 1. Of the command line only --help, --version and
// --accessible mean anything (app/CommandLine.h); of the environment, besides what the display
// backends read to find their display, only the backend forced and the launcher's start-up token
// (toolkit/backend/Backends.h).

#include "app/CommandLine.h"
#include "toolkit/access/AccessBridge.h"
#include "toolkit/backend/Backends.h"
#include "toolkit/forms/Application.h"
#include "toolkit/pictures/GIFImage.h"
#include "ui/DrillAccessibility.h"
#include "ui/Unit1.h"

#include <bitset>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unistd.h>

namespace {

// The GIF picture class is known to the picture registry before any definition is read, and is
// withdrawn only after the forms are gone.
struct TGIFSupport {
    TGIFSupport() { RegisterGIFImage(); }
    ~TGIFSupport() { UnregisterGIFImage(); }
    TGIFSupport(const TGIFSupport&) = delete;
    TGIFSupport& operator=(const TGIFSupport&) = delete;
};

// Which of the standard descriptors 0, 1 and 2 the launcher left closed.
using TClosedDescriptors = std::bitset<3>;

// Prints the answer to --help or --version; 1 when it could not be written (a closed or full
// standard output), as a script piping it on should learn. A standard output that was closed
// leads to /dev/null by now, where the write would succeed and the text be lost.
int Print(const std::string& text, bool outputClosed) {
    int error = EBADF;
    if (!outputClosed) {
        errno = 0;
        const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
        if (std::fflush(stdout) == 0 && written) {
            return 0;
        }
        error = errno;
    }
    if (error != 0) {
        std::fprintf(stderr, "%s: cannot write to standard output: %s\n",
                     program_invocation_short_name, std::strerror(error));
    } else {
        std::fprintf(stderr, "%s: cannot write to standard output\n",
                     program_invocation_short_name);
    }
    return 1;
}

// Opens /dev/null on each of the standard descriptors 0, 1 and 2 that the launcher left
// closed, and tells which they were. Otherwise the next file or socket opened takes the lowest
// free number: the X connection on 2 would get every message meant for standard error written
// into the protocol stream. Nothing when /dev/null cannot be opened.
std::optional<TClosedDescriptors> OpenClosedStandardDescriptors() {
    TClosedDescriptors closed;
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) {
            continue;
        }
        closed.set(std::size_t(fd));
        // The lower ones are open by now, so /dev/null lands on fd itself.
        const int opened = open("/dev/null", O_RDWR);
        if (opened != fd) {
            if (opened >= 0) {
                close(opened);
            }
            return std::nullopt;
        }
    }
    return closed;
}

} // namespace

int main(int argc, char** argv) {
    // Before anything can open a file or a socket.
    const std::optional<TClosedDescriptors> closed = OpenClosedStandardDescriptors();
    if (!closed) {
        std::fprintf(stderr, "%s: cannot open /dev/null for a closed standard descriptor\n",
                     program_invocation_short_name);
        return 1;
    }
    const bool outputClosed = closed->test(STDOUT_FILENO);
    // A write to a display whose server went away must fail, not kill the program: xcb then
    // reports the broken connection, which the program explains and ends with 1. xcb writes
    // with writev, which takes no MSG_NOSIGNAL, so the signal itself is ignored.
    std::signal(SIGPIPE, SIG_IGN);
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
        // On the accessibility bus only once the first frame is on the screen (the loop's first
        // wait): a screen reader needs no earlier word, and the first frame waits for nothing.
        std::unique_ptr<TAccessBridge> accessBridge;
        Application.SetTimer(TDeadline{}, [&accessBridge] {
            accessBridge = std::make_unique<TAccessBridge>(
                Application, DrillAccessibleTree(Application, *Form1));
            accessBridge->Start();
        });
        Application.Run();
    } catch (const std::exception& error) {
        return ReportStartupFailure(error);
    }
    return 0;
}

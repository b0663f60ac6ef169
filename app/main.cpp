// The drill's entry point. It takes nothing from the command line or the environment: it starts
// the toolkit's modules, creates the main window, runs the message loop until the window closes,
// and ends with 0; an error that escapes start-up is reported and ends the process with 1.

#include "toolkit/backend/x11/X11Display.h"
#include "toolkit/forms/Application.h"
#include "toolkit/pictures/GIFImage.h"
#include "ui/Unit1.h"

namespace {

// The GIF picture class is known to the picture registry before any definition is read, and is
// withdrawn only after the forms are gone.
struct TGIFSupport {
    TGIFSupport() { RegisterGIFImage(); }
    ~TGIFSupport() { UnregisterGIFImage(); }
    TGIFSupport(const TGIFSupport&) = delete;
    TGIFSupport& operator=(const TGIFSupport&) = delete;
};

} // namespace

int main() {
    try {
        static const TGIFSupport gifSupport;
        Application.SetDisplayFactory(OpenX11Display);
        Application.Initialize();
        Application.CreateForm(Form1);
        Application.Run();
    } catch (const std::exception& error) {
        return ReportStartupFailure(error);
    }
    return 0;
}

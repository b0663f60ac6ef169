#include "toolkit/backend/x11/X11Display.h"

#include "toolkit/backend/x11/X11Connection.h"
#include "toolkit/backend/x11/X11Cursors.h"
#include "toolkit/backend/x11/X11Density.h"
#include "toolkit/backend/x11/X11EventQueue.h"
#include "toolkit/backend/x11/X11EventReader.h"
#include "toolkit/backend/x11/X11ResourceBoolean.h"
#include "toolkit/backend/x11/X11Resources.h"
#include "toolkit/backend/x11/X11ServerEvents.h"
#include "toolkit/backend/x11/X11StartupNotice.h"
#include "toolkit/backend/x11/X11TextSettings.h"
#include "toolkit/backend/x11/X11Translate.h"
#include "toolkit/backend/x11/X11Window.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <utility>

namespace {

// The X resource "Xft.dpi", which desktops set for every program on a dense screen, for
// example "Xft.dpi: 192"; the ordinary density when it is not set. Read once, as the display
// opens, so that a value that is no density is told once.
double ReadScreenDensity(const TX11Resources& resources) {
    const std::optional<std::string> value = resources.String("Xft", "Xft", "dpi");
    if (!value) {
        return DefaultScreenDensity;
    }
    if (const std::optional<double> dpi = ParseScreenDensity(*value)) {
        return *dpi;
    }
    std::fprintf(stderr,
                 "%s: the X resource Xft.dpi \"%s\" is not a positive number of dots per inch; "
                 "the windows are drawn for the ordinary %g\n",
                 program_invocation_short_name, value->c_str(), DefaultScreenDensity);
    return DefaultScreenDensity;
}

class TX11Display final : public TDisplay {
public:
    explicit TX11Display(std::string startupId)
        : FServerEvents(FConnection), FEventQueue(FServerEvents), FCursors(FConnection),
          FResources(FConnection), FEvents(FConnection, FEventQueue, FWindows),
          // Until the first window names the application, resources are looked up under the
          // name the program was started by.
          FInstance(InstanceNameOf(program_invocation_short_name)),
          FClass(program_invocation_short_name), FStartupId(UsableStartupId(std::move(startupId))),
          FDensity(ReadScreenDensity(FResources)) {
        // Every window is made with the arrow. Loading it reads the cursor theme's files and
        // asks the server three questions in turn; here that overlaps whatever the program
        // does meanwhile (fontconfig's start) instead of holding up the first window.
        FCursors.Cursor(TPointerShape::Arrow);
    }

    const char* Name() const override { return "x11"; }
    // A window manager may still refuse each; these are what X11 lets a program ask for.
    TDisplayCapabilities Capabilities() const override { return {}; }

    std::unique_ptr<TNativeWindow> CreateNativeWindow(const TWindowParams& params) override {
        // A display given up opens no more windows.
        FConnection.Check();
        auto window = std::make_unique<TX11Window>(
            TX11WindowContext{FConnection, FEventQueue, FCursors, FWindows, FStartupId}, params);
        FInstance = InstanceNameOf(params.ApplicationTitle);
        FClass = params.ApplicationTitle;
        return window;
    }

    TWaitResult WaitEvent(TInputEvent& event, std::optional<TDeadline> deadline) override {
        if (!deadline) {
            // Waiting without end: a broken connection raises, so an event is what returns.
            FEvents.Next(event, true);
            return TWaitResult::Event;
        }
        while (!FEvents.Next(event, false)) {
            if (!FServerEvents.WaitReadable(*deadline)) {
                return TWaitResult::Deadline;
            }
        }
        return TWaitResult::Event;
    }
    bool PollEvent(TInputEvent& event) override { return FEvents.Next(event, false); }

    TDesktopSettings Settings() const override {
        TDesktopSettings settings;
        settings.DoubleClickTime = DoubleClickTime();
        settings.ClassicLook = ClassicLookRequested();
        settings.AccessibleMode = AccessibleModeRequested();
        settings.Text = TextSettings();
        settings.Density = FDensity;
        return settings;
    }

private:
    // The X resource "<instance>.doubleClickTime" (class "<Class>.DoubleClickTime"), in
    // milliseconds, for example "*doubleClickTime: 400" in ~/.Xresources.
    std::uint32_t DoubleClickTime() const {
        const std::optional<std::string> value =
            FResources.String(FInstance, FClass, "doubleClickTime");
        if (!value) {
            return DefaultDoubleClickTime;
        }
        std::uint32_t ms = 0;
        const char* end = value->data() + value->size();
        const auto [rest, error] = std::from_chars(value->data(), end, ms);
        // A value that is no number of milliseconds, or an absurd one, is the user's typing
        // error; the default keeps double clicks working.
        if (error != std::errc() || rest != end || ms == 0 || ms > 5000) {
            return DefaultDoubleClickTime;
        }
        return ms;
    }

    // The X resource "<instance>.look" (class "<Class>.Look") set to "classic", for example
    // "*look: classic" in ~/.Xresources, asks for the classic look of buttons and frames.
    bool ClassicLookRequested() const {
        return FResources.String(FInstance, FClass, "look") == "classic";
    }

    // The X resource "<instance>.accessible" (class "<Class>.Accessible") set true, for example
    // "*accessible: true" in ~/.Xresources. A value that is no boolean is a typing error and
    // leaves the mode off.
    bool AccessibleModeRequested() const {
        const std::optional<std::string> value = FResources.String(FInstance, FClass, "accessible");
        return value && ResourceBoolean(*value).value_or(false);
    }

    // The resources Xft.antialias, Xft.hinting, Xft.hintstyle, Xft.rgba and Xft.lcdfilter,
    // which every program drawing with Xft reads under the name "Xft" whatever its own.
    TTextSettings TextSettings() const {
        return ReadTextSettings([this](const std::string& resource) {
            return FResources.String("Xft", "Xft", resource);
        });
    }

    TX11Connection FConnection;
    TX11ServerEvents FServerEvents;
    TX11EventQueue FEventQueue;
    std::unordered_map<xcb_window_t, TX11Window*> FWindows;
    TX11Cursors FCursors;
    TX11Resources FResources;
    TX11EventReader FEvents;
    std::string FInstance;
    std::string FClass;
    std::string FStartupId;
    double FDensity;
};

} // namespace

std::unique_ptr<TDisplay> OpenX11Display(std::string startupId) {
    return std::make_unique<TX11Display>(std::move(startupId));
}

#include "toolkit/backend/x11/X11Display.h"

#include "toolkit/backend/x11/X11Connection.h"
#include "toolkit/backend/x11/X11Cursors.h"
#include "toolkit/backend/x11/X11EventQueue.h"
#include "toolkit/backend/x11/X11EventReader.h"
#include "toolkit/backend/x11/X11FrameProperties.h"
#include "toolkit/backend/x11/X11Reply.h"
#include "toolkit/backend/x11/X11Resources.h"
#include "toolkit/backend/x11/X11ServerEvents.h"
#include "toolkit/backend/x11/X11SettingsWatch.h"
#include "toolkit/backend/x11/X11StartupNotice.h"
#include "toolkit/backend/x11/X11Translate.h"
#include "toolkit/backend/x11/X11Window.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <unordered_map>
#include <utility>

namespace {

class TX11Display final : public TDisplay {
public:
    explicit TX11Display(std::string startupId)
        : FServerEvents(FConnection), FEventQueue(FServerEvents), FCursors(FConnection),
          // Until the first window names the application, its resources are looked up under
          // the name the program was started by.
          FSettings(FConnection, InstanceNameOf(program_invocation_short_name),
                    program_invocation_short_name),
          FEvents(FConnection, FEventQueue, FWindows, FSettings),
          FStartupId(UsableStartupId(std::move(startupId))) {
        FCursors.UseTheme(FSettings.Settings().CursorTheme, FSettings.Settings().CursorSize,
                          FSettings.Resources());
    }

    const char* Name() const override { return "x11"; }
    // The work area, and the frame of the first window the window manager has framed; no
    // frame before one has been, or without a window manager.
    std::optional<TScreenRoom> ScreenRoom() override {
        const TRect area = ReadWorkArea(FConnection);
        TScreenRoom room{{area.Width(), area.Height()}, {}};
        for (const auto& [id, window] : FWindows) {
            if (const std::optional<TFrameExtents> extents = window->KnownExtents()) {
                room.Frame = {extents->Left + extents->Right, extents->Top + extents->Bottom};
                break;
            }
        }
        return room;
    }
    // A window manager may still refuse each; these are what X11 lets a program ask for.
    TDisplayCapabilities Capabilities() const override { return {}; }

    std::unique_ptr<TNativeWindow> CreateNativeWindow(const TWindowParams& params) override {
        // A display given up opens no more windows.
        FConnection.Check();
        auto window = std::make_unique<TX11Window>(
            TX11WindowContext{FConnection, FEventQueue, FCursors, FWindows, FStartupId}, params);
        FSettings.Rename(InstanceNameOf(params.ApplicationTitle), params.ApplicationTitle);
        return window;
    }

    TWaitResult WaitEvent(TInputEvent& event, std::optional<TDeadline> deadline,
                          std::span<TWatchedDescriptor> watched) override {
        // Without a deadline or another descriptor the wait has no end: a broken connection
        // raises, so an event is what returns. The socket is waited for only with nothing
        // queued, and exposures are answered in Next, so the program comes here to rest after
        // its first frame.
        for (TWatchedDescriptor& other : watched) {
            other.Ready = 0;
        }
        while (!Next(event, false)) {
            // Settling asks questions, during which events may have been queued.
            if (SettlePointers()) {
                continue;
            }
            switch (FServerEvents.WaitReadable(deadline, watched)) {
            case TX11Readiness::Server:
                break;
            case TX11Readiness::Watched:
                return TWaitResult::Descriptor;
            case TX11Readiness::Deadline:
                return TWaitResult::Deadline;
            }
        }
        return TWaitResult::Event;
    }
    bool PollEvent(TInputEvent& event) override { return Next(event, false); }

    TDesktopSettings Settings() const override { return FSettings.Settings(); }

    std::uint64_t BytesSent() {
        FConnection.Flush();
        return xcb_total_written(FConnection.Get());
    }

    // Set by the accessibility bus's launcher for the programs of the display's session: as it
    // was at the start the first time, which the start-up's questions brought along, and as it
    // is now afterwards. An address longer than any real one is taken for none.
    std::optional<std::string> AccessibilityBusAddress() override {
        const xcb_atom_t atom = FConnection.AccessibilityBus();
        if (atom == XCB_ATOM_NONE) {
            return std::nullopt;
        }
        std::optional<xcb_get_property_cookie_t> cookie = FConnection.TakeStartAccessibilityBus();
        if (!cookie) {
            cookie = FConnection.AskRootText(atom, TX11Connection::LongestBusAddress);
        }
        const TX11RootText text =
            TakeRootText(FConnection, *cookie, "accessibility bus (AT_SPI_BUS)",
                         TX11Connection::LongestBusAddress);
        if (!text.Text) {
            return std::nullopt;
        }
        return std::string(*text.Text);
    }

private:
    // The theme's pointers replace the core font's stand-ins once the program has nothing to
    // do after a window's first exposure: its first frame is on its way by then, and the
    // questions the theme's cursors ask no longer hold it up. True when it has replaced them.
    bool SettlePointers() {
        if (!FCursors.Provisional() || !FEvents.ExposureSeen()) {
            return false;
        }
        FCursors.Settle();
        for (const auto& [id, window] : FWindows) {
            window->PointerThemeChanged();
        }
        FConnection.Flush();
        return true;
    }

    bool Next(TInputEvent& event, bool wait) {
        if (!FEvents.Next(event, wait)) {
            return false;
        }
        if (event.Kind == TInputEvent::SettingsChanged) {
            // Before the toolkit hears of it, so that the pointers it sets from now on, at any
            // factor, are of the new theme; the windows' present pointers follow at once.
            const TDesktopSettings& settings = FSettings.Settings();
            if (FCursors.UseTheme(settings.CursorTheme, settings.CursorSize,
                                  FSettings.Resources())) {
                for (const auto& [id, window] : FWindows) {
                    window->PointerThemeChanged();
                }
            }
        }
        return true;
    }

    TX11Connection FConnection;
    TX11ServerEvents FServerEvents;
    TX11EventQueue FEventQueue;
    std::unordered_map<xcb_window_t, TX11Window*> FWindows;
    TX11Cursors FCursors;
    TX11SettingsWatch FSettings;
    TX11EventReader FEvents;
    std::string FStartupId;
};

} // namespace

std::unique_ptr<TDisplay> OpenX11Display(std::string startupId) {
    return std::make_unique<TX11Display>(std::move(startupId));
}

std::uint64_t X11BytesSent(TDisplay& display) {
    auto* x11 = dynamic_cast<TX11Display*>(&display);
    if (x11 == nullptr) {
        throw EDisplayError(std::string("the display '") + display.Name() +
                            "' is no X11 display; only an X11 display counts the bytes it sends");
    }
    return x11->BytesSent();
}

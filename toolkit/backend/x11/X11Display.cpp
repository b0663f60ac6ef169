#include "toolkit/backend/x11/X11Display.h"

#include "toolkit/backend/x11/X11Connection.h"
#include "toolkit/backend/x11/X11Cursors.h"
#include "toolkit/backend/x11/X11EventQueue.h"
#include "toolkit/backend/x11/X11EventReader.h"
#include "toolkit/backend/x11/X11Resources.h"
#include "toolkit/backend/x11/X11ServerEvents.h"
#include "toolkit/backend/x11/X11Translate.h"
#include "toolkit/backend/x11/X11Window.h"

#include <cerrno>
#include <charconv>
#include <string>
#include <unordered_map>
#include <utility>

namespace {

class TX11Display final : public TDisplay {
public:
    explicit TX11Display(std::string startupId)
        : FServerEvents(FConnection), FEventQueue(FServerEvents), FCursors(FConnection),
          FResources(FConnection), FEvents(FConnection, FEventQueue, FWindows),
          // Until the first window names the application, resources are looked up under the
          // name the program was started by.
          FInstance(InstanceNameOf(program_invocation_short_name)),
          FClass(program_invocation_short_name), FStartupId(std::move(startupId)) {}

    std::unique_ptr<TNativeWindow> CreateNativeWindow(const TWindowParams& params) override {
        // A display given up opens no more windows.
        FConnection.Check();
        auto window = std::make_unique<TX11Window>(
            TX11WindowContext{FConnection, FEventQueue, FCursors, FWindows, FStartupId}, params);
        FInstance = InstanceNameOf(params.ApplicationTitle);
        FClass = params.ApplicationTitle;
        return window;
    }

    bool WaitEvent(TInputEvent& event) override { return FEvents.Next(event, true); }
    bool PollEvent(TInputEvent& event) override { return FEvents.Next(event, false); }

    // The X resource "<instance>.doubleClickTime" (class "<Class>.DoubleClickTime"), in
    // milliseconds, for example "*doubleClickTime: 400" in ~/.Xresources.
    std::uint32_t DoubleClickTime() const override {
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
    bool ClassicLookRequested() const override {
        return FResources.String(FInstance, FClass, "look") == "classic";
    }

private:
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
};

} // namespace

std::unique_ptr<TDisplay> OpenX11Display(std::string startupId) {
    return std::make_unique<TX11Display>(std::move(startupId));
}

#include "toolkit/backend/wayland/WaylandDisplay.h"

#include "toolkit/backend/wayland/WaylandConnection.h"
#include "toolkit/backend/wayland/WaylandCursors.h"
#include "toolkit/backend/wayland/WaylandEventQueue.h"
#include "toolkit/backend/wayland/WaylandInput.h"
#include "toolkit/backend/wayland/WaylandWindow.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace {

class TWaylandDisplay final : public TDisplay {
public:
    explicit TWaylandDisplay(std::string activationToken)
        : FCursors(FConnection.Compositor(), FConnection.Shm()),
          FInput(FConnection.Seat(), FCursors, FEvents, FConnection.Name()),
          FActivationToken(std::move(activationToken)) {
        // The seat's capabilities, the keymap and the outputs' scales, before the first window.
        FConnection.Roundtrip();
        FConnection.Outputs().SetChangeListener([this] {
            for (TWaylandWindow* window : FWindows) {
                window->OutputScalesChanged();
            }
        });
    }

    const char* Name() const override { return "wayland"; }
    // A client can neither place its windows nor keep them above others; where a window goes
    // is the compositor's choice.
    TDisplayCapabilities Capabilities() const override {
        TDisplayCapabilities capabilities;
        capabilities.PlaceFrame = false;
        capabilities.CenterOnScreen = false;
        capabilities.StayOnTop = false;
        return capabilities;
    }

    std::unique_ptr<TNativeWindow> CreateNativeWindow(const TWindowParams& params) override {
        return std::make_unique<TWaylandWindow>(
            TWaylandWindowContext{FConnection, FEvents, FInput, FActivationToken, FWindows},
            params);
    }

    TWaitResult WaitEvent(TInputEvent& event, std::optional<TDeadline> deadline,
                          std::span<TWatchedDescriptor> watched) override {
        for (TWatchedDescriptor& other : watched) {
            other.Ready = 0;
        }
        const auto anyReady = [&watched] {
            return std::any_of(watched.begin(), watched.end(),
                               [](const TWatchedDescriptor& other) { return other.Ready != 0; });
        };
        for (;;) {
            FInput.RepeatDue(std::chrono::steady_clock::now());
            if (FEvents.Pop(event)) {
                return TWaitResult::Event;
            }
            if (anyReady()) {
                return TWaitResult::Descriptor;
            }
            // Not every message of the compositor is input: the wait goes on until one is,
            // another descriptor is ready, a key held down repeats, or the deadline passes.
            PreparePointersAtRest();
            std::optional<TDeadline> until = FInput.NextRepeat();
            if (deadline && (!until || *deadline < *until)) {
                until = deadline;
            }
            if (!FConnection.Dispatch(until, watched) && deadline &&
                std::chrono::steady_clock::now() >= *deadline) {
                FInput.RepeatDue(std::chrono::steady_clock::now());
                if (FEvents.Pop(event)) {
                    return TWaitResult::Event;
                }
                return anyReady() ? TWaitResult::Descriptor : TWaitResult::Deadline;
            }
        }
    }

    bool PollEvent(TInputEvent& event) override {
        FInput.RepeatDue(std::chrono::steady_clock::now());
        if (FEvents.Pop(event)) {
            return true;
        }
        FConnection.Dispatch(std::chrono::steady_clock::now());
        return FEvents.Pop(event);
    }

    // Wayland has no settings of its own for what the toolkit asks: the desktop's settings
    // service gives what it names (the double-click time), and the defaults hold for the rest.
    // The pointer's theme and size come from the environment, as libwayland-cursor reads them.
    // The density is that of the outputs' largest scale, which a window is drawn at until its
    // surface says which outputs it is on.
    TDesktopSettings Settings() const override {
        TDesktopSettings settings;
        settings.Density = DefaultScreenDensity * FConnection.Outputs().LargestScale();
        return WithServiceSettings(settings, FServiceSettings);
    }
    bool TakesServiceSettings() const override { return true; }
    void SetServiceSettings(const TServiceSettings& settings) override {
        if (std::exchange(FServiceSettings, settings) != settings) {
            TInputEvent changed;
            changed.Kind = TInputEvent::SettingsChanged;
            FEvents.Push(changed);
        }
    }
    // The compositor does not tell a client the room it has.
    std::optional<TScreenRoom> ScreenRoom() override { return std::nullopt; }

private:
    // The pointer's shapes are loaded the first time the program rests after the compositor
    // has shown a window's frame, so that they cost the first frame nothing and the first
    // hover little. (Resting after the first commit is too soon: a compositor may show the
    // window only once the answer to its second configure has come.)
    void PreparePointersAtRest() {
        if (FPointersPrepared) {
            return;
        }
        const auto shown =
            std::find_if(FWindows.begin(), FWindows.end(),
                         [](const TWaylandWindow* window) { return window->ShownOnce(); });
        if (shown != FWindows.end()) {
            FConnection.Flush();
            FCursors.Prepare((*shown)->OutputScale());
            FPointersPrepared = true;
        }
    }

    TWaylandConnection FConnection;
    TWaylandEventQueue FEvents;
    TWaylandCursors FCursors;
    TWaylandInput FInput;
    std::string FActivationToken;
    std::vector<TWaylandWindow*> FWindows;
    TServiceSettings FServiceSettings;
    bool FPointersPrepared = false;
};

} // namespace

const char* WaylandDisplayUnavailable() {
    return WaylandUnavailable();
}

std::unique_ptr<TDisplay> OpenWaylandDisplay(std::string activationToken) {
    return std::make_unique<TWaylandDisplay>(std::move(activationToken));
}

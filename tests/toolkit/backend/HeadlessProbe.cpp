// The display in memory as the contract suite sees it: its windows' screens are what it
// shows, and input is what is queued on it, addressed to a window as a platform addresses it.

#include "tests/toolkit/backend/DisplayProbe.h"
#include "toolkit/backend/headless/HeadlessDisplay.h"

#include <stdexcept>

namespace {

class THeadlessProbe final : public TDisplayProbe {
public:
    explicit THeadlessProbe(const TDisplayCapabilities& capabilities) {
        FDisplay.SetCapabilities(capabilities);
    }

    TDisplay& Display() override { return FDisplay; }
    bool HasRealTime() const override { return false; }

    std::unique_ptr<TNativeWindow> CreateWindow(const TWindowParams& params) override {
        return FDisplay.CreateNativeWindow(params);
    }
    void AwaitShown(TNativeWindow& window) override {
        if (!Headless(window).Shown()) {
            throw std::runtime_error("the window \"" + Headless(window).Params().Caption +
                                     "\" was not shown");
        }
    }

    TPixelBuffer ScreenOf(TNativeWindow& window) override { return Headless(window).Screen(); }
    TSize ClientSizeOf(TNativeWindow& window) override {
        const TPixelBuffer& screen = Headless(window).Screen();
        return {screen.Width(), screen.Height()};
    }
    TPoint FramePositionOf(TNativeWindow& window) override {
        return Headless(window).FramePosition();
    }
    std::string PointerLookOver(TNativeWindow& window) override {
        return Headless(window).Pointer() == TPointerShape::Hand ? "hand" : "arrow";
    }

    void Click(TNativeWindow& window, TPoint at) override {
        TInputEvent event;
        event.Window = &window;
        event.X = at.X;
        event.Y = at.Y;
        event.Kind = TInputEvent::MouseDown;
        FDisplay.Post(event);
        event.Kind = TInputEvent::MouseUp;
        FDisplay.Post(event);
    }
    void RequestClose(TNativeWindow& window) override {
        TInputEvent event;
        event.Window = &window;
        event.Kind = TInputEvent::CloseRequest;
        FDisplay.Post(event);
    }
    // Windows in memory never overlap: each keeps its own screen, which nothing else can
    // paint over, so there is nothing to cover and no exposure to come.
    void Cover(TNativeWindow&, const TRect&) override {}
    void Uncover(TNativeWindow&) override {}
    void BreakConnection(TNativeWindow&) override { FDisplay.Disconnect(); }

private:
    static THeadlessWindow& Headless(TNativeWindow& window) {
        return dynamic_cast<THeadlessWindow&>(window);
    }

    THeadlessDisplay FDisplay;
};

} // namespace

std::unique_ptr<TDisplayProbe> OpenHeadlessProbe(const TDisplayCapabilities& capabilities) {
    return std::make_unique<THeadlessProbe>(capabilities);
}

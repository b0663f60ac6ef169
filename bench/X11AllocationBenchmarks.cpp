// The main window on the real X display: the heap allocations of a repaint of an unchanged scene
// and of a press on an open cell, the press travelling through the server and the event reader
// like a pupil's. Run under a display, for example scripts/with-xvfb.sh -- drill_benchmarks
// --benchmark_filter=X11; without one the benchmarks say so and measure nothing.

#include "bench/AllocationMeter.h"
#include "exercise/ExerciseTask.h"
#include "tests/support/ShownForm1.h"
#include "toolkit/backend/x11/X11Display.h"

#include <array>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

// XCB's replies are malloc'ed.
struct TFree {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using TReply = std::unique_ptr<T, TFree>;

// The X display, counting the presses it hands out, so that a benchmark knows when the press it
// sent has come through the server.
class TPressCountingDisplay final : public TDisplay {
public:
    TPressCountingDisplay() : FDisplay(OpenX11Display()) {}
    std::unique_ptr<TNativeWindow> CreateNativeWindow(const TWindowParams& params) override {
        std::unique_ptr<TNativeWindow> window = FDisplay->CreateNativeWindow(params);
        FLastWindow = window.get();
        return window;
    }
    const char* Name() const override { return FDisplay->Name(); }
    TDisplayCapabilities Capabilities() const override { return FDisplay->Capabilities(); }
    TWaitResult WaitEvent(TInputEvent& event, std::optional<TDeadline> deadline,
                          std::span<TWatchedDescriptor> watched) override {
        const TWaitResult result = FDisplay->WaitEvent(event, deadline, watched);
        Count(result == TWaitResult::Event, event);
        return result;
    }
    bool PollEvent(TInputEvent& event) override { return Count(FDisplay->PollEvent(event), event); }
    TDesktopSettings Settings() const override { return FDisplay->Settings(); }
    std::optional<TScreenRoom> ScreenRoom() override { return FDisplay->ScreenRoom(); }
    long long Presses() const { return FPresses; }
    TNativeWindow* LastWindow() const { return FLastWindow; }

private:
    bool Count(bool taken, const TInputEvent& event) {
        FPresses += taken && event.Kind == TInputEvent::MouseDown ? 1 : 0;
        return taken;
    }
    std::unique_ptr<TDisplay> FDisplay;
    TNativeWindow* FLastWindow = nullptr;
    long long FPresses = 0;
};

// A second client of the display that presses the mouse in the drill's window with sent events.
class TPresser {
public:
    TPresser() : FConnection(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(FConnection) != 0) {
            xcb_disconnect(FConnection);
            throw std::runtime_error("cannot connect a second client to the X display");
        }
        FWindow = FindOwnWindow();
    }
    ~TPresser() { xcb_disconnect(FConnection); }
    TPresser(const TPresser&) = delete;
    TPresser& operator=(const TPresser&) = delete;

    // A press and a release at a client point, a second after the last, so never a double
    // press; returns once the server has delivered both.
    void Click(TPoint point) {
        FTime += 1000;
        Send(XCB_BUTTON_PRESS, point, 0);
        Send(XCB_BUTTON_RELEASE, point, XCB_BUTTON_MASK_1);
        TReply<xcb_get_input_focus_reply_t> reply(
            xcb_get_input_focus_reply(FConnection, xcb_get_input_focus(FConnection), nullptr));
    }

private:
    // The top-level window that carries this process's id.
    xcb_window_t FindOwnWindow() {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(FConnection)).data;
        const std::string name = "_NET_WM_PID";
        TReply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
            FConnection, xcb_intern_atom(FConnection, 1, std::uint16_t(name.size()), name.c_str()),
            nullptr));
        TReply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(FConnection, xcb_query_tree(FConnection, screen->root), nullptr));
        if (atom && tree) {
            const xcb_window_t* children = xcb_query_tree_children(tree.get());
            for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
                TReply<xcb_get_property_reply_t> pid(
                    xcb_get_property_reply(FConnection,
                                           xcb_get_property(FConnection, 0, children[i], atom->atom,
                                                            XCB_ATOM_CARDINAL, 0, 1),
                                           nullptr));
                if (pid && xcb_get_property_value_length(pid.get()) == 4 &&
                    *static_cast<const std::uint32_t*>(xcb_get_property_value(pid.get())) ==
                        std::uint32_t(getpid())) {
                    return children[i];
                }
            }
        }
        throw std::runtime_error("the drill's window is not a child of the root window; run "
                                 "the benchmark on a display without a window manager");
    }

    void Send(std::uint8_t type, TPoint point, std::uint16_t state) {
        xcb_button_press_event_t event{};
        event.response_type = type;
        event.detail = 1;
        event.time = FTime;
        event.event = FWindow;
        event.event_x = std::int16_t(point.X);
        event.event_y = std::int16_t(point.Y);
        event.state = state;
        event.same_screen = 1;
        std::array<char, 32> raw{};
        std::memcpy(raw.data(), &event, sizeof event);
        const std::uint32_t mask =
            type == XCB_BUTTON_PRESS ? XCB_EVENT_MASK_BUTTON_PRESS : XCB_EVENT_MASK_BUTTON_RELEASE;
        xcb_send_event(FConnection, 0, FWindow, mask, raw.data());
    }

    xcb_connection_t* FConnection;
    xcb_window_t FWindow = XCB_WINDOW_NONE;
    xcb_timestamp_t FTime = 0;
};

// The main window as the program makes it, shown on the X display, with its first frame and
// exposures handled.
using TX11Form1 = TShownForm1<TPressCountingDisplay>;

// Handles input until the press sent as the pressesSent-th has been taken, then paints.
void HandlePress(TX11Form1& form, long long pressesSent) {
    while (form.Display->Presses() < pressesSent) {
        form.App.ProcessMessages();
    }
    form.App.ProcessMessages();
}

bool DisplayMissing(benchmark::State& state) {
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("no X display: run under scripts/with-xvfb.sh");
        return true;
    }
    return false;
}

TPoint CellCentre(int k) {
    const auto* shape = dynamic_cast<TControl*>(Form1->FindComponent("Shape" + std::to_string(k)));
    const TRect box = shape->BoundsRect();
    return {box.Left + box.Width() / 2, box.Top + box.Height() / 2};
}

// The whole client area invalidated with nothing changed, repainted and put to the server.
void BM_X11RepaintUnchangedScene(benchmark::State& state) {
    if (DisplayMissing(state)) {
        return;
    }
    TX11Form1 form;
    TAllocationMeter meter;
    for (auto _ : state) {
        meter.Start();
        Form1->Invalidate();
        form.App.ProcessMessages();
        meter.Stop();
    }
    meter.Report(state);
}
BENCHMARK(BM_X11RepaintUnchangedScene)->Unit(benchmark::kMicrosecond);

// A press on an open cell sent through the server, read, handled and repainted. Once all
// fifteen are marked they are opened again outside the counted part.
void BM_X11CellPress(benchmark::State& state) {
    if (DisplayMissing(state)) {
        return;
    }
    TX11Form1 form;
    TPresser presser;
    std::array<TPoint, CellCount> centres;
    for (int k = 1; k <= CellCount; ++k) {
        centres[static_cast<std::size_t>(k - 1)] = CellCentre(k);
    }
    TAllocationMeter meter;
    std::size_t next = 0;
    long long pressesSent = 0;
    for (auto _ : state) {
        meter.Start();
        presser.Click(centres[next]);
        HandlePress(form, ++pressesSent);
        meter.Stop();
        if (++next == centres.size()) {
            state.PauseTiming();
            Form1->B1->Click();
            form.App.ProcessMessages();
            next = 0;
            state.ResumeTiming();
        }
    }
    meter.Report(state);
}
BENCHMARK(BM_X11CellPress)->Unit(benchmark::kMicrosecond);

} // namespace

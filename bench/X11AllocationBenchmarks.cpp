// The main window on the real X display: the heap allocations of a repaint of an unchanged scene
// and of a press on an open cell, the press travelling through the server and the event reader
// like a pupil's. Run under a display, for example scripts/with-xvfb.sh -- drill_benchmarks
// --benchmark_filter=X11; without one the benchmarks say so and measure nothing.

#include "bench/AllocationMeter.h"
#include "bench/RealWindowBench.h"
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

std::unique_ptr<TDisplay> OpenX11() {
    return OpenX11Display();
}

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
using TX11Form1 = TShownForm1<TPressCountingDisplay<&OpenX11>>;

bool DisplayMissing(benchmark::State& state) {
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("no X display: run under scripts/with-xvfb.sh");
        return true;
    }
    return false;
}

// The whole client area invalidated with nothing changed, repainted and put to the server.
void BM_X11RepaintUnchangedScene(benchmark::State& state) {
    if (DisplayMissing(state)) {
        return;
    }
    MeasureUnchangedRepaint<TX11Form1>(state);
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
    MeasureCellPresses(
        state, form, [&](int k) { presser.Click(centres[std::size_t(k - 1)]); }, TSendCounted::Yes);
}
BENCHMARK(BM_X11CellPress)->Unit(benchmark::kMicrosecond);

} // namespace

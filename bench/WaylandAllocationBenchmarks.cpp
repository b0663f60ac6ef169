// The main window on a real Wayland compositor: the heap allocations of a repaint of an unchanged
// scene and of a press on an open cell, the press sent through sway's seat (`swaymsg seat -
// cursor`, with the virtual pointer of the helper WAYLAND_TEST_POINTER names) and read like a
// pupil's. Only the drill's own part is counted: the press is sent, and has reached the
// compositor, before the count starts. Run under scripts/with-wayland.sh, for example
// scripts/with-wayland.sh -- env WAYLAND_TEST_POINTER=... drill_benchmarks
// --benchmark_filter=Wayland; without sway the benchmarks say so and measure nothing.

#include "bench/AllocationMeter.h"
#include "bench/RealWindowBench.h"
#include "exercise/ExerciseTask.h"
#include "tests/toolkit/backend/wayland/VirtualPointerProcess.h"
#include "toolkit/backend/wayland/WaylandDisplay.h"

#include <array>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

std::unique_ptr<TDisplay> OpenWayland() {
    return OpenWaylandDisplay();
}

using TWaylandForm1 = TShownForm1<TPressCountingDisplay<&OpenWayland>>;

bool CompositorMissing(benchmark::State& state) {
    if (std::getenv("WAYLAND_DISPLAY") == nullptr || std::getenv("SWAYSOCK") == nullptr) {
        state.SkipWithError("no sway: run under scripts/with-wayland.sh");
        return true;
    }
    return false;
}

// Runs a shell command, which must succeed; gives its first line of output.
std::string Run(const std::string& command) {
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        throw std::runtime_error("cannot run " + command);
    }
    std::array<char, 256> line{};
    const bool read = std::fgets(line.data(), int(line.size()), pipe) != nullptr;
    if (pclose(pipe) != 0) {
        throw std::runtime_error("failed: " + command);
    }
    return read ? std::string(line.data()) : std::string();
}

// Where sway shows this process's window, in layout coordinates.
TPoint WindowOrigin() {
    const std::string place = Run(
        "swaymsg -t get_tree | jq -r '.. | objects | select(.pid? == " + std::to_string(getpid()) +
        ") | \"\\(.rect.x + .window_rect.x) \\(.rect.y + .window_rect.y)\"'");
    TPoint origin;
    if (std::sscanf(place.c_str(), "%d %d", &origin.X, &origin.Y) != 2) {
        throw std::runtime_error("sway does not show the drill's window");
    }
    return origin;
}

// The whole client area invalidated with nothing changed, repainted and committed.
void BM_WaylandRepaintUnchangedScene(benchmark::State& state) {
    if (CompositorMissing(state)) {
        return;
    }
    MeasureUnchangedRepaint<TWaylandForm1>(state);
}
BENCHMARK(BM_WaylandRepaintUnchangedScene)->Unit(benchmark::kMicrosecond);

// A press on an open cell sent through the compositor, read, handled and repainted (the count
// starts once swaymsg has returned). Once all fifteen are marked they are opened again outside
// the counted part.
void BM_WaylandCellPress(benchmark::State& state) {
    if (CompositorMissing(state)) {
        return;
    }
    const TVirtualPointerProcess pointer;
    TWaylandForm1 form;
    // The window is shown once sway has placed it and the seat's pointer is known.
    for (int i = 0; i < 20; ++i) {
        form.App.ProcessMessages();
        usleep(10000);
    }
    const TPoint origin = WindowOrigin();
    std::array<std::string, CellCount> presses;
    for (int k = 1; k <= CellCount; ++k) {
        const TPoint centre = CellCentre(k);
        presses[std::size_t(k - 1)] = "swaymsg -q seat - cursor set " +
                                      std::to_string(origin.X + centre.X) + " " +
                                      std::to_string(origin.Y + centre.Y) +
                                      " && swaymsg -q seat - cursor press button1 && swaymsg -q "
                                      "seat - cursor release button1";
    }
    MeasureCellPresses(
        state, form, [&](int k) { Run(presses[std::size_t(k - 1)]); }, TSendCounted::No);
}
BENCHMARK(BM_WaylandCellPress)->Unit(benchmark::kMicrosecond);

} // namespace

// The main window's costs on a display in memory: making it, painting it, and the two things a
// pupil does to it. Each benchmark also reports the heap allocations of one iteration; an
// unchanged scene must repaint without any.

#include "bench/AllocationMeter.h"
#include "bench/HeadlessForm1.h"
#include "exercise/ExerciseTask.h"

#include <array>
#include <benchmark/benchmark.h>
#include <string>

// scripts/run-benchmarks.sh counts this function's instructions under callgrind by its name, so
// it must stay a call of its own rather than be inlined into the benchmark.
[[gnu::noinline]] std::unique_ptr<THeadlessForm1> CreateShownForm1() {
    return std::make_unique<THeadlessForm1>();
}

namespace {

void ReportPresentedPixels(benchmark::State& state, const TQuietWindow& window, long long before) {
    state.counters["presented_px"] = benchmark::Counter(
        static_cast<double>(window.PresentedPixels() - before), benchmark::Counter::kAvgIterations);
}

TPoint CellCentre(int k) {
    const auto* shape = dynamic_cast<TControl*>(Form1->FindComponent("Shape" + std::to_string(k)));
    TRect box = shape->BoundsRect();
    return {box.Left + box.Width() / 2, box.Top + box.Height() / 2};
}

void BM_CreateForm1(benchmark::State& state) {
    TAllocationMeter meter;
    for (auto _ : state) {
        meter.Start();
        std::unique_ptr<THeadlessForm1> form = CreateShownForm1();
        meter.Stop();
        state.PauseTiming();
        form.reset();
        state.ResumeTiming();
    }
    meter.Report(state);
}
BENCHMARK(BM_CreateForm1)->Unit(benchmark::kMillisecond);

void BM_PaintFromScratch(benchmark::State& state) {
    THeadlessForm1 form;
    TAllocationMeter meter;
    for (auto _ : state) {
        meter.Start();
        TPixelBuffer image = Form1->PaintFromScratch();
        meter.Stop();
        benchmark::DoNotOptimize(image.Data().data());
    }
    meter.Report(state);
}
BENCHMARK(BM_PaintFromScratch)->Unit(benchmark::kMicrosecond);

// One change to the form per iteration, then the event loop's round with the repaint it causes.
template <class TChange>
void MeasureChangeAndPaint(benchmark::State& state, TChange change) {
    THeadlessForm1 form;
    long long before = form.Window->PresentedPixels();
    TAllocationMeter meter;
    for (auto _ : state) {
        meter.Start();
        change();
        form.App.ProcessMessages();
        meter.Stop();
    }
    meter.Report(state);
    ReportPresentedPixels(state, *form.Window, before);
}

// The whole client area invalidated with nothing changed, repainted and shown.
void BM_RepaintUnchangedScene(benchmark::State& state) {
    MeasureChangeAndPaint(state, [] { Form1->Invalidate(); });
}
BENCHMARK(BM_RepaintUnchangedScene)->Unit(benchmark::kMicrosecond);

// "повторить": a new task, fifteen new captions, and their repaint.
void BM_B1ClickAndPaint(benchmark::State& state) {
    MeasureChangeAndPaint(state, [] { Form1->B1->Click(); });
}
BENCHMARK(BM_B1ClickAndPaint)->Unit(benchmark::kMicrosecond);

// A press on an open cell, through the event loop, with the repaint it causes. Once all fifteen
// are marked they are opened again outside the timed part.
void BM_CellPress(benchmark::State& state) {
    THeadlessForm1 form;
    std::array<TPoint, CellCount> centres;
    for (int k = 1; k <= CellCount; ++k) {
        centres[static_cast<std::size_t>(k - 1)] = CellCentre(k);
    }
    long long before = form.Window->PresentedPixels();
    long long reopening = 0;
    TAllocationMeter meter;
    std::size_t next = 0;
    for (auto _ : state) {
        meter.Start();
        form.Display->Click(centres[next].X, centres[next].Y);
        form.App.ProcessMessages();
        meter.Stop();
        if (++next == centres.size()) {
            state.PauseTiming();
            long long presented = form.Window->PresentedPixels();
            Form1->B1->Click();
            form.App.ProcessMessages();
            reopening += form.Window->PresentedPixels() - presented;
            next = 0;
            state.ResumeTiming();
        }
    }
    meter.Report(state);
    ReportPresentedPixels(state, *form.Window, before + reopening);
}
BENCHMARK(BM_CellPress)->Unit(benchmark::kMicrosecond);

} // namespace

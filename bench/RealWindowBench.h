#pragma once

// What the benchmarks of the main window on a real display share: the display counting the
// presses it hands out, so that a benchmark knows when the press it sent has come through the
// platform (Open opens the display it wraps), the wait for such a press, the cells' centres, and
// the measures of a repaint of the unchanged scene and of presses on the cells.

#include "bench/AllocationMeter.h"
#include "exercise/ExerciseTask.h"
#include "tests/support/ShownForm1.h"
#include "toolkit/backend/Display.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <optional>
#include <span>
#include <string>

template <std::unique_ptr<TDisplay> (*Open)()>
class TPressCountingDisplay final : public TDisplay {
public:
    TPressCountingDisplay() : FDisplay(Open()) {}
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

// Handles input until the press sent as the pressesSent-th has been taken, then paints.
template <class TShown>
void HandlePress(TShown& form, long long pressesSent) {
    while (form.Display->Presses() < pressesSent) {
        form.App.ProcessMessages();
    }
    form.App.ProcessMessages();
}

inline TPoint CellCentre(int k) {
    const auto* shape = dynamic_cast<TControl*>(Form1->FindComponent("Shape" + std::to_string(k)));
    const TRect box = shape->BoundsRect();
    return {box.Left + box.Width() / 2, box.Top + box.Height() / 2};
}

// The main window shown (a TShownForm1), its whole client area invalidated with nothing changed,
// repainted and presented, the allocations of each time counted.
template <class TShown>
void MeasureUnchangedRepaint(benchmark::State& state) {
    TShown form;
    TAllocationMeter meter;
    for (auto _ : state) {
        meter.Start();
        Form1->Invalidate();
        form.App.ProcessMessages();
        meter.Stop();
    }
    meter.Report(state);
}

// Whether sending a press is part of what is counted: a press sent as an X client sends it, by
// the drill's own connection's library, is; one sent by another program, which the drill only
// reads, is not.
enum class TSendCounted { Yes, No };

// Presses the fifteen cells in turn, send(k) sending a press at the centre of cell k, each
// handled and repainted with its allocations counted; once all are marked they are opened again
// outside the counted part.
template <class TShown, class TSend>
void MeasureCellPresses(benchmark::State& state, TShown& form, TSend send, TSendCounted counted) {
    TAllocationMeter meter;
    int next = 1;
    long long pressesSent = 0;
    for (auto _ : state) {
        if (counted == TSendCounted::Yes) {
            meter.Start();
            send(next);
        } else {
            state.PauseTiming();
            send(next);
            state.ResumeTiming();
            meter.Start();
        }
        HandlePress(form, ++pressesSent);
        meter.Stop();
        if (++next > CellCount) {
            state.PauseTiming();
            Form1->B1->Click();
            form.App.ProcessMessages();
            next = 1;
            state.ResumeTiming();
        }
    }
    meter.Report(state);
}

// The order of the end: the main window and its controls are destroyed before the exercise state
// is released, on the program's own path (the application object's Run, the window closed, main
// returning). That order is settled after main returns, so this test is a program of its own and
// ends with 0 only when the order held.
//
// How it sees the order. A witness component owned by the window is destroyed with it and looks
// at the pool then: it must still hold the task that the cells showed. A check registered with
// std::atexit before the window exists runs after every shut-down step registered later (Run
// registers the destruction of the forms) and before any object made before main is destroyed,
// the exercise state among them; it demands that the witness and the native window are gone by
// then. Were the window left for later, the check ends the program with 1 before the pool goes,
// so the witness never reads a pool that is gone.

#include "exercise/ExerciseTask.h"
#include "toolkit/backend/headless/HeadlessDisplay.h"
#include "toolkit/forms/Application.h"
#include "toolkit/pictures/GIFImage.h"
#include "ui/Unit1.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Written while the program ends, so nothing here needs destroying.
struct TShutdownLog {
    bool WitnessDestroyed = false;
    bool PoolHeldTheTask = false;
    THeadlessDisplay* Display = nullptr;
};
constinit TShutdownLog Log;

// Owned by the window, so destroyed with it; being created last, it goes first, while the
// window's controls still exist.
class TPoolWitness : public TComponent {
public:
    explicit TPoolWitness(TForm1& form) : TComponent(&form) {
        for (int k = 1; k <= CellCount; ++k) {
            Shown[static_cast<std::size_t>(k - 1)] =
                dynamic_cast<TLabel&>(*form.FindComponent("Label" + std::to_string(k))).Caption();
        }
    }
    ~TPoolWitness() override {
        Log.WitnessDestroyed = true;
        Log.PoolHeldTheTask = true;
        for (int k = 1; k <= CellCount; ++k) {
            const std::string& shown = Shown[static_cast<std::size_t>(k - 1)];
            if (shown.empty() || TaskNumber(k) != shown) {
                Log.PoolHeldTheTask = false;
            }
        }
    }
    TPoolWitness(const TPoolWitness&) = delete;
    TPoolWitness& operator=(const TPoolWitness&) = delete;

private:
    std::array<std::string, CellCount> Shown;
};

[[noreturn]] void Fail(const char* finding) {
    std::fprintf(stderr, "shut-down order: %s\n", finding);
    std::_Exit(1);
}

void CheckTheWindowWentFirst() {
    if (!Log.WitnessDestroyed) {
        Fail("the main window still existed when the program's own state began to be released");
    }
    if (!Log.Display->Windows().empty()) {
        Fail("the main window's native window still existed when the program's own state began "
             "to be released");
    }
    if (!Log.PoolHeldTheTask) {
        Fail("when the main window was destroyed, the number pool no longer held the task on "
             "show");
    }
    std::puts("shut-down order: the window went first, while the pool still held the task");
}

} // namespace

int main() {
    std::atexit(CheckTheWindowWentFirst);
    RegisterGIFImage();
    auto display = std::make_unique<THeadlessDisplay>();
    Log.Display = display.get();
    Application.SetDisplay(std::move(display));
    Application.Initialize();
    Application.CreateForm(Form1);
    new TPoolWitness(*Form1);
    // The window's close box, taken once the window shows.
    Log.Display->Close();
    Application.Run();
    if (!Application.Terminated()) {
        Fail("closing the main window did not end the message loop");
    }
    return 0;
}

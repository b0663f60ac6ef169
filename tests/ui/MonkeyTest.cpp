// A seeded random walk of input over the real main window on a headless display: presses with
// every button and modifier anywhere in the window (cell corners and the gaps between cells
// included), quick double presses, drags and releases away from where the press began, moves,
// keys and focus changes. After every event the cells must each be either open or marked and
// never anything in between, the numbers must stay a valid task, and no error box may open; every
// so often, and at the end, the incrementally presented screen must equal a repaint from scratch.
//
// The one input left out is a completed click on "выход" (and the close box): it ends the program,
// which the walk would then have to start again without learning anything new.
//
// The test run walks 2000 events on each of three seeds. A longer walk, as the soak runs it
// (./project soak), is asked for on the command line or in the environment:
//   ui_monkey_tests [--seed=N] [--events=N] [--check-every=N]
//   DRILL_MONKEY_SEED=N DRILL_MONKEY_EVENTS=N DRILL_MONKEY_CHECK_EVERY=N ui_monkey_tests
// A seed given walks that seed alone; the command line wins over the environment. Each walk
// prints its speed and the process's peak memory before the first event, after the first tenth
// and at the end; a failure names the seed and the event, which is all it takes to walk there
// again.

#include "exercise/ExerciseTask.h"
#include "tests/support/PixelAssertions.h"
#include "tests/support/ShownForm1.h"
#include "toolkit/backend/headless/HeadlessDisplay.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Kept short so that a failure shows how the walk got there without drowning the message.
constexpr std::size_t LogLength = 12;

// How long the walks are and where they start.
struct TWalkPlan {
    std::vector<std::uint32_t> Seeds = {1U, 20261222U, 4004U};
    long long Events = 2000;
    long long ScreenCheckEvery = 50;
};

TWalkPlan& Plan() {
    static TWalkPlan plan;
    return plan;
}

// A whole number from min to max written in decimal, or an error that names where it came from.
long long ReadNumber(const std::string& name, const std::string& text, long long min,
                     long long max) {
    const bool digits =
        !text.empty() && text.size() <= 15 &&
        std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    const long long value = digits ? std::stoll(text) : -1;
    if (!digits || value < min || value > max) {
        throw std::invalid_argument(name + " is '" + text + "', not a whole number from " +
                                    std::to_string(min) + " to " + std::to_string(max));
    }
    return value;
}

// Sets the plan from the environment, then from the arguments of the form --name=value, which
// it takes out of argv; the others are left for GoogleTest.
void ReadPlan(int& argc, char** argv) {
    struct TSetting {
        std::string Option;
        const char* Variable;
        long long Min;
        long long Max;
        std::optional<std::string> Text;
        std::string From;
    };
    constexpr long long Lots = 1LL << 40;
    TSetting seed{"--seed=", "DRILL_MONKEY_SEED", 0, 0xFFFFFFFFLL, {}, {}};
    TSetting events{"--events=", "DRILL_MONKEY_EVENTS", 1, Lots, {}, {}};
    TSetting checkEvery{"--check-every=", "DRILL_MONKEY_CHECK_EVERY", 1, Lots, {}, {}};
    TSetting* settings[] = {&seed, &events, &checkEvery};
    for (TSetting* setting : settings) {
        if (const char* value = std::getenv(setting->Variable); value != nullptr) {
            setting->Text = value;
            setting->From = setting->Variable;
        }
    }
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        auto setting = std::find_if(std::begin(settings), std::end(settings),
                                    [&](const TSetting* s) { return arg.starts_with(s->Option); });
        if (setting == std::end(settings)) {
            argv[kept++] = argv[i];
        } else {
            (*setting)->Text = arg.substr((*setting)->Option.size());
            (*setting)->From = (*setting)->Option.substr(0, (*setting)->Option.size() - 1);
        }
    }
    argc = kept;
    argv[argc] = nullptr;
    auto read = [](const TSetting& s) { return ReadNumber(s.From, *s.Text, s.Min, s.Max); };
    if (seed.Text) {
        Plan().Seeds = {static_cast<std::uint32_t>(read(seed))};
    }
    if (events.Text) {
        Plan().Events = read(events);
    }
    if (checkEvery.Text) {
        Plan().ScreenCheckEvery = read(checkEvery);
    }
}

// The process's peak resident memory so far, in kB, as the kernel counts it.
long long PeakMemoryKb() {
    std::ifstream status("/proc/self/status");
    std::string field;
    long long kb = -1;
    while (status >> field) {
        if (field == "VmHWM:") {
            status >> kb;
            break;
        }
    }
    return kb;
}

TRect WindowBox(const TControl& control) {
    TPoint origin = control.WindowOrigin();
    return Bounds(origin.X, origin.Y, control.Width(), control.Height());
}

// The tasks of a walk come from a generator seeded by the walk's seed instead of the clock, so that
// a seed and an event count walk the same way again. Set before the window is made, whose
// FormCreate sets the first task, and put back after.
class TSeededTasks {
protected:
    explicit TSeededTasks(std::uint32_t seed) {
        ExerciseTask = TExerciseTask(std::make_unique<TClockSeededRandom>(
            [clock = std::minstd_rand(seed)]() mutable { return std::uint32_t(clock()); }));
    }
    ~TSeededTasks() { ExerciseTask = TExerciseTask(std::make_unique<TClockSeededRandom>()); }
    TSeededTasks(const TSeededTasks&) = delete;
    TSeededTasks& operator=(const TSeededTasks&) = delete;
};

class MonkeyTest : public ::testing::TestWithParam<std::uint32_t>,
                   private TSeededTasks,
                   protected TShownForm1<THeadlessDisplay> {
protected:
    MonkeyTest() : TSeededTasks(GetParam()) {}

    void SetUp() override {
        Random.seed(GetParam());
        for (int k = 1; k <= CellCount; ++k) {
            Cells[k - 1] = {CellLabel(k), CellShape(k)};
        }
    }

    TLabel* CellLabel(int k) const {
        return dynamic_cast<TLabel*>(Form1->FindComponent("Label" + std::to_string(k)));
    }
    TShape* CellShape(int k) const {
        return dynamic_cast<TShape*>(Form1->FindComponent("Shape" + std::to_string(k)));
    }

    int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(Random); }
    bool Chance(int percent) { return Uniform(1, 100) <= percent; }

    // A point where presses find edge cases: anywhere, a cell's centre, one of its four corner
    // pixels (inside the box but outside the rounded outline), a pixel just outside a cell (the
    // gaps), or one of the two buttons.
    TPoint PickPoint() {
        TRect cell = WindowBox(*Cells[static_cast<std::size_t>(Uniform(0, CellCount - 1))].Shape);
        switch (Uniform(0, 11)) {
        case 0:
        case 1:
        case 2:
            return {cell.Left + cell.Width() / 2, cell.Top + cell.Height() / 2};
        case 3:
        case 4:
            return {Chance(50) ? cell.Left : cell.Right - 1,
                    Chance(50) ? cell.Top : cell.Bottom - 1};
        case 5:
        case 6:
            return {Chance(50) ? cell.Left - 1 : cell.Right, Uniform(cell.Top - 1, cell.Bottom)};
        case 7: {
            const TControl& target =
                Chance(40) ? static_cast<const TControl&>(*Form1->B1) : *Form1->SpeedButton2;
            TRect button = WindowBox(target);
            return {Uniform(button.Left, button.Right - 1), Uniform(button.Top, button.Bottom - 1)};
        }
        default:
            return {Uniform(0, Form1->ClientWidth() - 1), Uniform(0, Form1->ClientHeight() - 1)};
        }
    }

    // A release never lands on "выход": a press that began there would complete its click.
    TPoint AwayFromExit(TPoint p) {
        TRect exit = WindowBox(*Form1->SpeedButton2);
        return exit.Contains(p) ? TPoint{exit.Left - 1 - Uniform(0, 200), p.Y} : p;
    }

    TShiftState PickModifiers() {
        TShiftState shift;
        for (TShiftStateFlag flag : {ssShift, ssCtrl, ssAlt}) {
            if (Chance(15)) {
                shift |= flag;
            }
        }
        return shift;
    }

    // What a real display reports with a mouse event: the modifiers and the buttons held.
    TShiftState WithHeldButtons(TShiftState shift) const {
        for (TMouseButton button : Held) {
            shift |= button == mbLeft ? ssLeft : button == mbRight ? ssRight : ssMiddle;
        }
        return shift;
    }

    // Times are ours: the next event is stamped with the time set.
    void StampNext(std::uint32_t gap) {
        Now += gap;
        Display->SetTime(Now);
    }

    void Down(TPoint p, TMouseButton button, TShiftState shift, std::uint32_t gap) {
        if (Held.contains(button)) {
            // A display never reports two presses of one button without the release between.
            Up(p, button, shift, gap);
            gap = 20;
        }
        StampNext(gap);
        Display->MouseDown(p.X, p.Y, button, WithHeldButtons(shift));
        Held.insert(button);
        Pointer = p;
        PointerInside = true;
    }
    void Up(TPoint p, TMouseButton button, TShiftState shift, std::uint32_t gap) {
        p = AwayFromExit(p);
        shift = WithHeldButtons(shift);
        if (!PointerInside) {
            // A real display reports the pointer coming back before the release over the window.
            Move(p, shift, gap);
            gap = 10;
        }
        Held.erase(button);
        StampNext(gap);
        Display->MouseUp(p.X, p.Y, button, shift);
        Pointer = p;
    }
    void Move(TPoint p, TShiftState shift, std::uint32_t gap) {
        StampNext(gap);
        Display->MouseMove(p.X, p.Y, shift);
        Pointer = p;
        PointerInside = true;
    }

    // Queues one random piece of input and says what it was.
    std::string QueueRandomInput() {
        std::ostringstream what;
        TPoint p = PickPoint();
        auto button = static_cast<TMouseButton>(Uniform(0, 2));
        TShiftState shift = PickModifiers();
        auto gap = static_cast<std::uint32_t>(Uniform(30, 1500));
        switch (Uniform(0, 9)) {
        case 0:
        case 1:
            // A click: down and, away from the exit button, up at the same point.
            what << "click " << button << " at " << p.X << "," << p.Y;
            Down(p, button, shift, gap);
            Up(p, button, shift, 40);
            break;
        case 2:
            // Two clicks closer than the double-click time.
            what << "double " << button << " at " << p.X << "," << p.Y;
            Down(p, button, shift, gap);
            Up(p, button, shift, 30);
            Down(p, button, shift, 40);
            Up(p, button, shift, 30);
            break;
        case 3:
            what << "down " << button << " at " << p.X << "," << p.Y;
            Down(p, button, shift, gap);
            break;
        case 4:
            if (Held.empty()) {
                what << "move to " << p.X << "," << p.Y << " with nothing to release";
                Move(p, WithHeldButtons(shift), gap);
            } else {
                TMouseButton held = *std::next(Held.begin(), Uniform(0, int(Held.size()) - 1));
                p = AwayFromExit(p);
                what << "up " << held << " at " << p.X << "," << p.Y;
                Up(p, held, shift, gap);
            }
            break;
        case 5:
        case 6:
            what << "move to " << p.X << "," << p.Y;
            Move(p, WithHeldButtons(shift), gap);
            break;
        case 7:
        case 8: {
            // The two keys that set a new task come seldom, so that many cells get marked.
            const TKeyCode newTask[] = {vkReturn, vkSpace};
            const TKeyCode others[] = {vkTab, vkEscape, vkLeft, vkUp, vkRight, vkDown, vkOther};
            TKeyCode key =
                Chance(8) ? newTask[Uniform(0, 1)] : others[Uniform(0, std::size(others) - 1)];
            TShiftState keyShift = Chance(30) ? TShiftState(ssShift) : TShiftState();
            what << "key " << key << (keyShift.HasModifier() ? " with shift" : "");
            StampNext(gap);
            Display->Key(key, keyShift);
            break;
        }
        default: {
            TInputEvent event;
            event.Kind = Chance(50)   ? TInputEvent::MouseLeave
                         : Chance(50) ? TInputEvent::FocusOut
                                      : TInputEvent::FocusIn;
            what << (event.Kind == TInputEvent::MouseLeave ? "pointer leaves"
                     : event.Kind == TInputEvent::FocusOut ? "focus out"
                                                           : "focus in");
            PointerInside = PointerInside && event.Kind != TInputEvent::MouseLeave;
            StampNext(gap);
            Display->Post(event);
            break;
        }
        }
        return what.str();
    }

    static std::size_t IndexIn(const std::vector<TControl*>& list, const TControl* control) {
        return static_cast<std::size_t>(std::find(list.begin(), list.end(), control) -
                                        list.begin());
    }

    // A cell is open (its shape above its label, clear, a hand over it) or marked (the shape
    // below, solid in the colour its number's parity gives, the arrow over it).
    ::testing::AssertionResult CellsAreOpenOrMarked() const {
        const auto& stack = Form1->LightweightControls();
        for (int k = 1; k <= CellCount; ++k) {
            const TCell& cell = Cells[static_cast<std::size_t>(k - 1)];
            bool open = IndexIn(stack, cell.Shape) > IndexIn(stack, cell.Label);
            const TBrush& brush = cell.Shape->Brush;
            if (open && brush.Style() != bsClear) {
                return ::testing::AssertionFailure() << "cell " << k << " is open but filled";
            }
            if (!open) {
                int number = std::stoi(cell.Label->Caption());
                TColor fill = number % 2 == 0 ? clCorrectFill : clWrongFill;
                if (brush.Style() != bsSolid || !(brush.Color() == fill)) {
                    return ::testing::AssertionFailure()
                           << "cell " << k << " is marked but its brush does not show the "
                           << "verdict on " << number;
                }
            }
            if (PointerInside && WindowBox(*cell.Shape).Contains(Pointer)) {
                TPointerShape expected = open ? TPointerShape::Hand : TPointerShape::Arrow;
                if (Window->Pointer() != expected) {
                    return ::testing::AssertionFailure()
                           << "the pointer over " << (open ? "open" : "marked") << " cell " << k
                           << " is not the " << (open ? "hand" : "arrow");
                }
            }
        }
        return ::testing::AssertionSuccess();
    }

    // Fifteen different whole numbers from 1 to 900, written without sign or leading zero.
    ::testing::AssertionResult CaptionsAreATask() const {
        std::set<int> numbers;
        for (const TCell& cell : Cells) {
            const std::string& text = cell.Label->Caption();
            bool digits =
                !text.empty() && text.size() <= 3 && text[0] != '0' &&
                std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
            if (!digits || std::stoi(text) > PoolSize) {
                return ::testing::AssertionFailure() << "a cell shows \"" << text << "\"";
            }
            numbers.insert(std::stoi(text));
        }
        if (numbers.size() != Cells.size()) {
            return ::testing::AssertionFailure() << "a number shows in two cells";
        }
        return ::testing::AssertionSuccess();
    }

    // Where the walk failed, how to walk there again, and the input that led there.
    std::string RecentInput(long long step) const {
        std::string text = "seed " + std::to_string(GetParam()) + ", event " +
                           std::to_string(step) + " of " + std::to_string(Plan().Events) +
                           " (again: --seed=" + std::to_string(GetParam()) +
                           " --events=" + std::to_string(step) + "); the last input:";
        for (const std::string& line : Log) {
            text += "\n  " + line;
        }
        return text;
    }

    struct TCell {
        TLabel* Label = nullptr;
        TShape* Shape = nullptr;
    };

    std::mt19937 Random;
    std::array<TCell, CellCount> Cells;
    std::set<TMouseButton> Held;
    TPoint Pointer;
    bool PointerInside = false;
    std::uint32_t Now = 100000;
    std::deque<std::string> Log;
};

TEST_P(MonkeyTest, RandomInputKeepsEveryCellOpenOrMarkedAndTheScreenExact) {
    const long long events = Plan().Events;
    const long long tenth = std::max(1LL, events / 10);
    const long long peakAtStart = PeakMemoryKb();
    long long peakAfterTenth = 0;
    const auto started = std::chrono::steady_clock::now();
    for (long long step = 1; step <= events; ++step) {
        Log.push_back(std::to_string(step) + ": " + QueueRandomInput());
        if (Log.size() > LogLength) {
            Log.pop_front();
        }
        App.ProcessMessages();
        // The display logs every presentation for tests that read it; this one reads none, and
        // over a long walk the log would be all that grows.
        Window->ClearPresentations();

        ASSERT_EQ(Display->CreatedWindows().size(), 1U)
            << "a message box opened; " << RecentInput(step);
        ASSERT_FALSE(App.Terminated()) << RecentInput(step);
        ASSERT_TRUE(Form1->Showing()) << RecentInput(step);
        ASSERT_TRUE(CellsAreOpenOrMarked()) << RecentInput(step);
        ASSERT_TRUE(CaptionsAreATask()) << RecentInput(step);
        if (step % Plan().ScreenCheckEvery == 0 || step == events) {
            ASSERT_TRUE(ImageMatches(Window->Screen(), Form1->PaintFromScratch(),
                                     "monkey-" + std::to_string(GetParam())))
                << RecentInput(step);
        }
        if (step == tenth) {
            peakAfterTenth = PeakMemoryKb();
        }
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    std::cout << "monkey seed " << GetParam() << ": " << events << " events in " << took.count()
              << " s, " << static_cast<long long>(static_cast<double>(events) / took.count())
              << " events a second; peak memory " << peakAtStart << " kB before the first event, "
              << peakAfterTenth << " kB after event " << tenth << ", " << PeakMemoryKb()
              << " kB at the end\n";
}

INSTANTIATE_TEST_SUITE_P(Seeds, MonkeyTest, ::testing::ValuesIn(Plan().Seeds));

} // namespace

int main(int argc, char** argv) {
    // The plan must be read first: GoogleTest makes the seeds' tests while it reads its flags.
    try {
        ReadPlan(argc, argv);
    } catch (const std::invalid_argument& error) {
        std::cerr << "ui_monkey_tests: " << error.what() << "\n";
        return 2;
    }
    ::testing::InitGoogleTest(&argc, argv);
    if (argc > 1) {
        std::cerr << "ui_monkey_tests: unknown argument '" << argv[1]
                  << "'; the walk takes --seed=N, --events=N and --check-every=N\n";
        return 2;
    }
    return RUN_ALL_TESTS();
}

// The loop's timers: the wait for input ends at the earliest deadline, timers run in the order
// of their deadlines (and of their setting, for the same one), a cancelled one never runs, and
// what a timer changes is on the screen before the wait goes on. The headless display reaches a
// deadline at once when no input is queued, as its time passes only as the test says.

#include "FormTestSupport.h"

#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

TEST_F(FormTest, TimersRunInTheOrderOfTheirDeadlinesAndPaintWhatTheyChange) {
    TProbeForm& form = ShowProbeForm();
    std::vector<std::string> ran;
    const TDeadline start{};
    App.SetTimer(start + 30ms, [&] { ran.emplace_back("third"); });
    App.SetTimer(start + 10ms, [&] { ran.emplace_back("first"); });
    const int cancelled = App.SetTimer(start + 20ms, [&] { ran.emplace_back("cancelled"); });
    App.SetTimer(start + 20ms, [&] {
        ran.emplace_back("second");
        // Set from a timer, due before the one still waiting.
        App.SetTimer(start + 25ms, [&] { ran.emplace_back("set by second"); });
    });
    App.SetTimer(start + 40ms, [&] {
        ran.emplace_back("last");
        form.Caption1->SetCaption("changed by a timer");
    });
    App.CancelTimer(cancelled);
    App.CancelTimer(12345); // names none: no error
    EXPECT_EQ(App.NextTimerDeadline(), start + 10ms);

    App.Run();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "set by second", "third", "last"}));
    EXPECT_EQ(App.NextTimerDeadline(), std::nullopt);
    EXPECT_EQ(Display().LastWindow()->Screen(), form.PaintFromScratch())
        << "the timer's change was not presented";
}

TEST_F(FormTest, InputQueuedBeforeADeadlineComesFirst) {
    TProbeForm& form = ShowProbeForm();
    std::vector<std::string> ran;
    App.SetTimer(TDeadline{}, [&] { ran.emplace_back("timer"); });
    form.Button1->OnClick = [&](TObject*) { ran.emplace_back("click"); };
    const TRect button = form.Button1->BoundsRect();
    Display().Click(button.Left + 5, button.Top + 5);
    App.Run();
    EXPECT_EQ(ran, (std::vector<std::string>{"click", "timer"}));
}

TEST_F(FormTest, AnErrorInATimerIsReportedAndTheLoopGoesOn) {
    ShowProbeForm();
    bool after = false;
    App.SetTimer(TDeadline{}, [] { throw std::runtime_error("the timer failed"); });
    App.SetTimer(TDeadline{} + 1ms, [&] { after = true; });
    // The error box's own loop goes on with the timers.
    App.Run();
    EXPECT_TRUE(after);
    ASSERT_GE(Display().CreatedWindows().size(), 2U);
    EXPECT_EQ(Display().CreatedWindows().back().Caption, App.Title());
}

} // namespace

// Input queued faster than it is handled: the loop still brings the screen up to date at least
// once a frame, between two inputs, and no more often than that. The loop's clock is the test's,
// moved on by each click as if handling it took that long.

#include "FormTestSupport.h"

#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

using namespace std::chrono_literals;
using TClockTime = std::chrono::steady_clock::time_point;

struct TBurst {
    const char* Name;
    int Presses;
    // How far the clock moves while one click is handled.
    std::chrono::milliseconds Step;
};

void PrintTo(const TBurst& burst, std::ostream* out) {
    *out << burst.Name;
}

class InputBurstPaintTest : public FormTest, public ::testing::WithParamInterface<TBurst> {};

TEST_P(InputBurstPaintTest, TheScreenIsNeverMoreThanAFrameBehind) {
    const TBurst burst = GetParam();
    TClockTime now{};
    App.SetClock([&now] { return now; });
    TProbeForm& form = ShowProbeForm();
    THeadlessWindow& window = *Display().LastWindow();

    // Each click shows its count; before it does, it looks whether the screen already shows
    // every click before it, and how long ago it last did.
    int clicks = 0;
    TClockTime upToDateAt = now;
    std::chrono::steady_clock::duration longestBehind{};
    form.Button1->OnClick = [&](TObject*) {
        if (window.Screen() == form.PaintFromScratch()) {
            upToDateAt = now;
        }
        longestBehind = std::max(longestBehind, now - upToDateAt);
        form.Caption1->SetCaption(std::to_string(++clicks));
        now += burst.Step;
    };
    for (int i = 0; i < burst.Presses; ++i) {
        Display().Key(vkReturn);
    }
    App.ProcessMessages();

    ASSERT_EQ(clicks, burst.Presses);
    EXPECT_LE(longestBehind, TApplication::FrameInterval);
    // No more than a frame for each interval the burst took, and the last when the queue ran
    // dry: with a clock standing still, the one at the end alone.
    const auto frames =
        static_cast<std::size_t>((now - TClockTime{}) / TApplication::FrameInterval);
    EXPECT_LE(window.Presentations().size(), 1 + frames);
    EXPECT_EQ(form.Caption1->Caption(), std::to_string(burst.Presses));
    EXPECT_EQ(window.Screen(), form.PaintFromScratch());
}

INSTANTIATE_TEST_SUITE_P(Bursts, InputBurstPaintTest,
                         ::testing::Values(TBurst{"ClockStandingStill", 200, 0ms},
                                           TBurst{"FourClicksAFrame", 200, 4ms},
                                           TBurst{"EveryClickLongerThanAFrame", 20, 40ms}),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace

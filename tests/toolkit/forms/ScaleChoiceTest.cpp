// The whole factor a window is drawn at, from the screen's density: a table of densities.

#include "toolkit/forms/ScaleChoice.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

// The rows sit in pairs around each half step: 143.9 / 96 is just under 1.5 and gives 1, while 144
// / 96 is exactly 1.5 and gives 2; 240 and 336 do the same for 3 and 4. Infinity must give 1, not
// the cap of 4 that 1000 gets.
TEST(ScaleChoice, TheDensityOver96RoundedToAWholeNumberHalvesUpFrom1To4) {
    constexpr double Infinity = std::numeric_limits<double>::infinity();
    const struct {
        double Dpi;
        int Factor;
    } cases[] = {
        {96, 1},
        {120, 1},
        {143, 1},
        {143.9, 1},
        {144, 2},
        {168, 2},
        {192, 2},
        {239.9, 2},
        {240, 3},
        {288, 3},
        {335, 3},
        {336, 4},
        {384, 4},
        {1000, 4},
        {Infinity, 1},
        {48, 1},
        {1, 1},
        // Never asked of the rule (the display reports only positive densities), but no
        // factor below 1 can come of them.
        {0, 1},
        {-192, 1},
        {std::numeric_limits<double>::quiet_NaN(), 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ScaleFactorForDensity(c.Dpi), c.Factor) << c.Dpi << " dpi";
    }
}

TEST(ScaleChoice, TheFactorIsTheLargestAtWhichTheFramedWindowFitsTheWorkArea) {
    // At 2 this is 1068 by 818, at 3 it is 1602 by 1227. On 1920x1080 a factor of 3 fits in width
    // but not in height, so the answer is 2.
    constexpr TSize Drill{534, 409};
    const struct {
        const char* Name;
        int Wanted;
        // The work area, then what the frame adds to width and height; the frame is not scaled:
        // 818 + 30 exceeds 840.
        TScreenRoom Room;
        int Factor;
    } cases[] = {
        {"192 dpi on a 1024x768 projector", 2, {{1024, 768}, {}}, 1},
        {"384 dpi on 1280x1024", 4, {{1280, 1024}, {}}, 2},
        {"384 dpi on 1920x1080", 4, {{1920, 1080}, {}}, 2},
        {"288 dpi on 3840x2160", 3, {{3840, 2160}, {}}, 3},
        {"exactly the size of the work area", 2, {{1068, 818}, {}}, 2},
        {"the frame does not fit beside it", 2, {{1068, 818}, {2, 0}}, 1},
        {"the frame's title bar does not fit above it", 2, {{1080, 840}, {10, 30}}, 1},
        {"no room even at 1: 1 all the same", 3, {{320, 200}, {}}, 1},
        {"nothing wanted above 1", 1, {{100, 100}, {}}, 1},
    };
    // The wanted factor is a ceiling: 3840x2160 would hold 4, yet 3 stays 3.
    for (const auto& c : cases) {
        EXPECT_EQ(FittingScaleFactor(c.Wanted, Drill, c.Room), c.Factor) << c.Name;
    }
}

} // namespace

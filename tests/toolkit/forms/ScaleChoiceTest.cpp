// The whole factor a window is drawn at, from the screen's density: a table of densities.

#include "toolkit/forms/ScaleChoice.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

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

} // namespace

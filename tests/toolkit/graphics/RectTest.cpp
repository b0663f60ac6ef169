// Rectangle arithmetic at the ends of int: a box that runs past the end stops there instead of
// wrapping round (which would also be undefined behaviour, and the sanitizer build stops on it).

#include "toolkit/graphics/Types.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

constexpr int Max = std::numeric_limits<int>::max();
constexpr int Min = std::numeric_limits<int>::min();

struct TRectCase {
    const char* What;
    TRect Got;
    TRect Want;
};

TEST(RectTest, SumsStopAtTheEndsOfInt) {
    const TRectCase cases[] = {
        {"an ordinary box", Bounds(20, 96, 60, 37), {20, 96, 80, 133}},
        {"a box reaching past the right end", Bounds(Max - 10, 0, 60, 37), {Max - 10, 0, Max, 37}},
        {"a box moved past the right end",
         TRect{Max - 100, 0, Max - 40, 10}.Offset(100, 0),
         {Max, 0, Max, 10}},
        {"a box moved past the left end",
         TRect{Min + 10, 0, Min + 70, 10}.Offset(-100, 0),
         {Min, 0, Min, 10}},
        {"a box grown past both ends",
         TRect{Min + 1, Min + 1, Max - 1, Max - 1}.Inflate(5, 5),
         {Min, Min, Max, Max}},
    };
    for (const TRectCase& c : cases) {
        EXPECT_EQ(c.Got, c.Want) << c.What;
    }
    EXPECT_EQ((TRect{Min, 0, Max, 1}.Width()), Max) << "a width beyond int";
}

} // namespace

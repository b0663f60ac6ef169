// The arrows over the three rows of five cells: one step each way, wrapping within the row or
// the column, and other keys staying put.

#include "ui/GridMoves.h"

#include <gtest/gtest.h>

namespace {

TEST(GridMoves, EachArrowStepsWithinItsRowOrColumnAndWraps) {
    struct TCase {
        int Cell;
        TKeyCode Key;
        int Expected;
    };
    const TCase cases[] = {
        {1, vkRight, 2}, {4, vkRight, 5}, {5, vkRight, 1},  {10, vkRight, 6}, {15, vkRight, 11},
        {2, vkLeft, 1},  {1, vkLeft, 5},  {11, vkLeft, 15}, {1, vkDown, 6},   {8, vkDown, 13},
        {13, vkDown, 3}, {15, vkDown, 5}, {6, vkUp, 1},     {3, vkUp, 13},    {5, vkUp, 15},
        {7, vkTab, 7},   {7, vkSpace, 7}, {7, vkOther, 7},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(CellAfterArrow(c.Cell, c.Key), c.Expected) << c.Cell << " key " << c.Key;
    }
}

} // namespace

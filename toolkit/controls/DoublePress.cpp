#include "toolkit/controls/DoublePress.h"

#include <cstdlib>

bool TDoublePress::Press(TMouseButton button, TPoint point, std::uint32_t time,
                         std::uint32_t maxGap) {
    // Unsigned: a clock that wrapped between the two presses still gives the right gap.
    bool isDouble = FHavePrevious && button == FButton && time - FTime <= maxGap &&
                    std::abs(point.X - FPoint.X) <= DoublePressDistance &&
                    std::abs(point.Y - FPoint.Y) <= DoublePressDistance;
    FHavePrevious = !isDouble;
    FButton = button;
    FPoint = point;
    FTime = time;
    return isDouble;
}

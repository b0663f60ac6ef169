#pragma once

// Tells the second press of a double click: the same button again, within the display's
// double-click time of the first and at most DoublePressDistance pixels away from it each way.
// A third press in a row starts a new pair.

#include "toolkit/backend/Input.h"
#include "toolkit/graphics/Types.h"

#include <cstdint>

class TDoublePress {
public:
    static constexpr int DoublePressDistance = 2;

    // Records a press at time (milliseconds); true when it is the second of a double click.
    bool Press(TMouseButton button, TPoint point, std::uint32_t time, std::uint32_t maxGap);
    // The next press is a first one, whatever came before.
    void Forget() { FHavePrevious = false; }

private:
    bool FHavePrevious = false;
    TMouseButton FButton = mbLeft;
    TPoint FPoint;
    std::uint32_t FTime = 0;
};

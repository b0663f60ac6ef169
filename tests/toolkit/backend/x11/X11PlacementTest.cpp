/*
 * Checks how PlaceFrame picks the top-left corner of a window's frame from the place asked for,
 * the client size, the frame's extents and the work area. A single table pairs such inputs with
 * the expected corner, and one loop compares them.
 */
#include "toolkit/backend/x11/X11Placement.h"

#include <gtest/gtest.h>

namespace {

// The drill's main window: its client area and the place it asks for.
constexpr TSize Client{534, 409};
constexpr TPoint Wanted{120, 40};
// openbox's frame around it: a border of 1 and a title bar of 20.
constexpr TFrameExtents Openbox{1, 1, 20, 1};

TEST(X11Placement, KeepsThePlaceWhereTheWholeFrameFitsAndMovesItTheLeastWhereNot) {
    // The frame is the client plus its extents, 536 by 430 under Openbox, and Area holds edges,
    // not a size. So 120 + 534 = 654 just fits, 640 - 536 gives 104 and 440 - 430 gives 10. Where
    // the frame is larger than the area, the area's top-left corner wins. The sum 2147483600 + 534
    // does not fit in a 32-bit int, so 490 and 359 must come out without it.
    struct TCase {
        const char* Name;
        TPoint Wanted;
        TFrameExtents Extents;
        TRect Area;
        TPoint Place;
    } const cases[] = {
        {"1024x768, no window manager", Wanted, {}, {0, 0, 1024, 768}, Wanted},
        {"1024x768 under openbox", Wanted, Openbox, {0, 0, 1024, 768}, Wanted},
        {"just wide enough", Wanted, {}, {0, 0, 654, 449}, Wanted},
        {"640x480, no window manager: left to the edge", Wanted, {}, {0, 0, 640, 480}, {106, 40}},
        {"640x480 under openbox: the border too", Wanted, Openbox, {0, 0, 640, 480}, {104, 40}},
        {"640x440 under openbox: up as well", Wanted, Openbox, {0, 0, 640, 440}, {104, 10}},
        {"a panel at the top pushes the window down", {120, 10}, {}, {0, 30, 1024, 768}, {120, 30}},
        {"a panel at the right of a small screen", Wanted, {}, {0, 0, 600, 480}, {66, 40}},
        {"a work area away from the origin", Wanted, {}, {200, 100, 1024, 768}, {200, 100}},
        {"asked for off the screen's top-left", {-50, -20}, {}, {0, 0, 1024, 768}, {0, 0}},
        {"a screen smaller than the window", Wanted, {}, {0, 0, 400, 300}, {0, 0}},
        {"smaller than the window with its frame", Wanted, Openbox, {0, 0, 535, 429}, {0, 0}},
        {"coordinates near the ends of int",
         {2147483600, 2147483600},
         {},
         {0, 0, 1024, 768},
         {490, 359}},
        {"negative ones", {-2147483600, 40}, {}, {0, 0, 1024, 768}, {0, 40}},
    };
    for (const TCase& c : cases) {
        const TPoint place = PlaceFrame(c.Wanted, Client, c.Extents, c.Area);
        EXPECT_EQ(place, c.Place) << c.Name << ": (" << place.X << ", " << place.Y << ")";
    }
}

} // namespace

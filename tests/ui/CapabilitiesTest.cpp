// The main window on a display that can neither place a frame, centre a window nor keep one
// above the others (as on Wayland): the form still asks for all of it, the display refuses, and
// the window opens at its size and works as anywhere else.

#include "tests/support/ShownForm1.h"
#include "toolkit/backend/headless/HeadlessDisplay.h"

#include <gtest/gtest.h>

namespace {

TEST(Capabilities, WhatTheDisplayCannotDoIsAskedForAndRefusedAndTheWindowStillWorks) {
    TShownForm1<THeadlessDisplay> shown([](THeadlessDisplay& d) {
        d.SetCapabilities({.PlaceFrame = false, .CenterOnScreen = false, .StayOnTop = false});
    });
    const TWindowParams& asked = shown.Display->CreatedWindows().front();
    EXPECT_EQ(asked.Left, 120);
    EXPECT_EQ(asked.Top, 40);
    EXPECT_TRUE(asked.StayOnTop);
    EXPECT_EQ(shown.Window->FramePosition(), (TPoint{0, 0})) << "the display chose the place";
    EXPECT_EQ(shown.Window->Screen().Width(), 534);
    EXPECT_EQ(shown.Window->Screen().Height(), 409);

    Form1->SetLeft(300);
    EXPECT_EQ(shown.Window->FramePosition(), (TPoint{0, 0}));

    TShape* cell = Form1->CellShapes()[0];
    const TRect box = cell->BoundsRect();
    shown.Display->Click(box.Left + 30, box.Top + 18);
    shown.App.ProcessMessages();
    EXPECT_NE(cell->Brush.Color(), clWhite) << "the press did not mark the cell";
    EXPECT_EQ(shown.Window->Screen(), Form1->PaintFromScratch());
}

} // namespace

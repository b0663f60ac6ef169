// The display's text settings reach the text of the windows made on it.

#include "FormTestSupport.h"
#include "tests/support/PixelAssertions.h"

#include <gtest/gtest.h>

namespace {

// How many pixels of the label show neither the form's white nor the text's black.
int PartlyCovered(const TPixelBuffer& image, const TRect& box) {
    int count = 0;
    for (int y = box.Top; y < box.Bottom; ++y) {
        for (int x = box.Left; x < box.Right; ++x) {
            TColor c = image.ColorAt(x, y);
            count += c != clWhite && c != clBlack;
        }
    }
    return count;
}

TEST_F(FormTest, TheDisplaysTextSettingsReachTheWindowsText) {
    Display().SetSettings({.Text = {.Antialias = false}});
    TProbeForm& form = ShowProbeForm();
    const THeadlessWindow& window = *Display().LastWindow();
    const TRect label = form.Caption1->BoundsRect();
    EXPECT_FALSE(BoundsOfPixelsUnlike(window.Screen(), clWhite).IsEmpty());
    EXPECT_EQ(PartlyCovered(window.Screen(), label), 0);
    EXPECT_EQ(window.Screen(), form.PaintFromScratch());
    // The desktop stops asking while the window is open: it draws in grey levels, in the same
    // place.
    const TRect monoLabel = label;
    Display().ChangeSettings({});
    App.ProcessMessages();
    EXPECT_GT(PartlyCovered(window.Screen(), label), 50);
    EXPECT_EQ(form.Caption1->BoundsRect(), monoLabel);
}

} // namespace

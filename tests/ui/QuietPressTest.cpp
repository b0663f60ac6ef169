// Presses where the main window has nothing to do: on the heading, the owl, the legend's texts
// and swatches, the group box and its caption, the bare window and the gaps between the cells,
// with each of the three mouse buttons. Each press must land on the control under it (the
// window itself where there is none), run none of the window's handlers, and leave the screen,
// the numbers on show and the stacking order as they were.

#include "tests/support/PixelAssertions.h"
#include "tests/support/ShownForm1.h"
#include "toolkit/backend/headless/HeadlessDisplay.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct TQuietPoint {
    const char* What;
    TPoint Where;
    // The control the press lands on.
    const char* Receiver;
};

const TQuietPoint QuietPoints[] = {
    {"the heading's first letter", {14, 25}, "L_tema"},
    {"the heading's box, right of its second line", {350, 50}, "L_tema"},
    {"the owl", {480, 80}, "Image1"},
    {"a transparent corner of the owl's box", {521, 41}, "Image1"},
    {"the legend caption \"верно\"", {440, 255}, "Label16"},
    {"where the two legend captions' boxes overlap", {430, 268}, "Label17"},
    {"the legend caption \"неверно\"", {480, 285}, "Label17"},
    {"the swatch beside \"верно\"", {410, 260}, "Shape16"},
    {"the corner of the swatch beside \"неверно\"", {400, 280}, "Shape17"},
    {"the group box's caption", {30, 328}, "GroupBox1"},
    {"the group box's frame", {10, 360}, "GroupBox1"},
    {"the group box between its buttons", {320, 355}, "GroupBox1"},
    {"the bare window's top-left corner", {0, 0}, "Form1"},
    {"the bare window right of the legend", {527, 300}, "Form1"},
    {"the bare window's bottom-right corner", {533, 408}, "Form1"},
    {"between two cells of a row", {85, 110}, "Form1"},
    {"between two rows of cells", {50, 140}, "Form1"},
    {"right of the grid", {365, 200}, "Form1"},
};

const TMouseButton Buttons[] = {mbLeft, mbRight, mbMiddle};

class QuietPressTest : public ::testing::Test, protected TShownForm1<THeadlessDisplay> {
protected:
    void SetUp() override {
        Observe(*Form1);
        for (int i = 0; i < Form1->ComponentCount(); ++i) {
            if (auto* control = dynamic_cast<TControl*>(Form1->Components(i))) {
                Observe(*control);
            }
        }
    }

    // Every press a control takes is written down by name; a handler the window bound to the
    // control still runs, and is written down as run.
    void Observe(TControl& control) {
        const std::string name = control.Name();
        TMouseEvent mouseDown = control.OnMouseDown;
        control.OnMouseDown = [this, name, mouseDown](TObject* sender, TMouseButton button,
                                                      TShiftState shift, int x, int y) {
            Receivers.push_back(name);
            if (mouseDown) {
                HandlersRun.push_back(name + ".OnMouseDown");
                mouseDown(sender, button, shift, x, y);
            }
        };
        if (TNotifyEvent click = control.OnClick) {
            control.OnClick = [this, name, click](TObject* sender) {
                HandlersRun.push_back(name + ".OnClick");
                click(sender);
            };
        }
    }

    std::vector<std::string> Numbers() const {
        std::vector<std::string> numbers;
        for (int k = 1; k <= 15; ++k) {
            numbers.push_back(
                dynamic_cast<TControl*>(Form1->FindComponent("Label" + std::to_string(k)))
                    ->Caption());
        }
        return numbers;
    }

    std::vector<std::string> StackingOrder() const {
        std::vector<std::string> order;
        for (const TControl* control : Form1->LightweightControls()) {
            order.push_back(control->Name());
        }
        return order;
    }

    std::vector<std::string> Receivers;
    std::vector<std::string> HandlersRun;
};

} // namespace

TEST_F(QuietPressTest, APressOutsideEveryCellAndButtonChangesNothing) {
    const TPixelBuffer screen = Window->Screen();
    const std::vector<std::string> numbers = Numbers();
    const std::vector<std::string> order = StackingOrder();
    for (const TQuietPoint& point : QuietPoints) {
        for (TMouseButton button : Buttons) {
            SCOPED_TRACE(std::string(point.What) + ", button " +
                         std::to_string(static_cast<int>(button)));
            Receivers.clear();
            Display->Click(point.Where.X, point.Where.Y, button);
            App.ProcessMessages();
            EXPECT_EQ(Receivers, std::vector<std::string>{point.Receiver});
            EXPECT_TRUE(HandlersRun.empty());
            EXPECT_EQ(Numbers(), numbers);
            EXPECT_EQ(StackingOrder(), order);
            EXPECT_TRUE(ImageMatches(Window->Screen(), screen, "quiet-press"));
        }
    }
    EXPECT_EQ(Display->CreatedWindows().size(), 1U);
    EXPECT_FALSE(App.Terminated());
    EXPECT_TRUE(Form1->Showing());
}

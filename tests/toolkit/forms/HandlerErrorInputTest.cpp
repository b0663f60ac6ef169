// An error raised by the handler of a press is shown in a box; once the pupil has dismissed the
// box, the mouse is free again: the press is over, and the next one goes to the control it
// lands on, not back to the control whose handler failed.

#include "FormTestSupport.h"
#include "toolkit/forms/MessageForm.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

enum class TDismissal { EnterKey, ClickOnOk };

class HandlerErrorInputTest : public FormTest, public ::testing::WithParamInterface<TDismissal> {
protected:
    // The centre of the OK button of the box that an error with this message brings up.
    TPoint OkButtonCentre(const char* message) {
        TMessageForm box(&App, App.Title(), message);
        TRect ok = box.OkButton()->BoundsRect();
        return {ok.Left + ok.Width() / 2, ok.Top + ok.Height() / 2};
    }
};

constexpr const char* Failure = "the press failed on purpose";

TEST_P(HandlerErrorInputTest, AfterTheBoxTheNextPressReachesTheControlItLandsOn) {
    const TPoint ok = OkButtonCentre(Failure);
    App.CreateForm(TProbeForm::Reference);
    TProbeForm& form = *TProbeForm::Reference;
    form.Caption1->OnMouseDown = [](TObject*, TMouseButton, TShiftState, int, int) {
        throw std::runtime_error(Failure);
    };
    form.Show();

    // The press on the label raises; its release comes while the box is up and reaches the box.
    Display().MouseDown(8, 8);
    Display().MouseUp(8, 8);
    if (GetParam() == TDismissal::EnterKey) {
        Display().Key(vkReturn);
    } else {
        Display().Click(ok.X, ok.Y);
    }
    // A click on Button1, well away from the label.
    Display().Click(60, 65);
    App.Run();

    EXPECT_EQ(Log.Events.back(), "click");
    EXPECT_EQ(Display().CreatedWindows().size(), 2U) << "one error box, and only one";
    EXPECT_EQ(Display().Windows().size(), 1U) << "the box is gone";
    EXPECT_FALSE(form.Button1->State().Pressed);
}

INSTANTIATE_TEST_SUITE_P(Dismissals, HandlerErrorInputTest,
                         ::testing::Values(TDismissal::EnterKey, TDismissal::ClickOnOk),
                         [](const auto& info) {
                             return info.param == TDismissal::EnterKey ? "EnterKey" : "ClickOnOk";
                         });

} // namespace

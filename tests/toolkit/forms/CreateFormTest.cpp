/*
 * Checks how forms are created, refused, closed and repainted, and how an error raised in a
 * handler is shown. The fixture puts an application on a headless display; tests queue input there
 * and let App.Run or App.ProcessMessages handle it, while the probe form writes what happens to it
 * into Log. The assertions then look at that log, at the display's windows and at their pixels.
 * The probe form reads its definition from a static string, which a test may replace before it
 * calls CreateForm.
 */
#include "FormTestSupport.h"
#include "toolkit/forms/ComponentClasses.h"
#include "toolkit/forms/MessageForm.h"

#include <gtest/gtest.h>

namespace {

// Changes the first occurrence only. A fragment that is not in the definition fails the check and
// leaves the text as it was, so a case cannot quietly test an unbroken definition.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

} // namespace

TEST_F(FormTest, CreateFormSetsTheReferenceFirstAndRunsOnCreateAfterLoading) {
    App.CreateForm(TProbeForm::Reference);
    ASSERT_NE(TProbeForm::Reference, nullptr);
    ASSERT_EQ(Log.Events.size(), 2U);
    // The probe form's constructor compares Reference with this, so the pointer must be stored
    // before the constructor's body runs, not after it returns.
    EXPECT_EQ(Log.Events[0], "constructing, reference set");
    // The label has fitted itself to "верно" before the creation handler ran; the native window
    // and the main form come after it.
    EXPECT_NE(Log.Events[1].find("create: label width "), std::string::npos);
    // The definition gives the label Width="10", so finding that width here would mean the handler
    // ran before the fitting. The comma in the search text keeps a width such as 100 from
    // matching.
    EXPECT_EQ(Log.Events[1].find("label width 10,"), std::string::npos) << Log.Events[1];
    EXPECT_NE(Log.Events[1].find(", button, no window, no main form"), std::string::npos)
        << Log.Events[1];
    EXPECT_EQ(App.MainForm(), TProbeForm::Reference);
    EXPECT_TRUE(TProbeForm::Reference->HandleAllocated());
    EXPECT_FALSE(Display().LastWindow()->Shown());
    EXPECT_EQ(Display().LastWindow()->Params().Caption, "Проба");
}

TEST_F(FormTest, BrokenDefinitionsFailWithTheEntryAndTheReason) {
    struct Case {
        const char* What;
        std::string Definition;
        const char* Message;
    };
    const std::string good = ProbeDefinition;
    const Case cases[] = {
        {"malformed", Replace(good, "</TProbeForm>", "</TProbe>"), "line 9: malformed XML"},
        {"unknown class", Replace(good, "<TButton ", "<TButtonX Name=\"X\" /><TButton "),
         "entry 'X' (TButtonX): unknown class 'TButtonX'"},
        {"unknown property", Replace(good, "Caption=\"OK\"", "Caption=\"OK\" Colour=\"1\""),
         "line 7, entry 'Button1' (TButton): unknown property 'Colour'"},
        {"unknown handler", Replace(good, "\"Button1Click\"", "\"Button2Click\""),
         "unknown handler 'Button2Click' for OnClick"},
        {"handler of another kind", Replace(good, "\"Button1Click\"", "\"Caption1MouseDown\""),
         "unknown handler 'Caption1MouseDown' for OnClick"},
        {"bad number", Replace(good, "Left=\"20\"", "Left=\"2O\""),
         "Left: '2O' is not a valid integer value"},
        {"font height 0", Replace(good, "Font.Height=\"24\"", "Font.Height=\"0\""),
         "Font.Height: '0' is not a character height from 1 to 256 pixels"},
        {"font height too large", Replace(good, "Font.Height=\"24\"", "Font.Height=\"100000\""),
         "'100000' is not a character height"},
        {"bad picture",
         Replace(good, "</TProbeForm>",
                 "<TImage Name=\"I\"><Picture Class=\"TGIFImage\" Data=\"474946\"/></TImage>"
                 "</TProbeForm>"),
         "'I'.Picture: Invalid GIF picture"},
        {"unregistered picture class",
         Replace(good, "</TProbeForm>",
                 "<TImage Name=\"I\"><Picture Class=\"TBitmap\" Data=\"00\"/></TImage>"
                 "</TProbeForm>"),
         "'TBitmap' is not registered"},
        {"wrong root",
         Replace(Replace(good, "<TProbeForm ", "<TOther "), "</TProbeForm>", "</TOther>"),
         "the root entry must be TProbeForm"},
        {"missing field", Replace(good, "Name=\"Button1\"", "Name=\"Button9\""),
         "no component 'Button1'"},
        {"name used twice", Replace(good, "Name=\"Button1\"", "Name=\"Caption1\""),
         "the name is used twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        TProbeForm::Definition = c.Definition;
        Log.Events.clear();
        try {
            App.CreateForm(TProbeForm::Reference);
            ADD_FAILURE() << "no error";
        } catch (const EDefinitionError& error) {
            EXPECT_NE(std::string(error.what()).find(c.Message), std::string::npos) << error.what();
        }
        // The pointer was already stored when the constructor threw, so it has to be null again.
        // No component, main form or window may be left either, which also lets the next case
        // start from nothing.
        EXPECT_EQ(TProbeForm::Reference, nullptr);
        EXPECT_EQ(App.ComponentCount(), 0);
        EXPECT_EQ(App.MainForm(), nullptr);
        EXPECT_TRUE(Display().Windows().empty());
    }
}

TEST_F(FormTest, AnErrorInAHandlerIsShownInABoxAndTheLoopGoesOn) {
    App.CreateForm(TProbeForm::Reference);
    // This caption is what makes Button1Click throw. The button covers x 20 to 100 and y 50 to 80,
    // so the click at (60, 65) lands on its centre.
    TProbeForm::Reference->SetCaption("throw");
    TProbeForm::Reference->Show();
    Display().Click(60, 65);   // the button throws
    Display().Key(vkReturn);   // reaches the box that has opened meanwhile: OK
    Display().MouseDown(8, 8); // the loop still runs: the label's handler
    App.Run();

    EXPECT_EQ(Log.Events.back(), "label down");
    ASSERT_EQ(Display().CreatedWindows().size(), 2U);
    // CreatedWindows still lists windows that have been closed: entry 0 is the probe form's and
    // entry 1 the box's, while Windows holds just the open ones.
    const TWindowParams& box = Display().CreatedWindows()[1];
    EXPECT_EQ(box.Caption, App.Title());
    EXPECT_EQ(box.Frame, TFrameKind::Dialog);
    EXPECT_TRUE(box.CenterOnScreen);
    EXPECT_EQ(box.Owner, TProbeForm::Reference->NativeWindow());
    // The box is gone once dismissed; the main window stays.
    EXPECT_EQ(Display().Windows().size(), 1U);
}

TEST_F(FormTest, MessageBoxHoldsTheTextAndAnOkButtonThatClosesIt) {
    TMessageForm box(&App, "Application Error", "The window definition cannot be read");
    EXPECT_EQ(box.Caption(), "Application Error");
    EXPECT_EQ(box.Text()->Caption(), "The window definition cannot be read");
    EXPECT_TRUE(box.ClientRect().Contains(box.OkButton()->BoundsRect()));
    EXPECT_GE(box.OkButton()->Top(), box.Text()->Top() + box.Text()->Height());
    box.Show();
    ASSERT_TRUE(box.Showing());
    box.OkButton()->Click();
    EXPECT_FALSE(box.Showing());
}

TEST_F(FormTest, ClosingTheMainFormEndsTheLoop) {
    App.CreateForm(TProbeForm::Reference);
    Display().Close();
    Display().MouseDown(8, 8); // never handled: the loop has ended
    App.Run();
    EXPECT_TRUE(App.Terminated());
    EXPECT_NE(Log.Events.back(), "label down");
}

TEST_F(FormTest, OnlyWhatChangedIsRepaintedAndHandedToTheDisplay) {
    TProbeForm& form = ShowProbeForm();
    THeadlessWindow& window = *Display().LastWindow();

    form.Caption1->SetCaption(form.Caption1->Caption());
    App.ProcessMessages();
    EXPECT_TRUE(window.Presentations().empty());

    // Taken before the caption changes, because the label resizes itself and the area it used to
    // cover counts as changed too.
    TRect before = form.Caption1->BoundsRect();
    form.Caption1->SetCaption("неверно");
    App.ProcessMessages();
    ASSERT_EQ(window.Presentations().size(), 1U);
    // The auto-size label grew: its old and new boxes, nothing else.
    TRect changed = before.Union(form.Caption1->BoundsRect());
    long long pixels = 0;
    for (const TRect& rect : window.Presentations()[0].Rects) {
        EXPECT_TRUE(changed.Contains(rect));
        pixels += rect.Area();
    }
    // Rectangles may each lie inside the changed box and still overlap; the summed area limits how
    // many pixels are handed over twice.
    EXPECT_LE(pixels, changed.Area());
    // Repainting a part must leave the same pixels as painting the whole form anew.
    EXPECT_EQ(window.Screen(), form.PaintFromScratch());
}

// The main window's first view on the headless display, pixel for pixel against the facts of
// tests/support/FirstViewReference.h. The same source is built twice: once carrying the
// visual-styles manifest, which must show the themed look, and once without it, which must show
// the classic one. FIRST_VIEW_LOOK names the look each binary expects and FIRST_VIEW_SUITE the
// name its tests go by.

#include "tests/support/FirstViewReference.h"
#include "tests/support/PixelAssertions.h"
#include "tests/support/ShownForm1.h"
#include "toolkit/backend/headless/HeadlessDisplay.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

constexpr TLook ExpectedLook = TLook::FIRST_VIEW_LOOK;

std::string LookName() {
    return ExpectedLook == TLook::Themed ? "themed" : "classic";
}

class TFirstViewFixture : public ::testing::Test, protected TShownForm1<THeadlessDisplay> {
protected:
    const TPixelBuffer& Screen() const { return Window->Screen(); }

    TLabel& CellLabel(int k) const {
        return *dynamic_cast<TLabel*>(Form1->FindComponent("Label" + std::to_string(k)));
    }

    TCellNumbers NumbersOnShow() const {
        TCellNumbers numbers;
        for (int k = 1; k <= 15; ++k) {
            numbers[static_cast<std::size_t>(k - 1)] = CellLabel(k).Caption();
        }
        return numbers;
    }

    // Every fact holds on the screen; otherwise the broken facts are told and the actual,
    // expected and difference pictures written.
    void ExpectScreenKeeps(const TViewFacts& facts, const TRect& area, const std::string& name) {
        const TExpectedView expected = LayDown(facts, area);
        const std::vector<TFactMismatch> mismatches = FindMismatches(Screen(), facts, expected);
        if (!mismatches.empty()) {
            ADD_FAILURE()
                << Describe(mismatches)
                << ImageMatches(Screen(), ExpectedPicture(Screen(), expected), name).message();
        }
    }
};

class FIRST_VIEW_SUITE : public TFirstViewFixture {};

} // namespace

TEST_F(FIRST_VIEW_SUITE, TheLookIsTheOneTheManifestAsksFor) {
    EXPECT_EQ(Form1->Look(), ExpectedLook);
}

TEST_F(FIRST_VIEW_SUITE, EveryPixelIsWhereTheLayoutRulesPutIt) {
    ExpectScreenKeeps(FirstViewFacts(NumbersOnShow(), ExpectedLook), Screen().BoundsRect(),
                      "first-view-" + LookName());
}

TEST_F(FIRST_VIEW_SUITE, ANumberOfAnyWidthStandsCentredInItsCell) {
    // One, two and three digits, among them ones narrower than their digits' advances add up to,
    // as the face kerns a pair of ones closer.
    const char* const numbers[] = {"1", "7", "44", "111", "356", "900"};
    for (const char* number : numbers) {
        SCOPED_TRACE(number);
        CellLabel(8).SetCaption(number);
        App.ProcessMessages();
        ExpectScreenKeeps(CellFacts(8, number), CellBox(8), "first-view-cell-" + LookName());
    }
}

TEST_F(FIRST_VIEW_SUITE, TheScreenshotCheckerReadsTheNumbersOnShowAndFindsNothingWrong) {
    const TFirstViewCheck check = CheckFirstView(Screen(), ExpectedLook);
    EXPECT_TRUE(check.Passed()) << check.Report();
    EXPECT_EQ(check.Numbers, NumbersOnShow());
}

TEST_F(FIRST_VIEW_SUITE, TheScreenshotCheckerTellsACellThatShowsNoNumberOfTheDrill) {
    CellLabel(4).SetCaption("0");
    CellLabel(9).SetCaption(CellLabel(2).Caption());
    App.ProcessMessages();
    const TFirstViewCheck check = CheckFirstView(Screen(), ExpectedLook);
    EXPECT_FALSE(check.Passed());
    const std::string report = check.Report();
    EXPECT_NE(report.find("cell 4 shows none of the numbers 1 to 900"), std::string::npos)
        << report;
    EXPECT_NE(report.find("cells 2 and 9 both show"), std::string::npos) << report;
}

TEST_F(FIRST_VIEW_SUITE, WithMarksAllowedTheScreenshotCheckerReadsMarkedCellsAndTheirFills) {
    const std::set<int> pressed = {2, 7, 15};
    for (int k : pressed) {
        const TRect box = CellBox(k);
        Display->Click(box.Left + box.Width() / 2, box.Top + box.Height() / 2);
    }
    App.ProcessMessages();
    const TFirstViewCheck check = CheckFirstView(Screen(), ExpectedLook, TMarks::Allowed);
    EXPECT_TRUE(check.Passed()) << check.Report();
    EXPECT_EQ(check.Numbers, NumbersOnShow());
    for (int k = 1; k <= 15; ++k) {
        EXPECT_EQ(check.States[static_cast<std::size_t>(k - 1)],
                  pressed.contains(k) ? TCellState::Marked : TCellState::Open)
            << "cell " << k;
    }
    EXPECT_FALSE(CheckFirstView(Screen(), ExpectedLook).Passed()) << "marks were not allowed";

    // Cell 7 in the fill of the other verdict.
    const std::string number = CellLabel(7).Caption();
    const bool even = (number.back() - '0') % 2 == 0;
    dynamic_cast<TShape&>(*Form1->FindComponent("Shape7"))
        .Brush.SetColor(even ? clWrongFill : clCorrectFill);
    App.ProcessMessages();
    const std::string report = CheckFirstView(Screen(), ExpectedLook, TMarks::Allowed).Report();
    EXPECT_NE(report.find("cell 7 shows \"" + number + "\" filled as if it were " +
                          (even ? "odd" : "even")),
              std::string::npos)
        << report;
}

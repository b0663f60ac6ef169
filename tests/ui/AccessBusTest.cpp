// The drill on the accessibility bus, in process against a dbus-daemon of the test's own that
// plays both the session bus and the accessibility bus, with a fake desktop (the address
// service, the registry, a screen reader) served from the same loop: the tree's roles, names,
// descriptions, states and extents; the click on an open and on a marked cell; the events of a
// press, of a new task, of the focus and of the window's activation; a bus that never answers,
// none at all, and one that goes away, with the drill taking presses and painting all along.

#include "FakeDesktop.h"
#include "PrivateBus.h"
#include "exercise/ExerciseTask.h"
#include "tests/support/FirstViewReference.h"
#include "tests/support/ShownForm1.h"
#include "toolkit/access/AccessBridge.h"
#include "toolkit/backend/headless/HeadlessDisplay.h"
#include "ui/DrillAccessibility.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t PushButton = 43;
constexpr std::uint32_t Label = 29;
constexpr std::uint32_t Panel = 39;
constexpr std::uint32_t Frame = 23;
constexpr std::uint32_t Application = 75;
constexpr std::uint64_t Focusable = 1ULL << 11U;
constexpr std::uint64_t Focused = 1ULL << 12U;
constexpr std::uint64_t Active = 1ULL << 1U;
constexpr std::uint64_t Showing = 1ULL << 25U;
constexpr const char* Root = "/org/a11y/atspi/accessible/root";

// Short, as a socket's path is limited to about a hundred bytes; the sockets in it have names
// of their own.
std::string TestFolder() {
    return ACCESS_TEST_FOLDER;
}

bool IsMarked(int k) {
    return Form1->CellShapes()[std::size_t(k - 1)]->Brush.Style() == bsSolid;
}

class AccessBusTest : public ::testing::Test {
protected:
    // The window is made, shown and painted first, as in the program; the bridge starts after.
    explicit AccessBusTest(const std::function<void()>& created = {},
                           const std::function<void(THeadlessDisplay&)>& prepare = {})
        : Bus(TestFolder()), Shown(prepare, created) {
        setenv("DBUS_SESSION_BUS_ADDRESS", Bus.Address().c_str(), 1);
        Desktop = std::make_unique<TFakeDesktop>(Shown.App, Bus.Address());
        Bridge = std::make_unique<TAccessBridge>(Shown.App, DrillAccessibleTree(Shown.App, *Form1));
        Bridge->OnReport = [this](const std::string& line) { Reports.push_back(line); };
    }
    ~AccessBusTest() override {
        Bridge.reset();
        Desktop.reset();
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }

    void StartEmbedded() {
        Bridge->Start();
        ASSERT_TRUE(Desktop->Await([&] {
            return Bridge->Stage() == TAccessBridge::TStage::Embedded;
        })) << "stage "
            << int(Bridge->Stage());
    }
    // Runs the loop until the bus is quiet for a moment, so that what the last input changed
    // has been told.
    void Settle() {
        Desktop->Await([] { return false; }, 200);
    }
    // The path of the node that the walk from the root reaches by these child indexes.
    std::string Walk(const std::vector<int>& indexes) {
        std::string path = Root;
        for (const int i : indexes) {
            const std::vector<std::string> children = Desktop->Children(path);
            if (std::size_t(i) >= children.size()) {
                ADD_FAILURE() << path << " has no child " << i;
                return path;
            }
            path = children[std::size_t(i)];
        }
        return path;
    }
    std::string CellPath(int k) { return Walk({0, 1, k - 1}); }
    std::vector<TAccessEvent> EventsOf(const std::string& member, const std::string& detail) {
        std::vector<TAccessEvent> found;
        std::copy_if(
            Desktop->Events.begin(), Desktop->Events.end(), std::back_inserter(found),
            [&](const TAccessEvent& e) { return e.Member == member && e.Detail == detail; });
        return found;
    }
    void Press(int k) {
        const TRect box = CellBox(k);
        Shown.Display->Click(box.Left + 30, box.Top + 18);
    }

    TPrivateBus Bus;
    TShownForm1<THeadlessDisplay> Shown;
    std::unique_ptr<TFakeDesktop> Desktop;
    std::unique_ptr<TAccessBridge> Bridge;
    std::vector<std::string> Reports;
};

TEST_F(AccessBusTest, TheTreeHasTheRolesAndNamesOfTheWindow) {
    StartEmbedded();
    struct TNode {
        std::vector<int> Place;
        std::uint32_t Role;
        std::string Name;
    };
    const std::string heading = Form1->L_tema->Caption();
    std::vector<TNode> nodes = {
        {{}, Application, Shown.App.Title()},
        {{0}, Frame, "Признак делимости на 2"},
        {{0, 0}, Label, heading},
        {{0, 1}, Panel, heading},
        {{0, 2}, Label, "верно"},
        {{0, 3}, Label, "неверно"},
        {{0, 4}, Panel, "задание"},
        {{0, 4, 0}, PushButton, "повторить"},
        {{0, 4, 1}, PushButton, "выход"},
    };
    for (const TNode& node : nodes) {
        const std::string path = Walk(node.Place);
        SCOPED_TRACE(path);
        EXPECT_EQ(Desktop->Role(path), node.Role);
        EXPECT_EQ(Desktop->Property(path, "Name"), node.Name);
        EXPECT_EQ(Desktop->Property(path, "Description"), "");
    }
    // The swatches, the owl and the cells' two controls are not there on their own.
    EXPECT_EQ(Desktop->Children(Walk({0})).size(), 5U);
    EXPECT_EQ(Desktop->Children(Walk({0, 1})).size(), 15U);
    for (int k = 1; k <= 15; ++k) {
        SCOPED_TRACE("cell " + std::to_string(k));
        const std::string cell = CellPath(k);
        EXPECT_EQ(Desktop->Role(cell), PushButton);
        EXPECT_EQ(Desktop->Property(cell, "Name"), TaskNumber(k));
        EXPECT_EQ(Desktop->Property(cell, "Description"), "");
        EXPECT_EQ(Desktop->States(cell) & (Showing | Focusable), Showing)
            << "focusable only in the accessible mode";
        const auto action =
            Desktop->Call(cell, "org.a11y.atspi.Action", "GetName",
                          [](sd_bus_message* m) { return sd_bus_message_append(m, "i", 0); });
        const char* name = nullptr;
        ASSERT_NE(action->Message, nullptr) << action->Error;
        ASSERT_GE(sd_bus_message_read(action->Message, "s", &name), 0);
        EXPECT_STREQ(name, "click");
    }
    EXPECT_EQ(Desktop->Program.empty(), false);
}

TEST_F(AccessBusTest, ExtentsAreOnTheScreenInTheWindowsPixels) {
    StartEmbedded();
    const TPoint frame = Shown.Window->FramePosition();
    for (const int k : {1, 7, 15}) {
        SCOPED_TRACE("cell " + std::to_string(k));
        const TRect box = CellBox(k);
        const std::string cell = CellPath(k);
        EXPECT_EQ(Desktop->Extents(cell, 0),
                  (TFakeDesktop::TBox{frame.X + box.Left, frame.Y + box.Top, 60, 37}));
        EXPECT_EQ(Desktop->Extents(cell, 1), (TFakeDesktop::TBox{box.Left, box.Top, 60, 37}));
    }
    EXPECT_EQ(Desktop->Extents(Walk({0}), 0), (TFakeDesktop::TBox{frame.X, frame.Y, 534, 409}));
    // "повторить" in its group box.
    EXPECT_EQ(Desktop->Extents(Walk({0, 4, 0}), 2), (TFakeDesktop::TBox{112, 20, 138, 30}));
}

class AccessBusScaledTest : public AccessBusTest {
protected:
    AccessBusScaledTest()
        : AccessBusTest({},
                        [](THeadlessDisplay& display) { display.SetSettings({.Density = 192}); }) {}
};

TEST_F(AccessBusScaledTest, ExtentsFollowTheWindowsScale) {
    StartEmbedded();
    const TPoint frame = Shown.Window->FramePosition();
    const TRect box = CellBox(7);
    EXPECT_EQ(Desktop->Extents(CellPath(7), 0),
              (TFakeDesktop::TBox{frame.X + 2 * box.Left, frame.Y + 2 * box.Top, 120, 74}));
    EXPECT_EQ(Desktop->Extents(Walk({0}), 1), (TFakeDesktop::TBox{0, 0, 1068, 818}));
}

TEST_F(AccessBusTest, ClickMarksAnOpenCellAndLeavesAMarkedOneAlone) {
    StartEmbedded();
    const std::string cell = CellPath(4);
    const std::string verdict = JudgeNumber(TaskNumber(4)) == vdCorrect ? "верно" : "неверно";
    const auto click = [&] {
        return Desktop->Call(cell, "org.a11y.atspi.Action", "DoAction",
                             [](sd_bus_message* m) { return sd_bus_message_append(m, "i", 0); });
    };
    ASSERT_NE(click()->Message, nullptr);
    ASSERT_TRUE(Desktop->Await([] { return IsMarked(4); }));
    EXPECT_EQ(Desktop->Property(cell, "Description"), verdict);
    ASSERT_TRUE(Desktop->Await(
        [&] { return !EventsOf("PropertyChange", "accessible-description").empty(); }));
    const auto changes = EventsOf("PropertyChange", "accessible-description");
    ASSERT_EQ(changes.size(), 1U);
    EXPECT_EQ(changes[0].Path, cell);
    EXPECT_EQ(changes[0].Text, verdict);

    const TColor fill = Form1->CellShapes()[3]->Brush.Color();
    ASSERT_NE(click()->Message, nullptr);
    Settle();
    EXPECT_EQ(Form1->CellShapes()[3]->Brush.Color(), fill);
    EXPECT_EQ(EventsOf("PropertyChange", "accessible-description").size(), 1U)
        << "a marked cell ignores the click";
    // Out of range: an error, and nothing pressed.
    EXPECT_EQ(Desktop
                  ->Call(cell, "org.a11y.atspi.Action", "DoAction",
                         [](sd_bus_message* m) { return sd_bus_message_append(m, "i", 1); })
                  ->Error,
              "org.freedesktop.DBus.Error.InvalidArgs");
}

TEST_F(AccessBusTest, ANewTaskTellsTheFifteenNewNames) {
    StartEmbedded();
    Press(2);
    ASSERT_TRUE(Desktop->Await(
        [&] { return !EventsOf("PropertyChange", "accessible-description").empty(); }));
    Desktop->Events.clear();
    const std::string again = Walk({0, 4, 0});
    ASSERT_NE(Desktop
                  ->Call(again, "org.a11y.atspi.Action", "DoAction",
                         [](sd_bus_message* m) { return sd_bus_message_append(m, "i", 0); })
                  ->Message,
              nullptr);
    ASSERT_TRUE(Desktop->Await([&] { return !IsMarked(2); }));
    Settle();
    std::vector<std::string> named;
    for (const TAccessEvent& e : EventsOf("PropertyChange", "accessible-name")) {
        named.push_back(e.Path);
    }
    // A number drawn again for the same cell is no change; the cells that changed say so.
    int changed = 0;
    for (int k = 1; k <= 15; ++k) {
        const std::string cell = CellPath(k);
        EXPECT_EQ(Desktop->Property(cell, "Name"), TaskNumber(k));
        changed += std::count(named.begin(), named.end(), cell) == 1 ? 1 : 0;
    }
    EXPECT_GE(changed, 14);
    EXPECT_EQ(named.size(), std::size_t(changed));
    const auto cleared = EventsOf("PropertyChange", "accessible-description");
    ASSERT_EQ(cleared.size(), 1U);
    EXPECT_EQ(cleared[0].Path, CellPath(2));
    EXPECT_EQ(cleared[0].Text, "");
}

class AccessBusAccessibleModeTest : public AccessBusTest {
protected:
    AccessBusAccessibleModeTest() : AccessBusTest([] { Form1->EnableAccessibleMode(); }) {}
};

TEST_F(AccessBusAccessibleModeTest, FocusAndActivationAreTold) {
    StartEmbedded();
    const std::string frame = Walk({0});
    EXPECT_EQ(Desktop->States(CellPath(1)) & (Focusable | Focused), Focusable)
        << "no focus before the window is active";
    Shown.Display->Focus(true);
    ASSERT_TRUE(Desktop->Await([&] { return !EventsOf("Activate", "").empty(); }));
    ASSERT_TRUE(Desktop->Await([&] { return !EventsOf("StateChanged", "focused").empty(); }));
    EXPECT_EQ(EventsOf("Activate", "")[0].Path, frame);
    EXPECT_NE(Desktop->States(frame) & Active, 0U);
    EXPECT_EQ(EventsOf("StateChanged", "focused")[0].Path, CellPath(1));
    EXPECT_EQ(Desktop->States(CellPath(1)) & Focused, Focused);

    Desktop->Events.clear();
    Shown.Display->Key(vkRight);
    ASSERT_TRUE(Desktop->Await([&] { return EventsOf("StateChanged", "focused").size() == 2; }));
    const auto moves = EventsOf("StateChanged", "focused");
    EXPECT_EQ(moves[0].Path, CellPath(1));
    EXPECT_EQ(moves[0].Detail1, 0);
    EXPECT_EQ(moves[1].Path, CellPath(2));
    EXPECT_EQ(moves[1].Detail1, 1);

    Desktop->Events.clear();
    Shown.Display->Focus(false);
    ASSERT_TRUE(Desktop->Await([&] { return !EventsOf("Deactivate", "").empty(); }));
    EXPECT_EQ(Desktop->States(frame) & Active, 0U);
}

// A new task from "повторить" in the accessible mode: the new names first, then the focus on
// cell 1, as a reader should say them.
TEST_F(AccessBusAccessibleModeTest, ANewTaskTellsTheNamesThenTheFocusOnCellOne) {
    StartEmbedded();
    Shown.Display->Focus(true);
    Form1->B1->SetFocus();
    ASSERT_TRUE(Desktop->Await([&] {
        const auto focus = EventsOf("StateChanged", "focused");
        return !focus.empty() && focus.back().Detail1 == 1 && focus.back().Path == Walk({0, 4, 0});
    }));
    Desktop->Events.clear();
    Shown.Display->Key(vkReturn);
    ASSERT_TRUE(Desktop->Await([&] {
        const auto focus = EventsOf("StateChanged", "focused");
        return !focus.empty() && focus.back().Detail1 == 1;
    }));
    const std::string cell1 = CellPath(1);
    std::size_t lastName = 0;
    std::size_t focusOnCell1 = 0;
    for (std::size_t i = 0; i < Desktop->Events.size(); ++i) {
        const TAccessEvent& e = Desktop->Events[i];
        if (e.Detail == "accessible-name") {
            lastName = i + 1;
        } else if (e.Detail == "focused" && e.Detail1 == 1 && e.Path == cell1) {
            focusOnCell1 = i + 1;
        }
    }
    EXPECT_GT(lastName, 0U) << "no name changed";
    EXPECT_GT(focusOnCell1, lastName) << "the focus on cell 1 was not told after the names";
}

// A key with the symbol the X server would give it, pressed and released.
void TypeKey(THeadlessDisplay& display, TKeyCode key, std::uint32_t keysym) {
    TInputEvent event;
    event.Key = key;
    event.KeySymbol = keysym;
    event.Kind = TInputEvent::KeyDown;
    display.Post(event);
    event.Kind = TInputEvent::KeyUp;
    display.Post(event);
}

constexpr std::uint32_t SpaceKeysym = 0x20;
constexpr std::uint32_t RightKeysym = 0xFF53;

// Each key is the reader's first: it goes on to the window, in order, unless a listener
// consumed it; a registry that does not answer holds a key up for a moment only.
TEST_F(AccessBusAccessibleModeTest, KeysGoToTheReadersListenersFirst) {
    StartEmbedded();
    Shown.Display->Focus(true);
    struct TCase {
        const char* Name;
        bool Answer;
        std::uint32_t Consumed;
        // The cell marked by Right then Space from cell 1, or 0 for none.
        int Marked;
    };
    for (const TCase& test : {TCase{"no listener takes them", true, 0, 2},
                              TCase{"the reader takes Space", true, SpaceKeysym, 0},
                              TCase{"the registry is silent", false, 0, 2}}) {
        SCOPED_TRACE(test.Name);
        Form1->B1->Click(); // a new task: all open, the focus on cell 1
        Desktop->AnswerKeys = test.Answer;
        Desktop->ConsumedKeysym = test.Consumed;
        Desktop->AskedKeys.clear();
        TypeKey(*Shown.Display, vkRight, RightKeysym);
        TypeKey(*Shown.Display, vkSpace, SpaceKeysym);
        ASSERT_TRUE(Desktop->Await([&] { return Desktop->AskedKeys.size() == 4; }));
        Settle();
        if (!test.Answer) {
            Desktop->Await([] { return false; }, 1000);
        }
        for (int k = 1; k <= 15; ++k) {
            EXPECT_EQ(IsMarked(k), k == test.Marked) << "cell " << k;
        }
        EXPECT_EQ(Desktop->AskedKeys[0].Type, 0U);
        EXPECT_EQ(Desktop->AskedKeys[0].Keysym, std::int32_t(RightKeysym));
        EXPECT_EQ(Desktop->AskedKeys[1].Type, 1U);
        EXPECT_EQ(Desktop->AskedKeys[2].Text, " ");
    }
}

// The drill's own life goes on while the bus is silent at each step: presses mark cells and
// reach the screen.
TEST_F(AccessBusTest, ASilentBusHoldsNothingUp) {
    struct TCase {
        const char* Name;
        bool Address;
        TAccessBridge::TStage Stage;
    };
    for (const TCase& test : {TCase{"address", false, TAccessBridge::TStage::AskingAddress},
                              TCase{"registry", true, TAccessBridge::TStage::Embedding}}) {
        SCOPED_TRACE(test.Name);
        Bridge = std::make_unique<TAccessBridge>(Shown.App, DrillAccessibleTree(Shown.App, *Form1));
        Bridge->OnReport = [this](const std::string& line) { Reports.push_back(line); };
        Desktop->AnswerAddress = test.Address;
        Desktop->AnswerEmbed = false;
        Shown.Display->Click(30, 330); // on the group box's frame: nothing
        Bridge->Start();
        EXPECT_TRUE(Desktop->Await([&] { return Bridge->Stage() == test.Stage; }));
        const int k = test.Address ? 9 : 3;
        Press(k);
        EXPECT_TRUE(Desktop->Await([&] { return IsMarked(k); }));
        Settle();
        const TRect box = CellBox(k);
        EXPECT_EQ(Shown.Window->Screen().ColorAt(box.Left + 30, box.Top + 33),
                  Form1->CellShapes()[std::size_t(k - 1)]->Brush.Color())
            << "the press reached the screen";
        EXPECT_EQ(Bridge->Stage(), test.Stage);
    }
    EXPECT_TRUE(Reports.empty());
}

TEST_F(AccessBusTest, NoSessionBusIsNoErrorAndSaysNothing) {
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + TestFolder() + "/none").c_str(), 1);
    Bridge->Start();
    EXPECT_EQ(Bridge->Stage(), TAccessBridge::TStage::GivenUp);
    Press(5);
    EXPECT_TRUE(Desktop->Await([] { return IsMarked(5); }));
    EXPECT_TRUE(Reports.empty());
}

TEST_F(AccessBusTest, NoAccessibilityServiceIsOneLine) {
    Desktop.reset(); // nobody owns org.a11y.Bus now
    Bridge->Start();
    TApplication& app = Shown.App;
    EXPECT_TRUE(app.HandleUntil([&] { return Bridge->Stage() == TAccessBridge::TStage::GivenUp; },
                                std::chrono::steady_clock::now() + std::chrono::seconds(5)));
    ASSERT_EQ(Reports.size(), 1U);
    EXPECT_NE(Reports[0].find("no accessibility bus"), std::string::npos) << Reports[0];
}

// Without a bus library the loader can give the functions of, the drill goes on as without a
// bus, and one line names the library and the loader's reason.
TEST_F(AccessBusTest, NoLoadableBusLibraryIsOneLineAndTheDrillGoesOn) {
    struct TCase {
        std::string Library;
        const char* Reason;
        int Cell;
    };
    const std::string missing = TestFolder() + "/libsystemd-missing.so.0";
    for (const TCase& test : {TCase{missing, "No such file", 7},
                              // There, but without the bus's functions.
                              TCase{"libc.so.6", "sd_bus_", 8}}) {
        SCOPED_TRACE(test.Library);
        Reports.clear();
        Bridge = std::make_unique<TAccessBridge>(Shown.App, DrillAccessibleTree(Shown.App, *Form1));
        Bridge->OnReport = [this](const std::string& line) { Reports.push_back(line); };
        Bridge->Library = test.Library;
        Bridge->Start();
        EXPECT_EQ(Bridge->Stage(), TAccessBridge::TStage::GivenUp);
        Bridge->Start(); // given up: no second line
        Press(test.Cell);
        EXPECT_TRUE(Desktop->Await([&] { return IsMarked(test.Cell); }));
        ASSERT_EQ(Reports.size(), 1U);
        EXPECT_NE(Reports[0].find(test.Library), std::string::npos) << Reports[0];
        EXPECT_NE(Reports[0].find(test.Reason), std::string::npos) << Reports[0];
    }
}

TEST_F(AccessBusTest, ABusGoingAwayIsOneLineAndTheDrillGoesOn) {
    StartEmbedded();
    Bus.Stop();
    TApplication& app = Shown.App;
    EXPECT_TRUE(app.HandleUntil([&] { return Bridge->Stage() == TAccessBridge::TStage::GivenUp; },
                                std::chrono::steady_clock::now() + std::chrono::seconds(5)));
    ASSERT_EQ(Reports.size(), 1U);
    EXPECT_NE(Reports[0].find("went away"), std::string::npos) << Reports[0];
    Desktop.reset();
    Press(6);
    app.ProcessMessages();
    EXPECT_TRUE(IsMarked(6));
}

} // namespace

// The desktop's settings from its settings portal, in process against a dbus-daemon of the
// test's own that plays the session bus, with a fake portal served from the same loop, on a
// display that takes the portal's word as Wayland's does: the double-click time read at the
// start and followed through SettingChanged, as the window's presses show; a value of the wrong
// type or out of range, and an answer that is no answer, keep the default and say so once; no
// portal, no session bus, a display that reads its own settings, and a signal from another
// program change nothing and say nothing.

#include "toolkit/access/PortalSettings.h"

#include "PrivateBus.h"
#include "tests/support/FirstViewReference.h"
#include "tests/support/ShownForm1.h"
#include "toolkit/access/BusConnection.h"
#include "toolkit/backend/headless/HeadlessDisplay.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <systemd/sd-bus.h>
#include <vector>

namespace {

constexpr const char* PortalName = "org.freedesktop.portal.Desktop";
constexpr const char* PortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* SettingsInterface = "org.freedesktop.portal.Settings";
constexpr const char* Gnome = "org.gnome.desktop.peripherals.mouse";
constexpr const char* GnomeKey = "double-click";
constexpr const char* Kde = "org.kde.kdeglobals.KDE";
constexpr const char* KdeKey = "DoubleClickInterval";

// Appends one value in its variant.
using TValue = std::function<int(sd_bus_message*)>;
TValue Int32(std::int32_t value) {
    return [value](sd_bus_message* m) { return sd_bus_message_append(m, "v", "i", value); };
}
TValue UInt64(std::uint64_t value) {
    return [value](sd_bus_message* m) { return sd_bus_message_append(m, "v", "t", value); };
}
// The lambda keeps its own copy of the string, since it runs long after the argument has gone.
TValue Text(std::string value) {
    return [value](sd_bus_message* m) { return sd_bus_message_append(m, "v", "s", value.c_str()); };
}
// sd-bus reads a 'b' from the variable arguments as an int, hence the cast.
TValue Boolean(bool value) {
    return [value](sd_bus_message* m) { return sd_bus_message_append(m, "v", "b", int(value)); };
}

struct TEntry {
    std::string Namespace;
    std::string Key;
    TValue Value;
};

// Turns sd-bus's negative error codes into an exception; zero and positive results pass.
void Check(int r, const char* what) {
    if (r < 0) {
        throw std::runtime_error(std::string("the fake portal cannot ") + what + ": " +
                                 BusErrorText(r));
    }
}

// The desktop's portal with the settings interface, answering ReadAll with Values (each entry a
// namespace of its own), or with Answer where a test sets one.
class TFakePortal {
public:
    // With own false this is a bare connection: it has no name and no object, FSlot stays null,
    // and it can do no more than send signals.
    TFakePortal(TApplication& application, const std::string& address, bool own = true)
        : FBus(TBusConnection::OpenAddress(application, address)) {
        if (!own) {
            return;
        }
        // With flags 0 the request is not queued: if another connection already owns the name, it
        // fails here and Check throws.
        Check(sd_bus_request_name(FBus->Get(), PortalName, 0), "own the portal's name");
        // A plain object rather than a vtable, which would hold the answers to their signature.
        Check(sd_bus_add_object(FBus->Get(), &FSlot, PortalPath, ReadAll, this),
              "serve the settings");
    }
    // Runs before FBus is destroyed, so the callback is taken off while the connection still
    // exists. For a connection that owns nothing the slot is null, which sd-bus accepts.
    ~TFakePortal() { sd_bus_slot_unref(FSlot); }
    TFakePortal(const TFakePortal&) = delete;
    TFakePortal& operator=(const TFakePortal&) = delete;

    std::vector<TEntry> Values;
    // Writes the whole body of the reply in place of Values, with any signature it likes.
    std::function<int(sd_bus_message*)> Answer;
    // Counts ReadAll calls alone; a test can tell from it whether the portal was asked at all.
    int Calls = 0;

    // Sends the signal without touching Values, so a later ReadAll would still give the old ones.
    // It returns before the reader has seen anything; callers must run the loop with Await or
    // Settle. The sender is this object's own connection, which is what sets an impostor apart.
    void Change(const TEntry& entry) {
        sd_bus_message* m = nullptr;
        Check(sd_bus_message_new_signal(FBus->Get(), &m, PortalPath, SettingsInterface,
                                        "SettingChanged"),
              "make a signal");
        Check(sd_bus_message_append(m, "ss", entry.Namespace.c_str(), entry.Key.c_str()),
              "name the key");
        Check(entry.Value(m), "write the value");
        Check(sd_bus_send(FBus->Get(), m, nullptr), "send the signal");
        sd_bus_message_unref(m);
    }

private:
    static int ReadAll(sd_bus_message* call, void* userdata, sd_bus_error* /*error*/) {
        // The object gets every message sent to its path. Returning 0 leaves the others to
        // sd-bus's further handling, while the 1 at the end marks this call as answered.
        if (!sd_bus_message_is_method_call(call, SettingsInterface, "ReadAll")) {
            return 0;
        }
        auto& portal = *static_cast<TFakePortal*>(userdata);
        ++portal.Calls;
        sd_bus_message* reply = nullptr;
        Check(sd_bus_message_new_method_return(call, &reply), "make the answer");
        if (portal.Answer) {
            Check(portal.Answer(reply), "write the answer");
        } else {
            // The body is a dictionary of namespaces, each holding a dictionary of keys to
            // variants. The namespaces asked for in the call are not read: all of Values is sent.
            Check(sd_bus_message_open_container(reply, 'a', "{sa{sv}}"), "open the namespaces");
            for (const TEntry& entry : portal.Values) {
                Check(sd_bus_message_open_container(reply, 'e', "sa{sv}"), "open a namespace");
                Check(sd_bus_message_append(reply, "s", entry.Namespace.c_str()), "name it");
                Check(sd_bus_message_open_container(reply, 'a', "{sv}"), "open its keys");
                Check(sd_bus_message_open_container(reply, 'e', "sv"), "open a key");
                Check(sd_bus_message_append(reply, "s", entry.Key.c_str()), "name the key");
                Check(entry.Value(reply), "write the value");
                // Closes, from the inside out, the key's entry, the array of keys and the
                // namespace's entry. The variant was already closed by the append that wrote it.
                for (int i = 0; i < 3; ++i) {
                    Check(sd_bus_message_close_container(reply), "close");
                }
            }
            Check(sd_bus_message_close_container(reply), "close the namespaces");
        }
        // With no bus given, sd-bus sends on the one the reply belongs to, which is the one the
        // call came in on.
        Check(sd_bus_send(nullptr, reply, nullptr), "answer");
        sd_bus_message_unref(reply);
        return 1;
    }

    std::unique_ptr<TBusConnection> FBus;
    sd_bus_slot* FSlot = nullptr;
};

class PortalSettingsTest : public ::testing::Test {
protected:
    PortalSettingsTest()
        : Bus(PORTAL_TEST_FOLDER),
          Shown([](THeadlessDisplay& display) { display.SetTakesServiceSettings(true); }),
          Portal(Shown.App, Bus.Address()) {
        // The fake portal connects by address, but the reader finds its bus through this variable,
        // so it has to be set before Start.
        setenv("DBUS_SESSION_BUS_ADDRESS", Bus.Address().c_str(), 1);
        Reader.OnReport = [this](const std::string& line) { Reports.push_back(line); };
    }
    ~PortalSettingsTest() override { unsetenv("DBUS_SESSION_BUS_ADDRESS"); }

    // Runs the application's loop while waiting. The reader and the fake portal share that loop,
    // so a plain sleep would leave the question unanswered.
    bool Await(const std::function<bool()>& done, int milliseconds = 5000) {
        return Shown.App.HandleUntil(done, std::chrono::steady_clock::now() +
                                               std::chrono::milliseconds(milliseconds));
    }
    // Starts reading and waits until the reader has the portal's answer (or gives up) and the
    // window has been told.
    void StartAndSettle() {
        // The result of the wait is dropped; a reader still stuck in Reading shows up in what the
        // test expects afterwards.
        Reader.Start();
        Await([&] { return Reader.Stage() != TPortalSettings::TStage::Reading; });
        Settle();
    }
    // Runs the loop for a moment, so that what the bus carried has been handled.
    void Settle() {
        // The condition never holds, so this takes the full 150 ms. It is for checking that
        // nothing happened, which cannot be awaited.
        Await([] { return false; }, 150);
    }
    // Read from the display rather than the reader, so it shows what was really applied.
    std::uint32_t DoubleClickTime() const { return Shown.Display->Settings().DoubleClickTime; }

    // Whether a second press gap milliseconds after the first at a cell counts as double there.
    bool PressesAreDouble(std::uint32_t gap) {
        // The handler runs for both presses and the second overwrites the first's result. It
        // refers to this local, so it must be taken off before returning.
        bool secondIsDouble = false;
        TLabel* label = Form1->CellLabels()[0];
        label->OnMouseDown = [&](TObject*, TMouseButton, TShiftState shift, int, int) {
            secondIsDouble = shift.Contains(ssDouble);
        };
        const TRect box = CellBox(1);
        const TPoint at{box.Left + 30, box.Top + 18};
        // With Clock at 100000 and a gap of 700, the presses come at 100000 and 100700, each
        // released 1 ms later.
        for (const std::uint32_t time : {Clock, Clock + gap}) {
            Shown.Display->SetTime(time);
            Shown.Display->MouseDown(at.X, at.Y);
            Shown.Display->SetTime(time + 1);
            Shown.Display->MouseUp(at.X, at.Y);
        }
        // Moves the next pair far beyond any interval used here, so its first press cannot pair
        // with this one's second.
        Clock += 100000;
        Shown.App.ProcessMessages();
        label->OnMouseDown = nullptr;
        return secondIsDouble;
    }

    // The order of these members matters: the portal needs the application and the bus's address,
    // and the reader needs the application. Destruction runs backwards, so the reader and the
    // portal go before the daemon is stopped.
    TPrivateBus Bus;
    TShownForm1<THeadlessDisplay> Shown;
    TFakePortal Portal;
    TPortalSettings Reader{Shown.App};
    std::vector<std::string> Reports;
    std::uint32_t Clock = 100000;
};

} // namespace

TEST_F(PortalSettingsTest, TheDoubleClickTimeIsReadAndFollowed) {
    Portal.Values = {{Gnome, GnomeKey, Int32(800)}, {"org.gnome.desktop.interface", "x", Int32(1)}};
    // Shows that the default is too short for 700 ms, so the same gap counting as double later is
    // due to the 800 read.
    ASSERT_FALSE(PressesAreDouble(700));
    StartAndSettle();
    EXPECT_EQ(Reader.Stage(), TPortalSettings::TStage::Following);
    EXPECT_EQ(DoubleClickTime(), 800U);
    EXPECT_TRUE(PressesAreDouble(700));

    Portal.Change({Gnome, GnomeKey, Int32(300)});
    ASSERT_TRUE(Await([&] { return DoubleClickTime() == 300U; }));
    EXPECT_FALSE(PressesAreDouble(400));
    EXPECT_TRUE(PressesAreDouble(250));
    // A key the toolkit does not read changes nothing.
    Portal.Change({Gnome, "speed", Int32(4000)});
    Settle();
    EXPECT_EQ(DoubleClickTime(), 300U);
    // The change to 300 came from the signal's own value, without a second ReadAll.
    EXPECT_EQ(Portal.Calls, 1);
    // The message is evaluated only on failure, when there is a first report to show.
    EXPECT_TRUE(Reports.empty()) << Reports.front();
}

// KDE's value is below GNOME's 800 at first (250) and above it later (1200), so the choice cannot
// rest on which is smaller or larger.
TEST_F(PortalSettingsTest, KdesValueGivenAsTextWinsOverGnomes) {
    Portal.Values = {{Gnome, GnomeKey, Int32(800)}, {Kde, KdeKey, Text("250")}};
    StartAndSettle();
    EXPECT_EQ(DoubleClickTime(), 250U);
    Portal.Change({Kde, KdeKey, Text("1200")});
    ASSERT_TRUE(Await([&] { return DoubleClickTime() == 1200U; }));
    EXPECT_TRUE(Reports.empty()) << Reports.front();
}

TEST_F(PortalSettingsTest, AValueThatCannotBeUsedKeepsTheDefaultAndIsToldOnce) {
    // The largest unsigned 64-bit value is reported as 9223372036854775807, the largest signed
    // one. Text must be a number as a whole: "400ms" is refused despite its leading digits.
    const struct {
        TEntry Entry;
        const char* Why;
    } cases[] = {
        {{Gnome, GnomeKey, Int32(0)}, "which is 0, not 1 to 5000 milliseconds"},
        {{Gnome, GnomeKey, Int32(5001)}, "which is 5001, not 1 to 5000 milliseconds"},
        {{Gnome, GnomeKey, Int32(-1)}, "which is -1, not 1 to 5000 milliseconds"},
        {{Gnome, GnomeKey, UInt64(~std::uint64_t(0))},
         "which is 9223372036854775807, not 1 to 5000 milliseconds"},
        {{Gnome, GnomeKey, Boolean(true)}, "which is of the D-Bus type 'b', not a whole number"},
        {{Gnome, GnomeKey, Text("fast")}, "which is text that holds no whole number"},
        {{Kde, KdeKey, Text("400ms")}, "which is text that holds no whole number"},
        {{Kde, KdeKey, Text("")}, "which is text that holds no whole number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Why);
        Reports.clear();
        // A reader of its own for each case, so that a complaint already made in one case cannot
        // silence the next.
        TPortalSettings reader(Shown.App);
        reader.OnReport = [this](const std::string& line) { Reports.push_back(line); };
        Portal.Values = {c.Entry};
        reader.Start();
        ASSERT_TRUE(Await([&] { return !Reports.empty(); }));
        // Gives a second report time to arrive before the count is checked.
        Settle();
        EXPECT_EQ(reader.Stage(), TPortalSettings::TStage::Following);
        EXPECT_EQ(DoubleClickTime(), DefaultDoubleClickTime);
        ASSERT_EQ(Reports.size(), 1U);
        EXPECT_EQ(Reports[0], "the desktop's settings portal sets " + c.Entry.Namespace + " " +
                                  c.Entry.Key + ", " + c.Why + "; it is left out");
    }
}

TEST_F(PortalSettingsTest, AChangeToAValueThatCannotBeUsedGoesBackToTheDefault) {
    Portal.Values = {{Gnome, GnomeKey, Int32(800)}};
    StartAndSettle();
    ASSERT_EQ(DoubleClickTime(), 800U);
    Portal.Change({Gnome, GnomeKey, Text("slow")});
    ASSERT_TRUE(Await([&] { return DoubleClickTime() == DefaultDoubleClickTime; }));
    ASSERT_EQ(Reports.size(), 1U);
    EXPECT_NE(Reports[0].find("double-click, which is text that holds no whole number"),
              std::string::npos)
        << Reports[0];
    // Told once while it stands, again only once it has been well in between.
    Portal.Change({Gnome, GnomeKey, Text("slow")});
    Settle();
    EXPECT_EQ(Reports.size(), 1U);
    // A usable value in between makes the next bad one news again, hence the second report.
    Portal.Change({Gnome, GnomeKey, Int32(450)});
    ASSERT_TRUE(Await([&] { return DoubleClickTime() == 450U; }));
    Portal.Change({Gnome, GnomeKey, Text("slow")});
    ASSERT_TRUE(Await([&] { return Reports.size() == 2U; }));
}

TEST_F(PortalSettingsTest, AnAnswerOfAnotherShapeKeepsTheDefaultAndSaysSo) {
    // A lone string where the dictionary of namespaces belongs. Unlike a single bad value, which
    // leaves the reader Following, this ends in GivenUp.
    Portal.Answer = [](sd_bus_message* m) { return sd_bus_message_append(m, "s", "settings"); };
    StartAndSettle();
    EXPECT_EQ(Reader.Stage(), TPortalSettings::TStage::GivenUp);
    EXPECT_EQ(DoubleClickTime(), DefaultDoubleClickTime);
    ASSERT_EQ(Reports.size(), 1U);
    EXPECT_NE(Reports[0].find("answered ReadAll with something other than"), std::string::npos)
        << Reports[0];
}

TEST_F(PortalSettingsTest, ASignalFromAnotherProgramIsNotThePortals) {
    Portal.Values = {{Gnome, GnomeKey, Int32(800)}};
    StartAndSettle();
    // Same bus, path, interface and signal name as the portal's; only the sender differs.
    TFakePortal impostor(Shown.App, Bus.Address(), false);
    impostor.Change({Gnome, GnomeKey, Int32(200)});
    Settle();
    EXPECT_EQ(DoubleClickTime(), 800U);
}

TEST_F(PortalSettingsTest, NoPortalNoSessionBusAndADisplayWithSettingsOfItsOwnSayNothing) {
    // A running bus on which nobody owns the portal's name: the reader asks and gives up. It has a
    // folder of its own because the configuration's file name differs only by process.
    TPrivateBus empty(std::string(PORTAL_TEST_FOLDER) + "/empty");
    setenv("DBUS_SESSION_BUS_ADDRESS", empty.Address().c_str(), 1);
    StartAndSettle();
    EXPECT_EQ(Reader.Stage(), TPortalSettings::TStage::GivenUp);

    // Nothing listens at this path, so the stage is already settled when Start returns, with no
    // waiting.
    setenv("DBUS_SESSION_BUS_ADDRESS",
           ("unix:path=" + std::string(PORTAL_TEST_FOLDER) + "/none").c_str(), 1);
    TPortalSettings noBus(Shown.App);
    noBus.OnReport = Reader.OnReport;
    noBus.Start();
    EXPECT_EQ(noBus.Stage(), TPortalSettings::TStage::NotAsked);

    // The portal is reachable again and offers 800, so only the display's refusal keeps it from
    // being asked, as the zero calls confirm.
    setenv("DBUS_SESSION_BUS_ADDRESS", Bus.Address().c_str(), 1);
    Portal.Values = {{Gnome, GnomeKey, Int32(800)}};
    Shown.Display->SetTakesServiceSettings(false);
    TPortalSettings ownSettings(Shown.App);
    ownSettings.OnReport = Reader.OnReport;
    ownSettings.Start();
    Settle();
    EXPECT_EQ(ownSettings.Stage(), TPortalSettings::TStage::NotAsked);
    EXPECT_EQ(Portal.Calls, 0);

    EXPECT_EQ(DoubleClickTime(), DefaultDoubleClickTime);
    EXPECT_TRUE(Reports.empty()) << Reports.front();
}

// The display's settings on a real server (run under scripts/with-xvfb.sh), with the tests' own
// settings manager (XSettingsManager.cpp) and xrdb: what Settings() says with either source or
// both, and what a change of either while the display is open brings: one SettingsChanged for
// every window, then the new settings. A manager's value that cannot be read is survived, and
// told once on standard error.
//
//   x11_settings_test MANAGER [gtest options]

#include "toolkit/backend/x11/X11Display.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

extern char** environ;

namespace {

std::string ManagerPath;

constexpr auto WaitLimit = std::chrono::seconds(20);

template <typename T>
std::unique_ptr<T, decltype(&std::free)> Owned(T* reply) {
    return {reply, &std::free};
}

// Runs xrdb with the arguments, the text on its standard input; xrdb has the server take
// everything before it ends.
void Xrdb(const std::string& arguments, const std::string& text = "") {
    FILE* xrdb = popen(("xrdb " + arguments).c_str(), "w");
    ASSERT_NE(xrdb, nullptr) << "cannot run xrdb";
    std::fputs(text.c_str(), xrdb);
    ASSERT_EQ(pclose(xrdb), 0) << "xrdb " << arguments << " failed";
}

// The tests' settings manager as a child process, driven through its standard input.
class TManager {
public:
    TManager() {
        int in[2];
        int out[2];
        if (pipe(in) != 0 || pipe(out) != 0) {
            throw std::runtime_error("no pipes for the settings manager");
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, in[1]);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        char* argv[] = {ManagerPath.data(), nullptr};
        const int error = posix_spawn(&FPid, ManagerPath.c_str(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        close(out[1]);
        FIn = fdopen(in[1], "w");
        FOut = fdopen(out[0], "r");
        if (error != 0) {
            throw std::runtime_error("cannot start " + ManagerPath + ": " + std::strerror(error));
        }
        Await("ready");
    }
    ~TManager() { Quit(); }
    TManager(const TManager&) = delete;
    TManager& operator=(const TManager&) = delete;

    // Sends the commands, then publishes them and waits until the server has them.
    void Publish(const std::string& commands) { Send(commands + "publish\n"); }
    // Publishes these bytes, given in hex, as they are.
    void PublishRaw(const std::string& hex) { Send("raw " + hex + "\n"); }
    // Ends the manager, which gives up the selection, and checks that it ended well.
    void Quit() {
        if (FPid == 0) {
            return;
        }
        std::fclose(FIn);
        int status = 0;
        waitpid(FPid, &status, 0);
        std::fclose(FOut);
        FPid = 0;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the manager failed";
    }

private:
    void Send(const std::string& commands) {
        std::fputs(commands.c_str(), FIn);
        std::fflush(FIn);
        Await("published");
    }
    void Await(const std::string& word) {
        char line[256];
        while (std::fgets(line, sizeof line, FOut) != nullptr) {
            if (std::string(line) == word + "\n") {
                return;
            }
        }
        throw std::runtime_error("the settings manager ended before it said " + word);
    }

    pid_t FPid = 0;
    FILE* FIn = nullptr;
    FILE* FOut = nullptr;
};

class X11SettingsTest : public ::testing::Test {
protected:
    X11SettingsTest() : FConnection(xcb_connect(nullptr, nullptr)) {
        // No resource files: the display's resources are what xrdb loads, or nothing.
        setenv("HOME", "no-home", 1);
        unsetenv("XENVIRONMENT");
        Xrdb("-remove");
    }
    ~X11SettingsTest() override { xcb_disconnect(FConnection); }

    void Open() {
        Display = OpenX11Display();
        TWindowParams params;
        params.Caption = "settings";
        params.ClientWidth = 20;
        params.ClientHeight = 20;
        params.ApplicationTitle = "Evens";
        Window = Display->CreateNativeWindow(params);
    }

    // The kinds of the events the display hands out until a close request that is sent now
    // arrives: the server sends it after the events of every change it has taken before.
    std::vector<TInputEvent::TKind> EventsBeforeClose() {
        SendClose();
        std::vector<TInputEvent::TKind> kinds;
        TInputEvent event;
        const auto deadline = std::chrono::steady_clock::now() + WaitLimit;
        while (Display->WaitEvent(event, deadline) == TWaitResult::Event &&
               event.Kind != TInputEvent::CloseRequest) {
            kinds.push_back(event.Kind);
            if (event.Kind == TInputEvent::SettingsChanged) {
                EXPECT_EQ(event.Window, nullptr) << "a change of the settings for one window";
            }
        }
        EXPECT_EQ(event.Kind, TInputEvent::CloseRequest) << "the close request never came";
        return kinds;
    }

    // Sets RESOURCE_MANAGER to the bytes as they are, in one request (XCB makes it a big
    // one): one change.
    void SetResourceManager(const std::string& bytes) {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(FConnection)).data->root;
        xcb_change_property(FConnection, XCB_PROP_MODE_REPLACE, root, XCB_ATOM_RESOURCE_MANAGER,
                            XCB_ATOM_STRING, 8, std::uint32_t(bytes.size()), bytes.data());
        Owned(xcb_get_input_focus_reply(FConnection, xcb_get_input_focus(FConnection), nullptr));
        ASSERT_EQ(xcb_connection_has_error(FConnection), 0) << "the resources were not set";
    }

    const std::vector<TInputEvent::TKind> OneChange{TInputEvent::SettingsChanged};
    const std::vector<TInputEvent::TKind> NoChange{};

    std::unique_ptr<TDisplay> Display;
    std::unique_ptr<TNativeWindow> Window;

private:
    xcb_atom_t Atom(const char* name) {
        auto reply = Owned(xcb_intern_atom_reply(
            FConnection, xcb_intern_atom(FConnection, 0, std::uint16_t(std::strlen(name)), name),
            nullptr));
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    // The window of this process: the root's child with its _NET_WM_PID.
    xcb_window_t OwnWindow() {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(FConnection)).data->root;
        const xcb_atom_t pidAtom = Atom("_NET_WM_PID");
        auto tree =
            Owned(xcb_query_tree_reply(FConnection, xcb_query_tree(FConnection, root), nullptr));
        const int count = tree ? xcb_query_tree_children_length(tree.get()) : 0;
        const xcb_window_t* children = tree ? xcb_query_tree_children(tree.get()) : nullptr;
        for (int i = 0; i < count; ++i) {
            auto pid = Owned(xcb_get_property_reply(
                FConnection,
                xcb_get_property(FConnection, 0, children[i], pidAtom, XCB_ATOM_CARDINAL, 0, 1),
                nullptr));
            if (pid && xcb_get_property_value_length(pid.get()) == 4 &&
                *static_cast<const std::uint32_t*>(xcb_get_property_value(pid.get())) ==
                    std::uint32_t(getpid())) {
                return children[i];
            }
        }
        return XCB_WINDOW_NONE;
    }

    void SendClose() {
        const xcb_window_t window = OwnWindow();
        ASSERT_NE(window, xcb_window_t(XCB_WINDOW_NONE)) << "the test's window is not there";
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = Atom("WM_PROTOCOLS");
        message.data.data32[0] = Atom("WM_DELETE_WINDOW");
        char raw[32];
        std::memcpy(raw, &message, sizeof raw);
        xcb_send_event(FConnection, 0, window, 0, raw);
        Owned(xcb_get_input_focus_reply(FConnection, xcb_get_input_focus(FConnection), nullptr));
    }

    xcb_connection_t* FConnection;
};

TEST_F(X11SettingsTest, TheManagersValuesWinAndTheResourcesFillIn) {
    Xrdb("-merge", "Xft.dpi: 120\n*doubleClickTime: 300\nXft.antialias: 0\nevens.look: classic\n");
    TManager manager;
    manager.Publish("int Xft/DPI 196608\nint Net/DoubleClickTime 250\n"
                    "string Gtk/CursorThemeName Adwaita\nint Gtk/CursorThemeSize 32\n");
    Open();
    const TDesktopSettings settings = Display->Settings();
    EXPECT_EQ(settings.Density, 192);
    EXPECT_EQ(settings.DoubleClickTime, 250U);
    EXPECT_EQ(settings.CursorTheme, "Adwaita");
    EXPECT_EQ(settings.CursorSize, 32);
    EXPECT_EQ(settings.Text.Antialias, false);
    EXPECT_TRUE(settings.ClassicLook);
}

TEST_F(X11SettingsTest, AChangeOfTheManagersDensityIsOneSettingsChanged) {
    TManager manager;
    manager.Publish("int Xft/DPI 98304\n");
    Open();
    EXPECT_EQ(Display->Settings().Density, 96);
    manager.Publish("int Xft/DPI 196608\n");
    EXPECT_EQ(EventsBeforeClose(), OneChange);
    EXPECT_EQ(Display->Settings().Density, 192);
    // Published again as it is: nothing changed.
    manager.Publish("");
    EXPECT_EQ(EventsBeforeClose(), NoChange);
}

TEST_F(X11SettingsTest, AMergeOfResourcesIsOneSettingsChangedWhereTheyDecide) {
    Open();
    EXPECT_EQ(Display->Settings().Density, 96);
    Xrdb("-merge", "Xft.dpi: 192\n");
    EXPECT_EQ(EventsBeforeClose(), OneChange);
    EXPECT_EQ(Display->Settings().Density, 192);
    Xrdb("-merge", "*unrelated: 1\n");
    EXPECT_EQ(EventsBeforeClose(), NoChange);

    // With a manager naming the density, a resource for it changes nothing.
    TManager manager;
    manager.Publish("int Xft/DPI 98304\n");
    EXPECT_EQ(EventsBeforeClose(), OneChange);
    EXPECT_EQ(Display->Settings().Density, 96);
    Xrdb("-merge", "Xft.dpi: 144\n");
    EXPECT_EQ(EventsBeforeClose(), NoChange);
    // What the manager leaves unset still follows the resources.
    Xrdb("-merge", "*doubleClickTime: 321\n");
    EXPECT_EQ(EventsBeforeClose(), OneChange);
    EXPECT_EQ(Display->Settings().DoubleClickTime, 321U);
}

TEST_F(X11SettingsTest, AManagerComingAndGoingIsFollowed) {
    Xrdb("-merge", "Xft.dpi: 144\n");
    Open();
    EXPECT_EQ(Display->Settings().Density, 144);
    {
        TManager manager;
        manager.Publish("int Xft/DPI 196608\n");
        // Its announcement comes before its settings, and the first reading may see none yet:
        // either way the density changes once.
        EXPECT_EQ(EventsBeforeClose(), OneChange);
        EXPECT_EQ(Display->Settings().Density, 192);
        manager.Quit();
    }
    EXPECT_EQ(EventsBeforeClose(), OneChange);
    EXPECT_EQ(Display->Settings().Density, 144);
}

TEST_F(X11SettingsTest, SettingsThatCannotBeReadAreLeftOutAndToldOnce) {
    Xrdb("-merge", "Xft.dpi: 144\n");
    TManager manager;
    manager.Publish("int Xft/DPI 196608\n");
    Open();
    EXPECT_EQ(Display->Settings().Density, 192);

    // A byte order that does not exist.
    const std::string broken = "020000000100000000000000";
    testing::internal::CaptureStderr();
    manager.PublishRaw(broken);
    const std::vector<TInputEvent::TKind> first = EventsBeforeClose();
    manager.PublishRaw(broken);
    const std::vector<TInputEvent::TKind> second = EventsBeforeClose();
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(first, OneChange);
    EXPECT_EQ(second, NoChange);
    EXPECT_EQ(Display->Settings().Density, 144);
    EXPECT_NE(told.find("(XSETTINGS, window 0x"), std::string::npos) << told;
    EXPECT_NE(told.find(") are left out: its first byte is 2, which names no byte order\n"),
              std::string::npos)
        << told;
    EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;

    manager.Publish("");
    EXPECT_EQ(EventsBeforeClose(), OneChange);
    EXPECT_EQ(Display->Settings().Density, 192);
}

// "Xft.dpi: 144", then a comment that fills the text to bytes in all.
std::string DensityResourcesOf(std::size_t bytes) {
    std::string text = "Xft.dpi: 144\n!";
    text.append(bytes - text.size() - 1, 'x');
    return text + "\n";
}

TEST_F(X11SettingsTest, ResourcesLargerThanTheBoundAreLeftOutAndTheFilesReadInstead) {
    const std::string home = "resource-home";
    ASSERT_EQ(std::system(("mkdir -p " + home).c_str()), 0);
    FILE* file = std::fopen((home + "/.Xresources").c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("Xft.dpi: 120\n", file);
    std::fclose(file);
    setenv("HOME", home.c_str(), 1);

    // At the bound, all of it is read.
    SetResourceManager(DensityResourcesOf(4U << 20U));
    testing::internal::CaptureStderr();
    Open();
    EXPECT_EQ(Display->Settings().Density, 144);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    // One byte more, and none of it: the file decides, and the change says why, once.
    testing::internal::CaptureStderr();
    SetResourceManager(DensityResourcesOf((4U << 20U) + 1));
    EXPECT_EQ(EventsBeforeClose(), OneChange);
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Display->Settings().Density, 120);
    EXPECT_NE(told.find(": the X resources of the display (RESOURCE_MANAGER) are left out: it is "
                        "4194305 bytes, larger than the 4 MB (4194304 bytes) read; the resource "
                        "files are read in their place\n"),
              std::string::npos)
        << told;
    EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
    Window.reset();
    Display.reset();
    SetResourceManager("");
}

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: x11_settings_test MANAGER [gtest options]\n");
        return 2;
    }
    ManagerPath = argv[1];
    // A manager that ends early must not end the test with it.
    std::signal(SIGPIPE, SIG_IGN);
    return RUN_ALL_TESTS();
}

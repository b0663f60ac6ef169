// Measures how long a program takes from being started to showing its first frame on X, what it
// costs by then, whether it rests afterwards, and how fast it answers a press.
//
//   drill_startup_probe X Y RRGGBB [--press PX PY RRGGBB[,RRGGBB...] [--new-task BX BY]]
//                       [--resources FILE] [--child-display NAME] [--mark PID]
//                       -- COMMAND [ARGS...]
//
// The probe watches the root window for a newly mapped child, starts COMMAND, waits for the
// mapping and then reads the pixel at (X, Y) of that window until it has the colour RRGGBB (hex):
// a pixel that only the finished first paint gives. At that moment it takes the program's CPU
// time (user and system) and its peak resident memory (VmHWM); then it waits two seconds and
// takes the CPU time spent meanwhile. With --press it then moves the pointer to (PX, PY) of the
// window, lets the program settle, presses the first button there through XTEST and reads that
// pixel until it has one of the colours given. With --new-task it then presses at (BX, BY), the
// button that gives a new task (a click: pressed and released at once), and reads the pixel of
// the press until it is white again. With --resources the first screen's RESOURCE_MANAGER holds
// the bytes of FILE, as they are, while COMMAND runs, and is removed afterwards. It prints one
// line:
//
//   FIRST_MS PEAK_KB CPU_MS IDLE_CPU_MS PRESS_MS NEW_TASK_MS
//
// milliseconds from the start of COMMAND to the first frame, the peak memory in kB, the CPU time
// until the first frame, the CPU time of the two seconds after it, the milliseconds from the
// press to its pixel and from the new task's press to its pixel ("-" without them), then ends
// the program. Run it without a window manager, so that the window is the root's own child.
//
// --child-display gives COMMAND a DISPLAY of its own (a link to the same server, say) while the
// probe watches the server directly. --mark sends SIGUSR1 to PID at the bounds of what is
// measured, so that a link that counts traffic (x11_link_proxy) can tell it apart: half a second
// after the first frame, right before the press, and half a second after the press's and the
// new task's answers (and their releases), the half second letting the rest of a frame arrive.

#include "bench/ProcessFigures.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace {

struct TFreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <class T>
using TReply = std::unique_ptr<T, TFreeDeleter>;

using TClock = std::chrono::steady_clock;

constexpr auto PollPause = std::chrono::microseconds(200);
constexpr auto GiveUpAfter = std::chrono::seconds(20);
// How long the CPU time after the first frame is watched.
constexpr auto IdleSpan = std::chrono::seconds(2);
// Time for the program to take the pointer's arrival before the press, so that only the press
// itself is timed.
constexpr auto SettleAfterMotion = std::chrono::milliseconds(100);
// Time for the rest of a frame to arrive after its pixel has been seen, before a mark.
constexpr auto SettleBeforeMark = std::chrono::milliseconds(500);
constexpr long White = 0xFFFFFF;

// The point to press and the colours that show the press was answered.
struct TPressCheck {
    int X = 0;
    int Y = 0;
    std::vector<long> Colours;
};

struct TPoint {
    int X = 0;
    int Y = 0;
};

[[noreturn]] void Fail(const std::string& message) {
    std::fprintf(stderr, "drill_startup_probe: %s\n", message.c_str());
    std::exit(2);
}

// Ends the program started and fails.
[[noreturn]] void GiveUp(pid_t pid, const std::string& why) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    Fail(why);
}

// The colour of one pixel of a window as 0xRRGGBB, or -1 while the window cannot be read yet.
long PixelAt(xcb_connection_t* connection, xcb_window_t window, int x, int y) {
    xcb_get_image_cookie_t cookie =
        xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, static_cast<std::int16_t>(x),
                      static_cast<std::int16_t>(y), 1, 1, ~0U);
    xcb_generic_error_t* error = nullptr;
    TReply<xcb_get_image_reply_t> reply{xcb_get_image_reply(connection, cookie, &error)};
    std::free(error);
    if (reply == nullptr || xcb_get_image_data_length(reply.get()) < 4) {
        return -1;
    }
    std::uint32_t pixel = 0;
    const std::uint8_t* data = xcb_get_image_data(reply.get());
    for (int i = 3; i >= 0; --i) {
        pixel = (pixel << 8U) | data[i]; // a 24-bit TrueColor visual, least significant byte first
    }
    return static_cast<long>(pixel & 0xFFFFFFU);
}

struct TArguments {
    int X = 0;
    int Y = 0;
    long Colour = 0;
    std::optional<TPressCheck> Press;
    std::optional<TPoint> NewTask;
    std::optional<std::string> ResourcesFile;
    std::optional<std::string> ChildDisplay;
    pid_t Mark = 0;
    char** Command = nullptr;
};

int ParseNumber(const std::string& text) {
    std::size_t used = 0;
    int number = 0;
    try {
        number = std::stoi(text, &used);
    } catch (const std::logic_error&) {
        used = 0;
    }
    if (used == 0 || used != text.size()) {
        Fail("'" + text + "' is no whole number");
    }
    return number;
}

TArguments ParseArguments(int argc, char** argv) {
    const std::string usage =
        "usage: drill_startup_probe X Y RRGGBB [--press PX PY RRGGBB[,RRGGBB...] [--new-task BX "
        "BY]] [--resources FILE] [--child-display NAME] [--mark PID] -- COMMAND [ARGS...]";
    std::vector<std::string> words(argv + 1, argv + argc);
    if (words.size() < 5) {
        Fail(usage);
    }
    TArguments arguments;
    arguments.X = ParseNumber(words[0]);
    arguments.Y = ParseNumber(words[1]);
    arguments.Colour = ParseColour(words[2]);
    std::size_t next = 3;
    if (words[next] == "--press") {
        if (words.size() < next + 6) {
            Fail(usage);
        }
        TPressCheck press{ParseNumber(words[next + 1]), ParseNumber(words[next + 2]), {}};
        std::istringstream colours(words[next + 3]);
        for (std::string colour; std::getline(colours, colour, ',');) {
            press.Colours.push_back(ParseColour(colour));
        }
        arguments.Press = press;
        next += 4;
        if (next + 2 < words.size() && words[next] == "--new-task") {
            arguments.NewTask = TPoint{ParseNumber(words[next + 1]), ParseNumber(words[next + 2])};
            next += 3;
        }
    }
    if (next + 1 < words.size() && words[next] == "--resources") {
        arguments.ResourcesFile = words[next + 1];
        next += 2;
    }
    if (next + 1 < words.size() && words[next] == "--child-display") {
        arguments.ChildDisplay = words[next + 1];
        next += 2;
    }
    if (next + 1 < words.size() && words[next] == "--mark") {
        arguments.Mark = ParseNumber(words[next + 1]);
        if (arguments.Mark <= 0) {
            Fail("--mark wants the id of a running process");
        }
        next += 2;
    }
    if (next >= words.size() || words[next] != "--" || next + 1 >= words.size()) {
        Fail(usage);
    }
    arguments.Command = argv + 1 + next + 1;
    return arguments;
}

xcb_window_t WaitForWindow(xcb_connection_t* connection, xcb_window_t root, pid_t pid,
                           const std::string& name, TClock::time_point start) {
    while (true) {
        TReply<xcb_generic_event_t> event{xcb_poll_for_event(connection)};
        if (event == nullptr) {
            if (xcb_connection_has_error(connection) != 0) {
                GiveUp(pid, "the connection to the display broke");
            }
            if (waitpid(pid, nullptr, WNOHANG) == pid) {
                Fail(name + " ended before it showed a window");
            }
            if (TClock::now() - start > GiveUpAfter) {
                GiveUp(pid, name + " showed no window in time");
            }
            std::this_thread::sleep_for(PollPause);
            continue;
        }
        if ((event->response_type & 0x7F) == XCB_MAP_NOTIFY) {
            auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event.get());
            if (map->event == root) {
                return map->window;
            }
        }
    }
}

// Reads the pixel until it has one of the colours, and gives the moment it was seen.
TClock::time_point WaitForPixel(xcb_connection_t* connection, xcb_window_t window, pid_t pid, int x,
                                int y, const std::vector<long>& colours) {
    const auto start = TClock::now();
    while (true) {
        const long pixel = PixelAt(connection, window, x, y);
        for (long colour : colours) {
            if (pixel == colour) {
                return TClock::now();
            }
        }
        if (TClock::now() - start > GiveUpAfter) {
            char seen[16];
            std::snprintf(seen, sizeof seen, "%06lx", static_cast<unsigned long>(pixel));
            GiveUp(pid, "the pixel at " + std::to_string(x) + "," + std::to_string(y) +
                            " never took the colour awaited; it stays " + seen);
        }
        std::this_thread::sleep_for(PollPause);
    }
}

void FakeInput(xcb_connection_t* connection, xcb_window_t root, std::uint8_t type,
               std::uint8_t detail, int x = 0, int y = 0) {
    xcb_test_fake_input(connection, type, detail, XCB_CURRENT_TIME, root,
                        static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 0);
}

void RoundTrip(xcb_connection_t* connection) {
    TReply<xcb_get_input_focus_reply_t> sync{
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr)};
}

// Tells the process that counts the traffic that a part of the measuring ends here.
void Mark(pid_t counter) {
    if (counter > 0 && kill(counter, SIGUSR1) != 0) {
        Fail("cannot signal process " + std::to_string(counter) + " given with --mark");
    }
}

// How a press is made: the button held while the answer is awaited (a cell answers the press),
// or pressed and released at once (a button answers the click).
enum class TPressKind { Hold, Click };

// Presses the first button at a point of the window and gives the milliseconds until the pixel
// to watch shows that the program has answered; marks right before the press and once the
// answer and the release have settled.
double TimePress(xcb_connection_t* connection, xcb_window_t root, xcb_window_t window, pid_t pid,
                 TPoint at, const TPressCheck& press, TPressKind kind, pid_t counter) {
    const xcb_query_extension_reply_t* xtest = xcb_get_extension_data(connection, &xcb_test_id);
    if (xtest == nullptr || xtest->present == 0) {
        GiveUp(pid, "the X server offers no XTEST extension, so no press can be made");
    }
    TReply<xcb_translate_coordinates_reply_t> where{xcb_translate_coordinates_reply(
        connection,
        xcb_translate_coordinates(connection, window, root, static_cast<std::int16_t>(at.X),
                                  static_cast<std::int16_t>(at.Y)),
        nullptr)};
    if (!where) {
        GiveUp(pid, "the window's place on the screen cannot be found");
    }
    FakeInput(connection, root, XCB_MOTION_NOTIFY, 0, where->dst_x, where->dst_y);
    RoundTrip(connection);
    std::this_thread::sleep_for(SettleAfterMotion);
    for (long colour : press.Colours) {
        if (PixelAt(connection, window, press.X, press.Y) == colour) {
            GiveUp(pid, "the pixel to watch at " + std::to_string(press.X) + "," +
                            std::to_string(press.Y) + " shows the answer before the press");
        }
    }
    Mark(counter);
    const auto pressed = TClock::now();
    FakeInput(connection, root, XCB_BUTTON_PRESS, XCB_BUTTON_INDEX_1);
    if (kind == TPressKind::Click) {
        FakeInput(connection, root, XCB_BUTTON_RELEASE, XCB_BUTTON_INDEX_1);
    }
    xcb_flush(connection);
    const auto answered = WaitForPixel(connection, window, pid, press.X, press.Y, press.Colours);
    if (kind == TPressKind::Hold) {
        FakeInput(connection, root, XCB_BUTTON_RELEASE, XCB_BUTTON_INDEX_1);
    }
    RoundTrip(connection);
    std::this_thread::sleep_for(SettleBeforeMark);
    Mark(counter);
    return std::chrono::duration<double, std::milli>(answered - pressed).count();
}

// The bytes of a file, read whole.
std::string FileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    if (!file) {
        Fail("cannot read " + path);
    }
    return bytes.str();
}

// Sets the root's RESOURCE_MANAGER to the bytes, in pieces that fit any request.
void SetResources(xcb_connection_t* connection, xcb_window_t root, const std::string& bytes) {
    constexpr std::size_t Piece = 65536;
    xcb_delete_property(connection, root, XCB_ATOM_RESOURCE_MANAGER);
    for (std::size_t at = 0; at < bytes.size(); at += Piece) {
        const std::size_t length = std::min(Piece, bytes.size() - at);
        xcb_change_property(connection, XCB_PROP_MODE_APPEND, root, XCB_ATOM_RESOURCE_MANAGER,
                            XCB_ATOM_STRING, 8, static_cast<std::uint32_t>(length),
                            bytes.data() + at);
    }
    RoundTrip(connection);
}

} // namespace

int Probe(int argc, char** argv) {
    const TArguments arguments = ParseArguments(argc, argv);
    const std::string name = arguments.Command[0];

    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        Fail("cannot open the display named by DISPLAY");
    }
    xcb_prefetch_extension_data(connection, &xcb_test_id);
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const std::uint32_t mask[] = {XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY};
    xcb_change_window_attributes(connection, screen->root, XCB_CW_EVENT_MASK, mask);
    if (arguments.ResourcesFile) {
        SetResources(connection, screen->root, FileBytes(*arguments.ResourcesFile));
    }
    // A round trip: the selection is in force before the program can map anything.
    RoundTrip(connection);

    const auto start = TClock::now();
    pid_t pid = fork();
    if (pid < 0) {
        Fail("cannot fork");
    }
    if (pid == 0) {
        if (arguments.ChildDisplay) {
            setenv("DISPLAY", arguments.ChildDisplay->c_str(), 1);
        }
        execvp(arguments.Command[0], arguments.Command);
        std::fprintf(stderr, "drill_startup_probe: cannot run %s\n", arguments.Command[0]);
        _exit(127);
    }

    const xcb_window_t window = WaitForWindow(connection, screen->root, pid, name, start);
    const auto shown =
        WaitForPixel(connection, window, pid, arguments.X, arguments.Y, {arguments.Colour});
    const double cpu = CpuMilliseconds(pid);
    const long peak = PeakResidentKilobytes(pid);
    std::this_thread::sleep_for(SettleBeforeMark);
    Mark(arguments.Mark);
    std::this_thread::sleep_for(IdleSpan - SettleBeforeMark);
    const double idle = CpuMilliseconds(pid) - cpu;
    const auto milliseconds = [](double value) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", value);
        return std::string(text);
    };
    std::string press = "-";
    std::string newTask = "-";
    if (arguments.Press) {
        const TPressCheck& check = *arguments.Press;
        press = milliseconds(TimePress(connection, screen->root, window, pid, {check.X, check.Y},
                                       check, TPressKind::Hold, arguments.Mark));
        if (arguments.NewTask) {
            // The marked cell is open again, white, once the new task is shown.
            newTask = milliseconds(TimePress(connection, screen->root, window, pid,
                                             *arguments.NewTask, {check.X, check.Y, {White}},
                                             TPressKind::Click, arguments.Mark));
        }
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    if (arguments.ResourcesFile) {
        xcb_delete_property(connection, screen->root, XCB_ATOM_RESOURCE_MANAGER);
        RoundTrip(connection);
    }
    xcb_disconnect(connection);

    std::printf("%.2f %ld %.2f %.2f %s %s\n",
                std::chrono::duration<double, std::milli>(shown - start).count(), peak, cpu, idle,
                press.c_str(), newTask.c_str());
    return 0;
}

int main(int argc, char** argv) {
    try {
        return Probe(argc, argv);
    } catch (const std::exception& error) {
        Fail(error.what());
    }
}

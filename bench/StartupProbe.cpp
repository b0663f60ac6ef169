// Measures how long a program takes from being started to showing its first frame on X, and how
// much memory it holds by then.
//
//   drill_startup_probe X Y RRGGBB -- COMMAND [ARGS...]
//
// The probe watches the root window for a newly mapped child, starts COMMAND, waits for the
// mapping and then reads the pixel at (X, Y) of that window until it has the colour RRGGBB (hex):
// a pixel that only the finished first paint gives. It prints the milliseconds from the start of
// COMMAND to that moment and the program's peak resident memory (VmHWM) in kB, then ends the
// program. Run it without a window manager, so that the window is the root's own child.

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

struct TFreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <class T>
using TReply = std::unique_ptr<T, TFreeDeleter>;

constexpr auto PollPause = std::chrono::microseconds(200);
constexpr auto GiveUpAfter = std::chrono::seconds(20);

[[noreturn]] void Fail(const std::string& message) {
    std::fprintf(stderr, "drill_startup_probe: %s\n", message.c_str());
    std::exit(2);
}

// The peak resident set of a running process, from the kernel's status file.
long PeakResidentKilobytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    Fail("no VmHWM in the status of process " + std::to_string(pid));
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

} // namespace

int main(int argc, char** argv) {
    if (argc < 6 || std::string(argv[4]) != "--") {
        Fail("usage: drill_startup_probe X Y RRGGBB -- COMMAND [ARGS...]");
    }
    int x = std::atoi(argv[1]);
    int y = std::atoi(argv[2]);
    long colour = std::strtol(argv[3], nullptr, 16);

    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        Fail("cannot open the display named by DISPLAY");
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const std::uint32_t mask[] = {XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY};
    xcb_change_window_attributes(connection, screen->root, XCB_CW_EVENT_MASK, mask);
    // A round trip: the selection is in force before the program can map anything.
    TReply<xcb_get_input_focus_reply_t> sync{
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr)};

    auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid < 0) {
        Fail("cannot fork");
    }
    if (pid == 0) {
        execvp(argv[5], argv + 5);
        std::fprintf(stderr, "drill_startup_probe: cannot run %s\n", argv[5]);
        _exit(127);
    }

    auto giveUp = [&](const std::string& why) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        Fail(why);
    };
    xcb_window_t window = XCB_NONE;
    while (window == XCB_NONE) {
        TReply<xcb_generic_event_t> event{xcb_poll_for_event(connection)};
        if (event == nullptr) {
            if (xcb_connection_has_error(connection) != 0) {
                giveUp("the connection to the display broke");
            }
            if (waitpid(pid, nullptr, WNOHANG) == pid) {
                Fail(std::string(argv[5]) + " ended before it showed a window");
            }
            if (std::chrono::steady_clock::now() - start > GiveUpAfter) {
                giveUp(std::string(argv[5]) + " showed no window in time");
            }
            std::this_thread::sleep_for(PollPause);
            continue;
        }
        if ((event->response_type & 0x7F) == XCB_MAP_NOTIFY) {
            auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event.get());
            if (map->event == screen->root) {
                window = map->window;
            }
        }
    }
    while (PixelAt(connection, window, x, y) != colour) {
        if (std::chrono::steady_clock::now() - start > GiveUpAfter) {
            giveUp("the pixel at " + std::to_string(x) + "," + std::to_string(y) +
                   " never took the colour " + argv[3]);
        }
        std::this_thread::sleep_for(PollPause);
    }
    auto shown = std::chrono::steady_clock::now();
    long peak = PeakResidentKilobytes(pid);
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    xcb_disconnect(connection);

    std::printf("%.2f %ld\n", std::chrono::duration<double, std::milli>(shown - start).count(),
                peak);
    return 0;
}

// The Wayland display as the contract suite sees it, under a headless sway
// (scripts/with-wayland.sh): the windows are found by their titles in `swaymsg -t get_tree`
// (read with jq), the screen is read with grim, the pointer is a virtual one (the helper
// wayland_virtual_pointer, named by WAYLAND_TEST_POINTER, holds it) moved and pressed with
// `swaymsg seat - cursor`, and its look is the screenshot around it with the pointer drawn in. A
// close request is `swaymsg kill`, an exposure the window's trip to another workspace and back,
// and the connection breaks as when the compositor goes away: the display's socket is shut
// from this side, the probe itself holding no other.

#include "tests/toolkit/backend/DisplayProbe.h"
#include "tests/toolkit/backend/wayland/VirtualPointerProcess.h"
#include "toolkit/backend/wayland/WaylandDisplay.h"

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr auto Patience = 10s;
// The square around the pointer's hot spot that its look is read from.
constexpr int PointerBox = 32;

// Runs command through the shell and gives what it printed; raises when it fails.
std::string Run(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) {
        throw std::runtime_error("the probe cannot run: " + command);
    }
    std::string output;
    std::array<char, 65536> chunk{};
    std::size_t got = 0;
    while ((got = std::fread(chunk.data(), 1, chunk.size(), pipe.get())) > 0) {
        output.append(chunk.data(), got);
    }
    const int status = pclose(pipe.release());
    if (status != 0) {
        throw std::runtime_error("the probe's command failed (" + std::to_string(status) +
                                 "): " + command);
    }
    return output;
}

// A word for the shell, in single quotes.
std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// A caption as a regular expression that matches it alone, for sway's criteria.
std::string TitleCriteria(const std::string& caption) {
    std::string pattern = "^";
    for (const char c : caption) {
        if (std::string_view("\\^$.|?*+()[]{}\"").find(c) != std::string_view::npos) {
            pattern += '\\';
        }
        pattern += c;
    }
    return "[title=\"" + pattern + "$\"]";
}

struct TPlace {
    bool Visible = false;
    // The frame's corner, and the contents, on the screen.
    TPoint Frame;
    TRect Content;
};

class TWaylandContractProbe final : public TDisplayProbe {
public:
    TWaylandContractProbe() {
        // A write to a compositor that went away must fail, not end the process.
        std::signal(SIGPIPE, SIG_IGN);
        if (std::getenv("SWAYSOCK") == nullptr) {
            throw std::runtime_error("the Wayland probe needs sway (SWAYSOCK is not set); run "
                                     "it under scripts/with-wayland.sh");
        }
        FDisplay = OpenWaylandDisplay();
    }
    ~TWaylandContractProbe() override = default;
    TWaylandContractProbe(const TWaylandContractProbe&) = delete;
    TWaylandContractProbe& operator=(const TWaylandContractProbe&) = delete;

    TDisplay& Display() override { return *FDisplay; }
    bool HasRealTime() const override { return true; }

    std::unique_ptr<TNativeWindow> CreateWindow(const TWindowParams& params) override {
        std::unique_ptr<TNativeWindow> window = FDisplay->CreateNativeWindow(params);
        FWindows[window.get()] = {params.Caption, {params.Left, params.Top}};
        return window;
    }

    void AwaitShown(TNativeWindow& window) override {
        Await("the window \"" + Caption(window) + "\" to be shown",
              [&] { return PlaceOf(window).Visible; });
        // The compositor places every window in the middle, one over the other; the user
        // moves them apart, as this does, to where the test wanted them.
        const TPoint wanted = FWindows.at(&window).Wanted;
        Sway(TitleCriteria(Caption(window)) + " move position " + std::to_string(wanted.X) + " " +
             std::to_string(wanted.Y));
        // Its frame comes a moment after it is first shown: the place is taken once it stays.
        TPlace place = PlaceOf(window);
        Await("the window \"" + Caption(window) + "\" to move", [&] {
            Pump(20ms);
            const TPlace now = std::exchange(place, PlaceOf(window));
            return now.Frame == wanted && now.Frame == place.Frame && now.Content == place.Content;
        });
        // The compositor's first frame, and what the display hears of it.
        Pump(100ms);
    }

    TPixelBuffer ScreenOf(TNativeWindow& window) override {
        const TRect area = PlaceOf(window).Content;
        return Screenshot(area, false);
    }

    TSize ClientSizeOf(TNativeWindow& window) override {
        const TRect area = PlaceOf(window).Content;
        return {area.Width(), area.Height()};
    }

    TPoint FramePositionOf(TNativeWindow& window) override { return PlaceOf(window).Frame; }

    std::string PointerLookOver(TNativeWindow& window) override {
        const TRect area = PlaceOf(window).Content;
        const TPoint at{area.Left + area.Width() / 2, area.Top + area.Height() / 2};
        MovePointer(at);
        // The pointer's image follows the window's request a frame or two later: its look is
        // what two screenshots a little apart agree on.
        std::string look = LookAt(at);
        Await("the pointer's look to settle", [&] {
            Pump(50ms);
            return std::exchange(look, LookAt(at)) == look;
        });
        return look;
    }

    void Click(TNativeWindow& window, TPoint at) override {
        const TRect area = PlaceOf(window).Content;
        MovePointer({area.Left + at.X, area.Top + at.Y});
        Sway("seat - cursor press button1");
        Sway("seat - cursor release button1");
    }

    void RequestClose(TNativeWindow& window) override {
        Sway(TitleCriteria(Caption(window)) + " kill");
    }

    // The whole window leaves the screen for another workspace and comes back: the compositor
    // shows it again from what it was given.
    void Cover(TNativeWindow& window, const TRect& /*area*/) override {
        Sway(TitleCriteria(Caption(window)) + " move to workspace away");
        Await("the window to leave the screen", [&] { return !PlaceOf(window).Visible; });
    }
    void Uncover(TNativeWindow& window) override {
        Sway(TitleCriteria(Caption(window)) + " move to workspace 1");
        Sway("workspace 1");
        Await("the window to come back", [&] { return PlaceOf(window).Visible; });
    }

    void BreakConnection(TNativeWindow& /*window*/) override {
        DIR* fds = opendir("/proc/self/fd");
        if (fds == nullptr) {
            throw std::runtime_error("the probe cannot list its descriptors");
        }
        while (const dirent* entry = readdir(fds)) {
            const int fd = std::atoi(entry->d_name);
            struct stat info {};
            if (fd > 2 && fd != dirfd(fds) && fstat(fd, &info) == 0 && S_ISSOCK(info.st_mode)) {
                shutdown(fd, SHUT_RDWR);
            }
        }
        closedir(fds);
    }

private:
    const std::string& Caption(TNativeWindow& window) const {
        const auto found = FWindows.find(&window);
        if (found == FWindows.end()) {
            throw std::runtime_error("the probe did not make this window");
        }
        return found->second.Caption;
    }

    // Where sway shows the window's contents, in layout coordinates.
    TPlace PlaceOf(TNativeWindow& window) {
        const std::string query =
            "swaymsg -t get_tree | jq -r --arg title " + Quoted(Caption(window)) +
            " '[.. | objects | select(.name? == $title and .pid? != null)] | first // empty"
            " | \"\\(.visible) \\(.rect.x) \\(.rect.y) \\(.window_rect.x) \\(.window_rect.y)"
            " \\(.window_rect.width) \\(.window_rect.height) \\(.deco_rect.y) "
            "\\(.deco_rect.height)\"'";
        std::istringstream fields(Run(query));
        std::string visible;
        TPoint frame;
        TPoint inside;
        TSize size;
        int titleTop = 0;
        int titleHeight = 0;
        TPlace place;
        if (fields >> visible >> frame.X >> frame.Y >> inside.X >> inside.Y >> size.Width >>
            size.Height >> titleTop >> titleHeight) {
            place.Visible = visible == "true";
            // A title bar sway draws stands above the container's box.
            place.Frame = {frame.X, titleHeight > 0 ? titleTop : frame.Y};
            const TPoint corner{frame.X + inside.X, frame.Y + inside.Y};
            place.Content = {corner.X, corner.Y, corner.X + size.Width, corner.Y + size.Height};
        }
        return place;
    }

    // The square around at, with the pointer drawn in, as a short text.
    std::string LookAt(TPoint at) {
        const TPixelBuffer look = Screenshot({at.X - PointerBox / 2, at.Y - PointerBox / 2,
                                              at.X + PointerBox / 2, at.Y + PointerBox / 2},
                                             true);
        std::uint64_t hash = 0xCBF29CE484222325ULL;
        for (const std::uint32_t pixel : look.Data()) {
            hash = (hash ^ (pixel & 0xFFFFFFU)) * 0x100000001B3ULL;
        }
        return "pixels #" + std::to_string(hash);
    }

    TPixelBuffer Screenshot(const TRect& area, bool withPointer) {
        const std::string geometry = std::to_string(area.Left) + "," + std::to_string(area.Top) +
                                     " " + std::to_string(area.Width()) + "x" +
                                     std::to_string(area.Height());
        const std::string ppm = Run(std::string("grim ") + (withPointer ? "-c " : "") +
                                    "-t ppm -g " + Quoted(geometry) + " -");
        std::istringstream header(ppm);
        std::string magic;
        int width = 0;
        int height = 0;
        int maximum = 0;
        header >> magic >> width >> height >> maximum;
        header.get();
        const std::size_t start = std::size_t(header.tellg());
        if (magic != "P6" || maximum != 255 || width <= 0 || height <= 0 ||
            ppm.size() < start + std::size_t(width) * std::size_t(height) * 3U) {
            throw std::runtime_error("grim gave no picture of " + geometry);
        }
        TPixelBuffer picture(width, height);
        const auto* bytes = reinterpret_cast<const unsigned char*>(ppm.data() + start);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const unsigned char* p =
                    bytes + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3U;
                picture.Set(x, y,
                            0xFF000000U | std::uint32_t(p[0]) << 16U | std::uint32_t(p[1]) << 8U |
                                std::uint32_t(p[2]));
            }
        }
        return picture;
    }

    void Sway(const std::string& command) { Run("swaymsg -q " + Quoted(command)); }

    void MovePointer(TPoint at) {
        StartPointer();
        Sway("seat - cursor set " + std::to_string(at.X) + " " + std::to_string(at.Y));
    }

    // The seat has a pointer only while a pointer device exists.
    void StartPointer() {
        if (FPointer) {
            return;
        }
        FPointer = std::make_unique<TVirtualPointerProcess>();
        // The seat hands the display its new pointer.
        Pump(100ms);
    }

    // Runs the display's loop for a while, dropping what it takes.
    void Pump(std::chrono::milliseconds time) {
        const auto until = std::chrono::steady_clock::now() + time;
        TInputEvent event;
        while (FDisplay->WaitEvent(event, until) == TWaitResult::Event) {
        }
    }

    template <class TCondition>
    void Await(const std::string& what, TCondition holds) {
        const auto giveUp = std::chrono::steady_clock::now() + Patience;
        while (!holds()) {
            if (std::chrono::steady_clock::now() > giveUp) {
                throw std::runtime_error("the probe waited in vain for " + what);
            }
            Pump(20ms);
        }
    }

    std::unique_ptr<TDisplay> FDisplay;
    struct TMade {
        std::string Caption;
        // Where the test asked the frame to go.
        TPoint Wanted;
    };
    std::unordered_map<const TNativeWindow*, TMade> FWindows;
    std::unique_ptr<TVirtualPointerProcess> FPointer;
};

} // namespace

std::unique_ptr<TDisplayProbe> OpenWaylandProbe() {
    return std::make_unique<TWaylandContractProbe>();
}

// Measures how long a program takes from being started to showing its first frame on a wlroots
// compositor (sway), what it costs by then, and whether it rests afterwards.
//
//   drill_wayland_startup_probe RRGGBB -- COMMAND [ARGS...]
//
// The first frame counts as shown when the compositor's output first holds a pixel of the
// colour RRGGBB (hex), one that only the program's finished first frame gives: the screen as
// the compositor composed it, read through its screen copies (the wlr screencopy protocol). Each
// copy after the first waits for the output to change, so the probe rests while nothing happens,
// and its time is the one the compositor gives for that output frame (CLOCK_MONOTONIC), not the
// moment the probe looks. The same marker serves any program, whatever it is built on. Before
// COMMAND starts the screen must be free of that colour. At the first frame it takes the
// program's CPU time (user and system) and its peak resident memory (VmHWM); then it watches the
// program for three seconds, copying nothing meanwhile, and takes the clock ticks (utime and
// stime) and the CPU time it spent, then ends the program. It prints one line:
//
//   FIRST_MS PEAK_KB CPU_MS IDLE_TICKS IDLE_CPU_MS
//
// Debian ships no description of the screencopy protocol, so its two interfaces are declared
// here from the protocol's documented requests and events, in their order (version 3).

#include "bench/ProcessFigures.h"
#include "bench/WaylandClientParts.h"

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <wayland-client.h>

namespace {

const wl_interface* NoTypes[] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
extern const wl_interface FrameInterface;
const wl_interface* CaptureTypes[] = {
    &FrameInterface, nullptr, &wl_output_interface, nullptr, nullptr, nullptr, nullptr};
const wl_interface* CopyTypes[] = {&wl_buffer_interface};

const wl_message ManagerRequests[] = {
    {"capture_output", "nio", CaptureTypes},
    {"capture_output_region", "nioiiii", CaptureTypes},
    {"destroy", "", NoTypes},
};
const wl_interface ManagerInterface = {
    "zwlr_screencopy_manager_v1", 3, 3, ManagerRequests, 0, nullptr};

const wl_message FrameRequests[] = {
    {"copy", "o", CopyTypes},
    {"destroy", "", NoTypes},
    {"copy_with_damage", "2o", CopyTypes},
};
const wl_message FrameEvents[] = {
    {"buffer", "uuuu", NoTypes},   {"flags", "u", NoTypes},      {"ready", "uuu", NoTypes},
    {"failed", "", NoTypes},       {"damage", "2uuuu", NoTypes}, {"linux_dmabuf", "3uuu", NoTypes},
    {"buffer_done", "3", NoTypes},
};
const wl_interface FrameInterface = {
    "zwlr_screencopy_frame_v1", 3, 3, FrameRequests, 7, FrameEvents};

constexpr std::uint32_t CaptureOutputOpcode = 0;
constexpr std::uint32_t CopyOpcode = 0;
constexpr std::uint32_t FrameDestroyOpcode = 1;
constexpr std::uint32_t CopyWithDamageOpcode = 2;

// The frame's events, each with the proxy's user data first.
struct TFrameListener {
    void (*Buffer)(void*, wl_proxy*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t);
    void (*Flags)(void*, wl_proxy*, std::uint32_t);
    void (*Ready)(void*, wl_proxy*, std::uint32_t, std::uint32_t, std::uint32_t);
    void (*Failed)(void*, wl_proxy*);
    void (*Damage)(void*, wl_proxy*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t);
    void (*LinuxDmabuf)(void*, wl_proxy*, std::uint32_t, std::uint32_t, std::uint32_t);
    void (*BufferDone)(void*, wl_proxy*);
};

using TClock = std::chrono::steady_clock;
constexpr auto GiveUpAfter = std::chrono::seconds(20);
constexpr auto IdleSpan = std::chrono::seconds(3);

[[noreturn]] void Fail(const std::string& message) {
    throw std::runtime_error(message);
}

// The output as the compositor composes it, copied into one wl_shm buffer of this program.
class TScreen {
public:
    TScreen();
    ~TScreen();
    TScreen(const TScreen&) = delete;
    TScreen& operator=(const TScreen&) = delete;

    // Copies the output: at once, or once the output has changed since the last copy. Gives
    // the compositor's time of the frame copied. While it waits, the program of pid must keep
    // running (pid 0: no program), and everything must happen before the deadline, else it
    // fails, naming what was waited for.
    TClock::time_point Copy(bool onceChanged, pid_t pid, TClock::time_point deadline,
                            const char* waitedFor);
    // Whether the copy holds a pixel of the colour 0xRRGGBB.
    bool Holds(long colour) const;

private:
    static void OnGlobal(void* data, wl_registry* registry, std::uint32_t name,
                         const char* interface, std::uint32_t version);
    static void OnGlobalRemove(void* data, wl_registry* registry, std::uint32_t name);
    static void OnBuffer(void* data, wl_proxy* frame, std::uint32_t format, std::uint32_t width,
                         std::uint32_t height, std::uint32_t stride);
    static void OnFlags(void* data, wl_proxy* frame, std::uint32_t flags);
    static void OnReady(void* data, wl_proxy* frame, std::uint32_t secondsHigh,
                        std::uint32_t secondsLow, std::uint32_t nanoseconds);
    static void OnFailed(void* data, wl_proxy* frame);
    static void OnDamage(void* data, wl_proxy* frame, std::uint32_t x, std::uint32_t y,
                         std::uint32_t width, std::uint32_t height);
    static void OnLinuxDmabuf(void* data, wl_proxy* frame, std::uint32_t format,
                              std::uint32_t width, std::uint32_t height);
    static void OnBufferDone(void* data, wl_proxy* frame);

    static const wl_registry_listener RegistryListener;
    static const TFrameListener FrameListener;

    // Reads and dispatches the compositor's events until done is set.
    void DispatchUntil(const bool& done, pid_t pid, TClock::time_point deadline,
                       const char* waitedFor);
    void MakeBuffer(std::uint32_t format, std::uint32_t width, std::uint32_t height,
                    std::uint32_t stride);

    wl_display* FDisplay = nullptr;
    wl_shm* FShm = nullptr;
    wl_output* FOutput = nullptr;
    wl_proxy* FManager = nullptr;
    std::unique_ptr<TShmBuffer> FBuffer;
    std::uint32_t FFormat = 0;
    std::uint32_t FWidth = 0;
    std::uint32_t FHeight = 0;
    std::uint32_t FStride = 0;
    // The state of the copy under way.
    bool FDescribed = false;
    bool FFinished = false;
    bool FFailed = false;
    TClock::time_point FFrameTime;
};

const wl_registry_listener TScreen::RegistryListener = {&OnGlobal, &OnGlobalRemove};
const TFrameListener TScreen::FrameListener = {&OnBuffer, &OnFlags,       &OnReady,     &OnFailed,
                                               &OnDamage, &OnLinuxDmabuf, &OnBufferDone};

TScreen::TScreen() {
    // In the body: the globals land in fields that are initialised before it runs.
    FDisplay = ConnectAndListGlobals(RegistryListener, this);
    if (FShm == nullptr || FOutput == nullptr || FManager == nullptr) {
        Fail(std::string("the compositor offers no ") +
             (FShm == nullptr      ? "wl_shm"
              : FOutput == nullptr ? "output"
                                   : "zwlr_screencopy_manager_v1 version 3 (sway has it)"));
    }
}

TScreen::~TScreen() {
    // The buffer's proxy goes before the connection it belongs to.
    FBuffer.reset();
    wl_display_disconnect(FDisplay);
}

void TScreen::OnGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                       std::uint32_t version) {
    auto& screen = *static_cast<TScreen*>(data);
    if (std::strcmp(interface, wl_shm_interface.name) == 0) {
        screen.FShm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    } else if (std::strcmp(interface, wl_output_interface.name) == 0 && screen.FOutput == nullptr) {
        screen.FOutput =
            static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, 1));
    } else if (std::strcmp(interface, ManagerInterface.name) == 0 && version >= 3) {
        // Version 3 announces the end of a frame's description (buffer_done).
        screen.FManager =
            static_cast<wl_proxy*>(wl_registry_bind(registry, name, &ManagerInterface, 3));
    }
}

void TScreen::OnGlobalRemove(void* /*data*/, wl_registry* /*registry*/, std::uint32_t /*name*/) {}

void TScreen::OnBuffer(void* data, wl_proxy* /*frame*/, std::uint32_t format, std::uint32_t width,
                       std::uint32_t height, std::uint32_t stride) {
    auto& screen = *static_cast<TScreen*>(data);
    if (screen.FBuffer == nullptr) {
        screen.MakeBuffer(format, width, height, stride);
    } else if (format != screen.FFormat || width != screen.FWidth || height != screen.FHeight ||
               stride != screen.FStride) {
        Fail("the output changed its size or format while the probe ran");
    }
}

void TScreen::OnFlags(void* /*data*/, wl_proxy* /*frame*/, std::uint32_t /*flags*/) {}

void TScreen::OnReady(void* data, wl_proxy* /*frame*/, std::uint32_t secondsHigh,
                      std::uint32_t secondsLow, std::uint32_t nanoseconds) {
    auto& screen = *static_cast<TScreen*>(data);
    const auto seconds =
        static_cast<std::int64_t>((std::uint64_t{secondsHigh} << 32U) | secondsLow);
    screen.FFrameTime = TClock::time_point(std::chrono::duration_cast<TClock::duration>(
        std::chrono::seconds(seconds) + std::chrono::nanoseconds(nanoseconds)));
    screen.FFinished = true;
}

void TScreen::OnFailed(void* data, wl_proxy* /*frame*/) {
    auto& screen = *static_cast<TScreen*>(data);
    screen.FFailed = true;
    screen.FFinished = true;
}

void TScreen::OnDamage(void* /*data*/, wl_proxy* /*frame*/, std::uint32_t /*x*/,
                       std::uint32_t /*y*/, std::uint32_t /*width*/, std::uint32_t /*height*/) {}

void TScreen::OnLinuxDmabuf(void* /*data*/, wl_proxy* /*frame*/, std::uint32_t /*format*/,
                            std::uint32_t /*width*/, std::uint32_t /*height*/) {}

void TScreen::OnBufferDone(void* data, wl_proxy* /*frame*/) {
    static_cast<TScreen*>(data)->FDescribed = true;
}

void TScreen::MakeBuffer(std::uint32_t format, std::uint32_t width, std::uint32_t height,
                         std::uint32_t stride) {
    // The layouts whose pixel reads as 0x..RRGGBB or 0x..BBGGRR, the alpha or padding on top.
    if (format != WL_SHM_FORMAT_XRGB8888 && format != WL_SHM_FORMAT_ARGB8888 &&
        format != WL_SHM_FORMAT_XBGR8888 && format != WL_SHM_FORMAT_ABGR8888) {
        Fail("the compositor copies its output in wl_shm format " + std::to_string(format) +
             ", not one of 32-bit RGB the probe reads");
    }
    FFormat = format;
    FWidth = width;
    FHeight = height;
    FStride = stride;
    FBuffer = std::make_unique<TShmBuffer>(FShm, "drill_wayland_startup_probe", width, height,
                                           stride, format);
}

void TScreen::DispatchUntil(const bool& done, pid_t pid, TClock::time_point deadline,
                            const char* waitedFor) {
    constexpr int PollMilliseconds = 50;
    while (!done) {
        while (wl_display_prepare_read(FDisplay) != 0) {
            wl_display_dispatch_pending(FDisplay);
        }
        if (done) {
            wl_display_cancel_read(FDisplay);
            break;
        }
        wl_display_flush(FDisplay);
        pollfd watched{wl_display_get_fd(FDisplay), POLLIN, 0};
        if (poll(&watched, 1, PollMilliseconds) > 0) {
            wl_display_read_events(FDisplay);
        } else {
            wl_display_cancel_read(FDisplay);
        }
        if (wl_display_dispatch_pending(FDisplay) < 0) {
            FailConnection(FDisplay);
        }
        if (pid != 0 && waitpid(pid, nullptr, WNOHANG) == pid) {
            Fail("the program ended before its first frame was on the screen");
        }
        if (TClock::now() > deadline) {
            Fail(std::string("the screen did not show ") + waitedFor + " within " +
                 std::to_string(GiveUpAfter.count()) + " s");
        }
    }
}

TClock::time_point TScreen::Copy(bool onceChanged, pid_t pid, TClock::time_point deadline,
                                 const char* waitedFor) {
    FDescribed = false;
    FFinished = false;
    FFailed = false;
    auto* frame = wl_proxy_marshal_flags(FManager, CaptureOutputOpcode, &FrameInterface,
                                         wl_proxy_get_version(FManager), 0, nullptr, 0, FOutput);
    wl_proxy_add_listener(
        frame, reinterpret_cast<void (**)()>(const_cast<TFrameListener*>(&FrameListener)), this);
    DispatchUntil(FDescribed, pid, deadline, waitedFor);
    if (FBuffer == nullptr) {
        Fail("the compositor offers its output's copy in no wl_shm buffer");
    }
    wl_proxy_marshal_flags(frame, onceChanged ? CopyWithDamageOpcode : CopyOpcode, nullptr,
                           wl_proxy_get_version(frame), 0, FBuffer->Buffer());
    DispatchUntil(FFinished, pid, deadline, waitedFor);
    wl_proxy_marshal_flags(frame, FrameDestroyOpcode, nullptr, wl_proxy_get_version(frame),
                           WL_MARSHAL_FLAG_DESTROY);
    if (FFailed) {
        Fail("the compositor could not copy its output");
    }
    return FFrameTime;
}

bool TScreen::Holds(long colour) const {
    const bool bgr = FFormat == WL_SHM_FORMAT_XBGR8888 || FFormat == WL_SHM_FORMAT_ABGR8888;
    const auto wanted = static_cast<std::uint32_t>(
        bgr ? ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF) : colour);
    for (std::uint32_t y = 0; y < FHeight; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const unsigned char*>(FBuffer->Pixels()) + std::size_t{y} * FStride);
        for (std::uint32_t x = 0; x < FWidth; ++x) {
            if ((row[x] & 0xFFFFFFU) == wanted) {
                return true;
            }
        }
    }
    return false;
}

int Probe(int argc, char** argv) {
    if (argc < 4 || std::strcmp(argv[2], "--") != 0) {
        Fail("usage: drill_wayland_startup_probe RRGGBB -- COMMAND [ARGS...]");
    }
    const long colour = ParseColour(argv[1]);
    char** command = argv + 3;

    TScreen screen;
    // The screen as it is, which must not show the colour yet: a window of an earlier program
    // may still be leaving.
    const auto settleBy = TClock::now() + GiveUpAfter;
    const std::string free = "itself free of the colour " + std::string(argv[1]);
    screen.Copy(false, 0, settleBy, free.c_str());
    while (screen.Holds(colour)) {
        screen.Copy(true, 0, settleBy, free.c_str());
    }

    const auto start = TClock::now();
    const pid_t pid = fork();
    if (pid < 0) {
        Fail("cannot fork");
    }
    if (pid == 0) {
        execvp(command[0], command);
        std::fprintf(stderr, "drill_wayland_startup_probe: cannot run %s\n", command[0]);
        _exit(127);
    }
    try {
        TClock::time_point shown;
        do {
            shown = screen.Copy(true, pid, start + GiveUpAfter, "the program's first frame");
        } while (!screen.Holds(colour));
        const auto seen = TClock::now();
        if (shown < start || shown > seen) {
            Fail("the compositor's frame times are not of this machine's monotonic clock");
        }
        const double cpu = CpuMilliseconds(pid);
        const long peak = PeakResidentKilobytes(pid);
        const long ticks = CpuTicks(pid);
        std::this_thread::sleep_for(IdleSpan);
        const long idleTicks = CpuTicks(pid) - ticks;
        const double idle = CpuMilliseconds(pid) - cpu;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        std::printf("%.2f %ld %.2f %ld %.2f\n",
                    std::chrono::duration<double, std::milli>(shown - start).count(), peak, cpu,
                    idleTicks, idle);
        return 0;
    } catch (...) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        throw;
    }
}

} // namespace

int main(int argc, char** argv) {
    try {
        return Probe(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "drill_wayland_startup_probe: %s\n", error.what());
        return 2;
    }
}

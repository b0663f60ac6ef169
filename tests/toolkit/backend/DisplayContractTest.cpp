// The contract every TDisplay keeps, as the user and the platform see it: what is presented and
// only that reaches the screen and stays there through exposures, input arrives with its window
// and client point, the pointer shows the shape asked for, windows open at their client size,
// waits end at their deadline, and a lost connection is raised. Each backend's probe
// (DisplayProbe.h) reads its screen and sends it input from outside the toolkit.
//
// A backend joins the suite in three steps: implement a TDisplayProbe for it (how to open its
// display, read what the screen shows, send a click and a close request, cover a window, cut the
// connection) next to HeadlessProbe.cpp, x11/X11ContractProbe.cpp and
// wayland/WaylandContractProbe.cpp; add a TProbeKind for it
// to an INSTANTIATE_TEST_SUITE_P at the end of this file; and register a CTest entry in
// CMakeLists.txt that runs that instance (--gtest_filter=<Instance>/*) where its platform is, as
// the X11 instance runs under scripts/with-xvfb.sh.

#include "tests/support/PixelAssertions.h"
#include "tests/toolkit/backend/DisplayProbe.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <vector>
#ifndef _WIN32
#include <poll.h>
#include <unistd.h>
#endif

namespace {

using namespace std::chrono_literals;
using TClock = std::chrono::steady_clock;

// How long the suite waits for a platform to show what it was asked to; only a failing test
// waits so long.
constexpr auto Patience = 10s;
constexpr std::uint32_t FirstColour = 0xFF204060U;
constexpr std::uint32_t SecondColour = 0xFFC0A080U;

#ifndef _WIN32
// Closes both ends of a pipe at the end of a test.
struct TPipeEnds {
    int Read;
    int Write;
    TPipeEnds(int read, int write) : Read(read), Write(write) {}
    ~TPipeEnds() {
        close(Read);
        close(Write);
    }
    TPipeEnds(const TPipeEnds&) = delete;
    TPipeEnds& operator=(const TPipeEnds&) = delete;
};
#endif

TWindowParams WindowAt(const char* caption, int left, int top, int width, int height) {
    TWindowParams params;
    params.Caption = caption;
    params.ApplicationTitle = "Display contract";
    params.Left = left;
    params.Top = top;
    params.ClientWidth = width;
    params.ClientHeight = height;
    return params;
}

// A picture with no two neighbours alike, so that a part shown at the wrong place shows.
TPixelBuffer Pattern(int width, int height) {
    TPixelBuffer picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            picture.Set(x, y,
                        0xFF000040U | std::uint32_t(x * 7 % 256) << 16U |
                            std::uint32_t(y * 13 % 256) << 8U);
        }
    }
    return picture;
}

void Paint(TNativeWindow& window, const TPixelBuffer& picture) {
    window.BeforePainting();
    TPixelBuffer& image = window.Image();
    ASSERT_EQ(image.Width(), picture.Width());
    ASSERT_EQ(image.Height(), picture.Height());
    for (int y = 0; y < picture.Height(); ++y) {
        std::copy(picture.Row(y), picture.Row(y) + picture.Width(), image.Row(y));
    }
}

void PresentAll(TNativeWindow& window) {
    const TRect all = window.Image().BoundsRect();
    window.Present({&all, 1});
}

// The screen gives no alpha.
bool SameRgb(const TPixelBuffer& a, const TPixelBuffer& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) {
        return false;
    }
    return std::equal(a.Data().begin(), a.Data().end(), b.Data().begin(),
                      [](std::uint32_t p, std::uint32_t q) { return ((p ^ q) & 0xFFFFFFU) == 0; });
}

struct TPress {
    TNativeWindow* Window;
    TPoint At;
    bool operator==(const TPress&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TPress& press) {
    return out << "a press in window " << press.Window << " at " << press.At.X << "," << press.At.Y;
}

std::string Text(TPoint point) {
    return "at " + std::to_string(point.X) + "," + std::to_string(point.Y);
}

std::string Text(TSize size) {
    return std::to_string(size.Width) + "x" + std::to_string(size.Height);
}

class DisplayContract : public ::testing::TestWithParam<TProbeKind> {
protected:
    void SetUp() override { FProbe = GetParam().Open(); }

    TDisplayProbe& Probe() { return *FProbe; }
    TDisplay& Display() { return FProbe->Display(); }
    // Opens the probe afresh, with a display of its own.
    void Reopen() {
        FProbe.reset();
        FProbe = GetParam().Open();
    }

    // A window made, shown and on the screen, ready to be painted.
    std::unique_ptr<TNativeWindow> Shown(const TWindowParams& params) {
        std::unique_ptr<TNativeWindow> window = Probe().CreateWindow(params);
        window->Show();
        Probe().AwaitShown(*window);
        return window;
    }

    // Runs the display's event loop, dropping what it takes, until holds(). A display without
    // real time is asked once: nothing changes there but by the test's own calls.
    bool Eventually(const std::function<bool()>& holds) {
        const auto giveUp = TClock::now() + Patience;
        TInputEvent event;
        for (;;) {
            while (Display().PollEvent(event)) {
            }
            if (holds()) {
                return true;
            }
            if (!Probe().HasRealTime() || TClock::now() > giveUp) {
                return false;
            }
            Display().WaitEvent(event, TClock::now() + 10ms);
        }
    }

    // The next event of that kind, the others dropped; none when it does not come in time.
    std::optional<TInputEvent> Next(TInputEvent::TKind kind) {
        const auto giveUp = TClock::now() + Patience;
        TInputEvent event;
        while (Display().WaitEvent(event, giveUp) == TWaitResult::Event) {
            if (event.Kind == kind) {
                return event;
            }
        }
        return std::nullopt;
    }

    ::testing::AssertionResult ScreenShows(TNativeWindow& window, const TPixelBuffer& expected,
                                           const std::string& name) {
        TPixelBuffer screen;
        if (Eventually([&] {
                screen = Probe().ScreenOf(window);
                return SameRgb(screen, expected);
            })) {
            return ::testing::AssertionSuccess();
        }
        return ImageMatches(screen, expected, "display-contract-" + GetParam().Name + "-" + name);
    }

    ::testing::AssertionResult FrameIsAt(TNativeWindow& window, TPoint place) {
        return Becomes([&] { return Probe().FramePositionOf(window); }, place, "the frame");
    }

    ::testing::AssertionResult ClientSizeIs(TNativeWindow& window, TSize size) {
        return Becomes([&] { return Probe().ClientSizeOf(window); }, size, "the client area");
    }

    // What read() gives is wanted, in time.
    template <class TValue, class TRead>
    ::testing::AssertionResult Becomes(TRead read, TValue wanted, const char* what) {
        TValue now{};
        if (Eventually([&] {
                now = read();
                return now == wanted;
            })) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure()
               << what << " is " << Text(now) << ", not " << Text(wanted);
    }

private:
    std::unique_ptr<TDisplayProbe> FProbe;
};

TEST_P(DisplayContract, PresentsExactlyTheRectanglesGiven) {
    auto window = Shown(WindowAt("Presented", 40, 40, 200, 120));
    const TPixelBuffer first(200, 120, FirstColour);
    Paint(*window, first);
    PresentAll(*window);
    ASSERT_TRUE(ScreenShows(*window, first, "whole"));

    Paint(*window, TPixelBuffer(200, 120, SecondColour));
    // The second reaches past the image's corner: only its part inside is shown.
    const TRect rects[] = {{20, 10, 50, 30}, {180, 100, 260, 140}};
    window->Present(rects);
    TPixelBuffer expected = first;
    for (const TRect& rect : rects) {
        const TRect part = rect.Intersect(expected.BoundsRect());
        for (int y = part.Top; y < part.Bottom; ++y) {
            for (int x = part.Left; x < part.Right; ++x) {
                expected.Set(x, y, SecondColour);
            }
        }
    }
    EXPECT_TRUE(ScreenShows(*window, expected, "rects"));
}

TEST_P(DisplayContract, ShowsWhatWasPresentedAgainAfterAnExposure) {
    auto window = Shown(WindowAt("Exposed", 40, 40, 200, 120));
    const TPixelBuffer picture = Pattern(200, 120);
    Paint(*window, picture);
    PresentAll(*window);
    ASSERT_TRUE(ScreenShows(*window, picture, "before-exposure"));
    // A part of the window, so that the part exposed must go back at its own place.
    Probe().Cover(*window, {30, 20, 150, 90});
    Probe().Uncover(*window);
    EXPECT_TRUE(ScreenShows(*window, picture, "after-exposure"));
}

TEST_P(DisplayContract, InputCarriesItsWindowAndClientPoint) {
    auto left = Shown(WindowAt("Left", 40, 40, 160, 100));
    auto right = Shown(WindowAt("Right", 300, 40, 160, 100));
    Probe().Click(*left, {10, 20});
    Probe().Click(*right, {150, 90});
    std::vector<TPress> presses;
    for (int i = 0; i < 2; ++i) {
        if (const std::optional<TInputEvent> press = Next(TInputEvent::MouseDown)) {
            presses.push_back({press->Window, {press->X, press->Y}});
        }
    }
    const std::vector<TPress> expected = {{left.get(), {10, 20}}, {right.get(), {150, 90}}};
    EXPECT_EQ(presses, expected) << "left is " << left.get() << ", right " << right.get();
}

TEST_P(DisplayContract, DeliversACloseRequestToItsWindow) {
    auto other = Shown(WindowAt("Stays", 40, 40, 160, 100));
    auto closing = Shown(WindowAt("Closes", 300, 40, 160, 100));
    Probe().RequestClose(*closing);
    const std::optional<TInputEvent> request = Next(TInputEvent::CloseRequest);
    ASSERT_TRUE(request) << "no close request arrived";
    EXPECT_EQ(request->Window, closing.get());
}

TEST_P(DisplayContract, ShowsThePointerShapeAsked) {
    auto window = Shown(WindowAt("Pointer", 40, 40, 160, 100));
    // Every window starts with the arrow.
    const std::string arrow = Probe().PointerLookOver(*window);
    std::string look;
    window->SetPointer(TPointerShape::Hand);
    EXPECT_TRUE(Eventually([&] {
        look = Probe().PointerLookOver(*window);
        return look != arrow;
    })) << "the hand looks like the arrow: "
        << arrow;
    window->SetPointer(TPointerShape::Arrow);
    EXPECT_TRUE(Eventually([&] {
        look = Probe().PointerLookOver(*window);
        return look == arrow;
    })) << "the arrow asked again looks like "
        << look << ", not like " << arrow;
}

TEST_P(DisplayContract, OpensEachFrameKindAtTheClientSizeAsked) {
    auto tool = Shown(WindowAt("Tool window", 40, 40, 180, 120));
    TWindowParams dialog = WindowAt("Dialog", 300, 60, 150, 90);
    dialog.Frame = TFrameKind::Dialog;
    dialog.Owner = tool.get();
    auto box = Shown(dialog);
    EXPECT_TRUE(ClientSizeIs(*tool, {180, 120})) << "the tool window";
    EXPECT_TRUE(ClientSizeIs(*box, {150, 90})) << "the dialog";
}

TEST_P(DisplayContract, EndsAWaitAtItsDeadlineOrWithTheEventQueued) {
    TInputEvent event;
    const TDeadline deadline = TClock::now() + 50ms;
    EXPECT_EQ(Display().WaitEvent(event, deadline), TWaitResult::Deadline);
    if (Probe().HasRealTime()) {
        EXPECT_GE(TClock::now(), deadline) << "the wait ended before its deadline";
    }

    auto window = Shown(WindowAt("Queued", 40, 40, 160, 100));
    Probe().RequestClose(*window);
    EXPECT_EQ(Display().WaitEvent(event, TClock::now() + Patience), TWaitResult::Event);
    EXPECT_EQ(event.Kind, TInputEvent::CloseRequest);
}

// The settings of the desktop's settings service: a display that takes them gives them in its
// settings from then on and says so once with a SettingsChanged for every window; one that reads
// its own settings keeps them.
TEST_P(DisplayContract, MergesTheServiceSettingsOnlyWhereItTakesThem) {
    const TDesktopSettings before = Display().Settings();
    TServiceSettings service;
    service.DoubleClickTime = before.DoubleClickTime == 1234 ? 1235 : 1234;
    Display().SetServiceSettings(service);
    TDesktopSettings expected = before;
    if (Display().TakesServiceSettings()) {
        expected.DoubleClickTime = *service.DoubleClickTime;
    }
    EXPECT_EQ(Display().Settings(), expected);
    TInputEvent event;
    const bool told = Display().WaitEvent(event, TClock::now() + 50ms) == TWaitResult::Event;
    EXPECT_EQ(told && event.Kind == TInputEvent::SettingsChanged && event.Window == nullptr,
              Display().TakesServiceSettings());
    // The same again changes nothing, and is not told.
    Display().SetServiceSettings(service);
    EXPECT_EQ(Display().Settings(), expected);
    EXPECT_EQ(Display().WaitEvent(event, TClock::now() + 50ms), TWaitResult::Deadline);
}

#ifndef _WIN32
// Another connection served in the same wait: a ready descriptor ends it, input already there
// still comes first, and a quiet one lets the deadline end it.
TEST_P(DisplayContract, EndsAWaitWhenAWatchedDescriptorIsReady) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const TPipeEnds closer{ends[0], ends[1]};
    TWatchedDescriptor watched[] = {{-1, POLLIN, 0}, {ends[0], POLLIN, 0}};
    TInputEvent event;
    EXPECT_EQ(Display().WaitEvent(event, TClock::now() + 30ms, watched), TWaitResult::Deadline);
    EXPECT_EQ(watched[1].Ready, 0);

    ASSERT_EQ(write(ends[1], "x", 1), 1);
    EXPECT_EQ(Display().WaitEvent(event, std::nullopt, watched), TWaitResult::Descriptor);
    EXPECT_EQ(watched[0].Ready, 0);
    EXPECT_NE(watched[1].Ready & POLLIN, 0);

    auto window = Shown(WindowAt("Watched", 40, 40, 160, 100));
    Probe().RequestClose(*window);
    // The close request is on its way; once it is there it comes before the ready pipe.
    const TDeadline giveUp = TClock::now() + Patience;
    TWaitResult result = TWaitResult::Descriptor;
    while (result == TWaitResult::Descriptor && TClock::now() < giveUp) {
        result = Display().WaitEvent(event, giveUp, watched);
    }
    ASSERT_EQ(result, TWaitResult::Event);
    EXPECT_EQ(event.Kind, TInputEvent::CloseRequest);
}
#else
// Windows waits on handles and sockets: a display there says it cannot watch a descriptor
// rather than wait as if it did.
TEST_P(DisplayContract, SaysItCannotWatchADescriptor) {
    TWatchedDescriptor watched[] = {{0, 1, 0}};
    TInputEvent event;
    EXPECT_THROW(Display().WaitEvent(event, TClock::now() + std::chrono::milliseconds(30), watched),
                 EDisplayError);
}
#endif

TEST_P(DisplayContract, RaisesALostConnectionFromTheNextCallThatTalksToIt) {
    struct TCall {
        const char* Name;
        std::function<void(TDisplay&, TNativeWindow&)> Run;
    };
    const TCall calls[] = {
        {"PollEvent",
         [](TDisplay& display, TNativeWindow&) {
             TInputEvent event;
             display.PollEvent(event);
         }},
        {"WaitEvent",
         [](TDisplay& display, TNativeWindow&) {
             TInputEvent event;
             display.WaitEvent(event, TClock::now() + Patience);
         }},
        {"Present", [](TDisplay&, TNativeWindow& window) { PresentAll(window); }},
    };
    for (const TCall& call : calls) {
        SCOPED_TRACE(call.Name);
        Reopen();
        auto window = Shown(WindowAt("Cut off", 40, 40, 160, 100));
        Probe().BreakConnection(*window);
        EXPECT_THROW(call.Run(Display(), *window), EDisplayError);
    }
}

TEST_P(DisplayContract, ShowsARescaledWindowAtItsNewSize) {
    TWindowParams params = WindowAt("Rescaled", 40, 40, 160, 100);
    auto window = Shown(params);
    params.ClientWidth = 320;
    params.ClientHeight = 200;
    params.ScaleFactor = 2;
    window->Rescale(params);
    ASSERT_EQ(window->Image().Width(), 320);
    ASSERT_EQ(window->Image().Height(), 200);
    const TPixelBuffer picture = Pattern(320, 200);
    Paint(*window, picture);
    PresentAll(*window);
    EXPECT_TRUE(ClientSizeIs(*window, {320, 200}));
    EXPECT_TRUE(ScreenShows(*window, picture, "rescaled"));
}

TEST_P(DisplayContract, PlacesFramesWhereItSaysItCanAndKeepsTheClientSizeAlways) {
    const bool placesFrames = Display().Capabilities().PlaceFrame;
    auto window = Shown(WindowAt("Placed", 120, 80, 200, 120));
    EXPECT_TRUE(ClientSizeIs(*window, {200, 120}));
    if (placesFrames) {
        EXPECT_TRUE(FrameIsAt(*window, {120, 80}));
        window->MoveFrameTo(260, 140);
        EXPECT_TRUE(FrameIsAt(*window, {260, 140})) << "after the move";
    }
}

std::string NameOf(const ::testing::TestParamInfo<TProbeKind>& info) {
    return info.param.Name;
}

// A display that can place nothing, as some platforms are: windows still open at their size.
TDisplayCapabilities NoPlacing() {
    TDisplayCapabilities capabilities;
    capabilities.PlaceFrame = false;
    capabilities.CenterOnScreen = false;
    capabilities.StayOnTop = false;
    return capabilities;
}

INSTANTIATE_TEST_SUITE_P(
    Headless, DisplayContract,
    ::testing::Values(TProbeKind{"placing", [] { return OpenHeadlessProbe({}); }},
                      TProbeKind{"unplaced", [] { return OpenHeadlessProbe(NoPlacing()); }}),
    NameOf);
#ifdef _WIN32
INSTANTIATE_TEST_SUITE_P(Win32, DisplayContract,
                         ::testing::Values(TProbeKind{"win32", [] { return OpenWin32Probe(); }}),
                         NameOf);
#else
INSTANTIATE_TEST_SUITE_P(X11, DisplayContract,
                         ::testing::Values(TProbeKind{"x11", [] { return OpenX11Probe(); }}),
                         NameOf);
#ifdef DRILL_BACKEND_WAYLAND
INSTANTIATE_TEST_SUITE_P(Wayland, DisplayContract,
                         ::testing::Values(TProbeKind{"sway", [] { return OpenWaylandProbe(); }}),
                         NameOf);
#endif
#endif

} // namespace

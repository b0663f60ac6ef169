#pragma once

// A display that lives in memory: each window keeps the image the toolkit paints into and, apart
// from it, the screen that shows only what was presented, its pointer shape and its requested
// frame; input is queued by the caller. Tests and benchmarks run the whole toolkit on it without
// an X server, painting exactly as on a real display.

#include "toolkit/backend/Display.h"

#include <deque>
#include <optional>
#include <span>
#include <vector>
#ifndef _WIN32
#include <poll.h>
#endif

class THeadlessDisplay;

class THeadlessWindow final : public TNativeWindow {
public:
    THeadlessWindow(THeadlessDisplay& display, const TWindowParams& params);
    ~THeadlessWindow() override;
    THeadlessWindow(const THeadlessWindow&) = delete;
    THeadlessWindow& operator=(const THeadlessWindow&) = delete;

    void Show() override;
    void Hide() override { FShown = false; }
    TPixelBuffer& Image() override;
    void BeforePainting() override;
    void Present(std::span<const TRect> rects) override;
    void SetPointer(TPointerShape shape) override;
    void MoveFrameTo(int left, int top) override;
    // No frame here: the client area is where the frame was placed.
    std::optional<TPoint> ClientOrigin() override { return FramePosition(); }
    void Rescale(const TWindowParams& params) override;

    // What the window was made with, with the size, factor and icons of the last Rescale and
    // the place of the last MoveFrameTo the display honoured.
    const TWindowParams& Params() const { return FParams; }
    bool Shown() const { return FShown; }
    // What the screen shows: the presented pixels of the client area.
    const TPixelBuffer& Screen() const { return FScreen; }
    TPointerShape Pointer() const { return FPointer; }
    TPoint FramePosition() const { return {FParams.Left, FParams.Top}; }
    // How often the toolkit waited before painting into Image().
    int PaintWaits() const { return FPaintWaits; }

    // Every Present call since the log was last cleared, one entry a call.
    struct TPresentation {
        std::vector<TRect> Rects;
        long long Pixels = 0;
    };
    const std::vector<TPresentation>& Presentations() const { return FPresentations; }
    void ClearPresentations() { FPresentations.clear(); }

private:
    THeadlessDisplay& FDisplay;
    TWindowParams FParams;
    bool FShown = false;
    TPixelBuffer FImage;
    TPixelBuffer FScreen;
    int FPaintWaits = 0;
    TPointerShape FPointer = TPointerShape::Arrow;
    std::vector<TPresentation> FPresentations;
};

class THeadlessDisplay final : public TDisplay {
public:
    const char* Name() const override { return "headless"; }
    // Everything, until a test takes some of it away.
    TDisplayCapabilities Capabilities() const override { return FCapabilities; }
    void SetCapabilities(const TDisplayCapabilities& capabilities) { FCapabilities = capabilities; }
    std::unique_ptr<TNativeWindow> CreateNativeWindow(const TWindowParams& params) override;
    // Hands out the queued events; once the queue is empty, the deadline has come at once where
    // there is one (time here passes only as the caller says), and otherwise no more input can
    // come. With descriptors to watch the wait is real instead, as they are the one input that
    // can still come: until one is ready or the deadline passes on the steady clock.
    using TDisplay::WaitEvent;
    TWaitResult WaitEvent(TInputEvent& event, std::optional<TDeadline> deadline,
                          std::span<TWatchedDescriptor> watched) override;
    bool PollEvent(TInputEvent& event) override;

    // What a desktop would ask: the defaults until a test sets others. SetSettings changes them
    // quietly, as before a window is made; ChangeSettings as a desktop does while the program
    // runs, with a SettingsChanged event queued.
    TDesktopSettings Settings() const override;
    void SetSettings(const TDesktopSettings& settings) { FSettings = settings; }
    void ChangeSettings(const TDesktopSettings& settings);
    // The desktop's settings service speaks for this display only once a test says so; what it
    // says then goes over the settings above, as on a display whose platform keeps them there.
    bool TakesServiceSettings() const override { return FTakesServiceSettings; }
    void SetTakesServiceSettings(bool takes) { FTakesServiceSettings = takes; }
    void SetServiceSettings(const TServiceSettings& settings) override;
    // No room known until a test gives one.
    std::optional<TScreenRoom> ScreenRoom() override { return FRoom; }
    void SetScreenRoom(std::optional<TScreenRoom> room) { FRoom = room; }
    // Queues the word that window (the newest when null) is now on a screen of density dpi.
    void MoveToDensity(double dpi, TNativeWindow* window = nullptr);
    // The connection is lost: from now on every call that would talk to a display raises
    // EDisplayError, as a real display's does when its server goes away.
    void Disconnect() { FConnected = false; }
    void CheckConnected() const;

    // The windows made so far that still exist, oldest first.
    const std::vector<THeadlessWindow*>& Windows() const { return FWindows; }
    THeadlessWindow* LastWindow() const { return FWindows.empty() ? nullptr : FWindows.back(); }

    // The requested properties of every window made so far, in order, including closed ones.
    const std::vector<TWindowParams>& CreatedWindows() const { return FCreated; }

    // Queues input for a window (the newest one at the time the event is taken when none is
    // given, so that input queued ahead reaches a message box that opens meanwhile). Events are
    // TimeStep milliseconds apart, too far for a double press; SetTime gives the time of the
    // next one.
    void Post(TInputEvent event);
    void MouseDown(int x, int y, TMouseButton button = mbLeft, TShiftState shift = {});
    void MouseUp(int x, int y, TMouseButton button = mbLeft, TShiftState shift = {});
    void MouseMove(int x, int y, TShiftState shift = {});
    // Down and up at the same point.
    void Click(int x, int y, TMouseButton button = mbLeft, TShiftState shift = {});
    void Key(TKeyCode key, TShiftState shift = {});
    void Close();
    void Focus(bool in);
    void SetTime(std::uint32_t time) { FTime = time; }
    static constexpr std::uint32_t TimeStep = 1000;

private:
    friend class THeadlessWindow;
    void Forget(THeadlessWindow* window);
    TWaitResult WaitWatched(std::optional<TDeadline> deadline,
                            std::span<TWatchedDescriptor> watched);
#ifndef _WIN32
    std::vector<pollfd> FPollSet;
#endif
    std::deque<TInputEvent> FQueue;
    std::vector<THeadlessWindow*> FWindows;
    std::vector<TWindowParams> FCreated;
    std::uint32_t FTime = 0;
    TDesktopSettings FSettings;
    bool FTakesServiceSettings = false;
    TServiceSettings FServiceSettings;
    TDisplayCapabilities FCapabilities;
    std::optional<TScreenRoom> FRoom;
    bool FConnected = true;
};

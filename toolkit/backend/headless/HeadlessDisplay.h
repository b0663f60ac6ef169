#pragma once

// A display that lives in memory: each window keeps the pixels presented to it, its pointer shape
// and its requested frame, and input is queued by the caller. Tests and benchmarks run the whole
// toolkit on it without an X server.

#include "toolkit/backend/Display.h"

#include <deque>
#include <vector>

class THeadlessDisplay;

class THeadlessWindow final : public TNativeWindow {
public:
    THeadlessWindow(THeadlessDisplay& display, const TWindowParams& params);
    ~THeadlessWindow() override;
    THeadlessWindow(const THeadlessWindow&) = delete;
    THeadlessWindow& operator=(const THeadlessWindow&) = delete;

    void Show() override { FShown = true; }
    void Hide() override { FShown = false; }
    void Present(const TPixelBuffer& image, std::span<const TRect> rects) override;
    void SetPointer(TPointerShape shape) override { FPointer = shape; }
    void MoveFrameTo(int left, int top) override;

    const TWindowParams& Params() const { return FParams; }
    bool Shown() const { return FShown; }
    // What the screen shows: the presented pixels of the client area.
    const TPixelBuffer& Screen() const { return FScreen; }
    TPointerShape Pointer() const { return FPointer; }
    TPoint FramePosition() const { return {FParams.Left, FParams.Top}; }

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
    TPixelBuffer FScreen;
    TPointerShape FPointer = TPointerShape::Arrow;
    std::vector<TPresentation> FPresentations;
};

class THeadlessDisplay final : public TDisplay {
public:
    std::unique_ptr<TNativeWindow> CreateNativeWindow(const TWindowParams& params) override;
    // Hands out the queued events; false once the queue is empty, as no more can come.
    bool WaitEvent(TInputEvent& event) override { return PollEvent(event); }
    bool PollEvent(TInputEvent& event) override;
    // What a desktop would ask of text drawing; none set until a test sets some.
    TTextSettings TextSettings() const override { return FTextSettings; }
    void SetTextSettings(const TTextSettings& settings) { FTextSettings = settings; }

    // What ScreenDensity reports: DefaultScreenDensity until a test sets another.
    double ScreenDensity() const override { return FDensity; }
    void SetScreenDensity(double dpi) { FDensity = dpi; }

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
    std::deque<TInputEvent> FQueue;
    std::vector<THeadlessWindow*> FWindows;
    std::vector<TWindowParams> FCreated;
    std::uint32_t FTime = 0;
    TTextSettings FTextSettings;
    double FDensity = DefaultScreenDensity;
};

#pragma once

// A display for benchmarks: like the headless one it keeps each window's presented pixels in
// memory and takes injected input, but it keeps no log of presentations and queues input in
// storage reserved up front, so that the display itself allocates nothing while a benchmark
// runs and every allocation counted belongs to the toolkit.

#include "toolkit/backend/Display.h"

#include <chrono>
#include <vector>

class TQuietWindow final : public TNativeWindow {
public:
    explicit TQuietWindow(const TWindowParams& params);

    void Show() override {}
    void Hide() override {}
    TPixelBuffer& Image() override { return FImage; }
    void BeforePainting() override {}
    void Present(std::span<const TRect> rects) override;
    void SetPointer(TPointerShape shape) override { FPointer = shape; }
    void MoveFrameTo(int, int) override {}
    void Rescale(const TWindowParams& params) override;

    const TPixelBuffer& Screen() const { return FScreen; }
    TPointerShape Pointer() const { return FPointer; }
    // Pixels copied to the screen since the window was made.
    long long PresentedPixels() const { return FPresentedPixels; }
    // Present calls since the window was made.
    long long Presents() const { return FPresents; }

    // The longest the screen went without a present since WatchPresents, by the steady clock;
    // the time up to the last present, so call it when the loop has painted its last.
    void WatchPresents();
    std::chrono::steady_clock::duration LongestWithoutPresent() const { return FLongestGap; }

private:
    TPixelBuffer FImage;
    TPixelBuffer FScreen;
    TPointerShape FPointer = TPointerShape::Arrow;
    long long FPresentedPixels = 0;
    long long FPresents = 0;
    std::chrono::steady_clock::time_point FLastPresent;
    std::chrono::steady_clock::duration FLongestGap{};
};

class TQuietDisplay final : public TDisplay {
public:
    TQuietDisplay();

    const char* Name() const override { return "quiet"; }
    TDisplayCapabilities Capabilities() const override { return {}; }
    std::unique_ptr<TNativeWindow> CreateNativeWindow(const TWindowParams& params) override;
    // The queue runs dry rather than waits: nothing else will ever post.
    TWaitResult WaitEvent(TInputEvent& event, std::optional<TDeadline>,
                          std::span<TWatchedDescriptor>) override {
        return PollEvent(event) ? TWaitResult::Event : TWaitResult::NoMoreInput;
    }
    TDesktopSettings Settings() const override { return {}; }
    std::optional<TScreenRoom> ScreenRoom() override { return std::nullopt; }
    bool PollEvent(TInputEvent& event) override;

    // A press and release of the left button at a client point of the newest window, each a
    // second after the one before, so that no two presses make a double click.
    void Click(int x, int y);
    // A key pressed and released on the newest window.
    void Key(TKeyCode key);
    // Room for this many more events, so that queuing them allocates nothing.
    void Reserve(std::size_t events) { FQueue.reserve(FQueue.size() + events); }
    TQuietWindow* LastWindow() const { return FLastWindow; }

private:
    void Post(TInputEvent event);

    std::vector<TInputEvent> FQueue;
    std::size_t FNext = 0;
    std::uint32_t FTime = 0;
    TQuietWindow* FLastWindow = nullptr;
};

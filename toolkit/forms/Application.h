#pragma once

// The application object: one per process, existing before any program code runs. It owns the
// forms, knows the display, runs the message loop and reports errors that escape a handler.
//
// Painting: the forms are repainted when no input is waiting, and also between two inputs once
// a frame's time has passed since the screen stopped showing everything handled, so that input
// that keeps coming faster than it is handled never leaves the screen behind by more than a
// frame. Each input is still handled to its end first; the clock is read only as an input is
// taken, so an idle loop does nothing at all.
//
// Timers: the loop's wait for input ends at the earliest timer's deadline, and with none it
// waits without end, so a program that sets no timer costs nothing while idle.
//
// Other connections: sources added with AddLoopSource (LoopSource.h) are waited on together
// with the display's input and served in the same thread.
//
// Error policy: an error that escapes an event handler or a timer is shown in a message box and
// the loop goes on; a broken display connection (EDisplayError) ends the loop and leaves Run.

#include "toolkit/backend/Display.h"
#include "toolkit/controls/Component.h"
#include "toolkit/controls/Control.h"
#include "toolkit/forms/ApplicationTitle.h"
#include "toolkit/forms/LoopSource.h"

#include <array>
#include <chrono>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TForm;

// A monotonic clock, read by the loop to tell when a frame is due.
using TLoopClock = std::function<std::chrono::steady_clock::time_point()>;

class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;

    // Prepares the start so that its slow parts overlap: fontconfig starts reading its
    // configuration on a second thread while this one connects to the display (when a factory
    // is set) and the first form reads its definition. A display that cannot be opened is
    // reported where it is first needed, as without this call, so that an error of the
    // definition read before still comes first.
    void Initialize();

    // Creates a form of class T with this application as owner. form is set to the new object
    // before its constructor runs; OnCreate runs once construction is complete, with the window
    // hidden; the first form created becomes MainForm. If anything fails, form is reset to null
    // and the error goes on to the caller.
    template <class T>
    void CreateForm(T*& form);

    TForm* MainForm() const { return FMainForm; }
    // Shows the main form and handles input until Terminate.
    void Run();
    void Terminate() { FTerminated = true; }
    bool Terminated() const { return FTerminated; }
    // Handles whatever input is waiting, then repaints every form.
    void ProcessMessages();
    // Handles input, timers and sources as the loop does, waiting as it does, until done()
    // holds (true) or until passes (false); also true or false when no input can come any more,
    // as done() then says. For a caller that must see a conversation through (a test).
    bool HandleUntil(const std::function<bool()>& done, TDeadline until);

    // The longest the loop goes on handling queued input without painting: 16 ms, just under
    // the 16.7 ms refresh of the usual 60 Hz screen, so that with one more input's handling on
    // top a new picture is still ready for every refresh. A fixed interval keeps the display
    // interface free of refresh rates that X reports only through an extension and a round
    // trip, and a faster screen still gets a frame every 16 ms.
    static constexpr std::chrono::milliseconds FrameInterval{16};
    // The loop reads steady_clock unless another clock is put in (one that stands still, say,
    // or advances as the caller chooses).
    void SetClock(TLoopClock clock) { FClock = std::move(clock); }

    // Runs action once, when the loop's wait reaches when (on the steady clock); returns an id
    // for CancelTimer. Timers due together run in the order they were set.
    int SetTimer(TDeadline when, std::function<void()> action);
    // A timer that has not run yet is dropped; an id that names none is no error.
    void CancelTimer(int id);
    // The earliest deadline of the timers set, if any.
    std::optional<TDeadline> NextTimerDeadline() const;

    // The loop waits on source too from its next wait on, until it is removed; a source removed
    // during a turn gets no more. The application does not own it.
    void AddLoopSource(TLoopSource& source);
    void RemoveLoopSource(TLoopSource& source);

    // A screen reader's keyboard: each key goes to filter before any form sees it, and the
    // filter may hold it (returning true) until it knows whether the key was the reader's;
    // input that comes meanwhile waits behind it, in order. ReleaseHeldKey then drops the key
    // (consumed) or hands it to its form, and goes on with what waited. Without a filter, or
    // when it is taken away, keys go to the forms at once and what was held goes on.
    using TKeyFilter = std::function<bool(const TInputEvent& key)>;
    void SetKeyFilter(TKeyFilter filter);
    void ReleaseHeldKey(bool consumed);

    // The application title: the executable's file name, see TitleFromExecutablePath.
    const std::string& Title() const { return FTitle; }
    void SetTitle(std::string title) { FTitle = std::move(title); }
    // The id of the program's desktop entry (its file name without ".desktop"), which the
    // windows name to the desktop where the platform matches windows to entries by it; empty
    // when the program has none.
    const std::string& DesktopEntryId() const { return FDesktopEntryId; }
    void SetDesktopEntryId(std::string id) { FDesktopEntryId = std::move(id); }

    // The display is opened on first use through the factory; tests put one in directly.
    void SetDisplayFactory(std::function<std::unique_ptr<TDisplay>()> factory);
    void SetDisplay(std::unique_ptr<TDisplay> display);
    TDisplay& Display();

    // The application icon at 16, 32 and 48 pixels, from the resource "MAINICON", and for a
    // window scaled by factor above 1 the one drawn for it (LoadApplicationIcons); empty when
    // the executable carries none.
    const std::vector<TPixelBuffer>& Icons(int factor = 1);

    // Shows a modal error box captioned caption with text and an OK button.
    void ShowErrorBox(const std::string& caption, const std::string& text);
    // Reports an error that escaped a handler: an error box captioned with the title.
    void ShowException(const std::exception& error);

    // Forms register their native windows so that events find them.
    void FormWindowCreated(TForm* form);
    void FormDestroying(TForm* form);

private:
    friend void CompleteFormCreation(TApplication& application, TForm* form);
    bool DispatchNext(bool wait);
    // Handles an input taken, reporting an error that escapes its handler.
    void HandleTaken(const TInputEvent& event);
    enum class TWaitOutcome { Event, NoMoreInput, Served };
    // One wait, until input (Event, event filled in), the end of input, or the turn of timers
    // or sources (Served, painted after) at their deadlines, their readiness or limit.
    TWaitOutcome WaitOnce(TInputEvent& event, std::optional<TDeadline> limit);
    // Takes the next event, running the timers whose deadlines come first; false when no more
    // input can come.
    bool WaitForEvent(TInputEvent& event);
    // Runs the timers due by deadline.
    void RunTimersDueBy(TDeadline deadline);
    // Asks each source what to wait for; gives the earliest of deadline and theirs.
    std::optional<TDeadline> PrepareSources(std::optional<TDeadline> deadline);
    // Gives a turn to each source whose descriptor the wait found ready or whose deadline is
    // by now.
    void DispatchSources(TDeadline now);
    bool IsLoopSource(const TLoopSource* source) const;
    void DispatchToForms(const TInputEvent& event);
    // Hands on what waits behind a held key, up to the next key the filter holds.
    void ReleaseWaitingInput();
    // Hands an input to its form, reporting an error that escapes its handler.
    void HandleReleased(const TInputEvent& event);
    void PaintAll();
    // Called as each input is taken: paints first when the screen has been behind for a frame.
    void PaintIfFrameDue();
    TForm* FormOfWindow(const TNativeWindow* window) const;
    void RegisterShutdown();

    TForm* FMainForm = nullptr;
    TForm* FModalForm = nullptr;
    bool FTerminated = false;
    bool FShutdownRegistered = false;
    std::string FTitle;
    std::string FDesktopEntryId;
    std::function<std::unique_ptr<TDisplay>()> FDisplayFactory;
    std::unique_ptr<TDisplay> FDisplay;
    // Why Initialize could not open the display, raised by the next call of Display.
    std::exception_ptr FDisplayError;
    std::vector<TForm*> FForms;
    // The icons for each factor, read when a window first asks for them.
    std::array<std::optional<std::vector<TPixelBuffer>>, MaxScaleFactor> FIcons;
    TLoopClock FClock = [] { return std::chrono::steady_clock::now(); };
    // When the first input after the last paint was taken; empty while the screen shows every
    // input handled.
    std::optional<std::chrono::steady_clock::time_point> FUnpaintedSince;
    struct TTimer {
        int Id;
        TDeadline When;
        std::function<void()> Action;
    };
    // Ordered by deadline, then by the order they were set.
    std::vector<TTimer> FTimers;
    int FLastTimerId = 0;
    TKeyFilter FKeyFilter;
    // The key the filter holds first, and what came after it.
    std::deque<TInputEvent> FHeldInput;
    std::vector<TLoopSource*> FSources;
    // The sources asked before the last wait, and what each asked for, in the same order.
    std::vector<TLoopSource*> FPrepared;
    std::vector<TLoopWatch> FSourceWatches;
    std::vector<TWatchedDescriptor> FWatched;
};

// Reports an error that escaped start-up: a box titled "Application Error" naming it, or standard
// error where no display can be opened. Returns the exit code for the failure, 1.
int ReportStartupFailure(const std::exception& error);

// The process's application object.
extern TApplication Application;

// Finishes creating a form: OnCreate, the hidden native window, MainForm.
void CompleteFormCreation(TApplication& application, TForm* form);

template <class T>
void TApplication::CreateForm(T*& form) {
    void* memory = ::operator new(sizeof(T));
    form = static_cast<T*>(memory);
    try {
        new (memory) T(this);
    } catch (...) {
        form = nullptr;
        ::operator delete(memory);
        throw;
    }
    try {
        CompleteFormCreation(*this, form);
    } catch (...) {
        T* failed = form;
        form = nullptr;
        delete failed;
        throw;
    }
}

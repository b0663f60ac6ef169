// The application object: its display, its forms, and the message loop.

#include "toolkit/forms/Application.h"

#include "toolkit/forms/ApplicationIcon.h"
#include "toolkit/forms/Form.h"
#include "toolkit/text/FontLookup.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <utility>

TApplication Application;

namespace {

bool IsKey(const TInputEvent& event) {
    return event.Kind == TInputEvent::KeyDown || event.Kind == TInputEvent::KeyUp;
}

} // namespace

TApplication::TApplication() : TComponent(nullptr), FTitle(TitleOfThisExecutable()) {}

TApplication::~TApplication() {
    // Here, not in the base destructor, so that the forms still find their application.
    DestroyComponents();
}

void TApplication::Initialize() {
    StartFontLookup();
    if (FDisplay == nullptr && FDisplayFactory) {
        try {
            FDisplay = FDisplayFactory();
        } catch (...) {
            FDisplayError = std::current_exception();
        }
    }
}

void TApplication::SetDisplayFactory(std::function<std::unique_ptr<TDisplay>()> factory) {
    FDisplayFactory = std::move(factory);
    FDisplayError = nullptr;
}

void TApplication::SetDisplay(std::unique_ptr<TDisplay> display) {
    FDisplay = std::move(display);
    FDisplayError = nullptr;
}

TDisplay& TApplication::Display() {
    if (FDisplayError) {
        // Raised once, where the display is first needed; a later call tries again.
        std::rethrow_exception(std::exchange(FDisplayError, nullptr));
    }
    if (FDisplay == nullptr) {
        if (!FDisplayFactory) {
            throw EDisplayError("No display has been set up for the application");
        }
        FDisplay = FDisplayFactory();
    }
    return *FDisplay;
}

const std::vector<TPixelBuffer>& TApplication::Icons(int factor) {
    if (factor < 1 || factor > MaxScaleFactor) {
        throw std::invalid_argument("there are no icons for windows scaled by " +
                                    std::to_string(factor));
    }
    std::optional<std::vector<TPixelBuffer>>& icons = FIcons[std::size_t(factor - 1)];
    if (!icons) {
        // Once only, even when the picture is broken: the error box that reports it needs
        // icons too, and goes without.
        icons.emplace();
        *icons = LoadApplicationIcons(factor);
    }
    return *icons;
}

void CompleteFormCreation(TApplication& application, TForm* form) {
    form->AfterConstruction();
    form->CreateHandle();
    if (application.MainForm() == nullptr) {
        application.FMainForm = form;
    }
}

void TApplication::FormWindowCreated(TForm* form) {
    if (std::find(FForms.begin(), FForms.end(), form) == FForms.end()) {
        FForms.push_back(form);
    }
}

void TApplication::FormDestroying(TForm* form) {
    std::erase(FForms, form);
    if (FMainForm == form) {
        FMainForm = nullptr;
    }
    if (FModalForm == form) {
        FModalForm = nullptr;
    }
}

TForm* TApplication::FormOfWindow(const TNativeWindow* window) const {
    for (TForm* form : FForms) {
        if (form->NativeWindow() == window) {
            return form;
        }
    }
    return nullptr;
}

void TApplication::RegisterShutdown() {
    // Registered after every static object of the program exists, so it runs before any of them
    // is destroyed: the forms go before the program's own module state.
    if (this == &::Application && !FShutdownRegistered) {
        FShutdownRegistered = true;
        std::atexit([] { ::Application.DestroyComponents(); });
    }
}

void TApplication::Run() {
    RegisterShutdown();
    if (FMainForm == nullptr) {
        return;
    }
    FMainForm->Show();
    while (!FTerminated && DispatchNext(true)) {
    }
}

void TApplication::ProcessMessages() {
    while (DispatchNext(false)) {
    }
}

bool TApplication::DispatchNext(bool wait) {
    TInputEvent event;
    if (!Display().PollEvent(event)) {
        PaintAll();
        if (!wait || !WaitForEvent(event)) {
            return false;
        }
    }
    HandleTaken(event);
    return true;
}

void TApplication::HandleTaken(const TInputEvent& event) {
    PaintIfFrameDue();
    if (!FHeldInput.empty() || (IsKey(event) && FKeyFilter && FKeyFilter(event))) {
        // Behind the key held, in order.
        FHeldInput.push_back(event);
        return;
    }
    HandleReleased(event);
}

bool TApplication::HandleUntil(const std::function<bool()>& done, TDeadline until) {
    while (!done()) {
        TInputEvent event;
        if (!Display().PollEvent(event)) {
            PaintAll();
            if (std::chrono::steady_clock::now() >= until) {
                return false;
            }
            switch (WaitOnce(event, until)) {
            case TWaitOutcome::Event:
                break;
            case TWaitOutcome::NoMoreInput:
                return done();
            case TWaitOutcome::Served:
                continue;
            }
        }
        HandleTaken(event);
    }
    return true;
}

bool TApplication::WaitForEvent(TInputEvent& event) {
    for (;;) {
        switch (WaitOnce(event, std::nullopt)) {
        case TWaitOutcome::Event:
            return true;
        case TWaitOutcome::NoMoreInput:
            return false;
        case TWaitOutcome::Served:
            if (FTerminated) {
                return false;
            }
            break;
        }
    }
}

TApplication::TWaitOutcome TApplication::WaitOnce(TInputEvent& event,
                                                  std::optional<TDeadline> limit) {
    std::optional<TDeadline> deadline = PrepareSources(NextTimerDeadline());
    if (limit && (!deadline || *limit < *deadline)) {
        deadline = limit;
    }
    switch (Display().WaitEvent(event, deadline, FWatched)) {
    case TWaitResult::Event:
        return TWaitOutcome::Event;
    case TWaitResult::NoMoreInput:
        return TWaitOutcome::NoMoreInput;
    case TWaitResult::Deadline:
        // Where time passes as a test says, the deadline is the time now.
        DispatchSources(*deadline);
        RunTimersDueBy(*deadline);
        break;
    case TWaitResult::Descriptor:
        DispatchSources(std::chrono::steady_clock::now());
        RunTimersDueBy(std::chrono::steady_clock::now());
        break;
    }
    // What the timers and sources changed is shown before the wait goes on.
    PaintAll();
    return TWaitOutcome::Served;
}

void TApplication::AddLoopSource(TLoopSource& source) {
    if (std::find(FSources.begin(), FSources.end(), &source) == FSources.end()) {
        FSources.push_back(&source);
    }
}

void TApplication::RemoveLoopSource(TLoopSource& source) {
    std::erase(FSources, &source);
}

std::optional<TDeadline> TApplication::PrepareSources(std::optional<TDeadline> deadline) {
    // Over a copy: a source may give up (remove itself) while it prepares.
    FPrepared = FSources;
    FSourceWatches.clear();
    FWatched.clear();
    for (TLoopSource* source : FPrepared) {
        TLoopWatch watch;
        if (IsLoopSource(source)) {
            watch = source->PrepareWait();
        }
        FSourceWatches.push_back(watch);
        FWatched.push_back({watch.Descriptor, watch.Events, 0});
        if (watch.Deadline && (!deadline || *watch.Deadline < *deadline)) {
            deadline = watch.Deadline;
        }
    }
    return deadline;
}

void TApplication::DispatchSources(TDeadline now) {
    for (std::size_t i = 0; i < FPrepared.size(); ++i) {
        TLoopSource* source = FPrepared[i];
        const short ready = FWatched[i].Ready;
        const std::optional<TDeadline>& due = FSourceWatches[i].Deadline;
        // A turn may remove the sources after it.
        if ((ready == 0 && !(due && *due <= now)) || !IsLoopSource(source)) {
            continue;
        }
        try {
            source->Dispatch(ready);
        } catch (const EDisplayError&) {
            throw;
        } catch (const std::exception& error) {
            ShowException(error);
        }
    }
}

bool TApplication::IsLoopSource(const TLoopSource* source) const {
    return std::find(FSources.begin(), FSources.end(), source) != FSources.end();
}

int TApplication::SetTimer(TDeadline when, std::function<void()> action) {
    const auto after =
        std::upper_bound(FTimers.begin(), FTimers.end(), when,
                         [](TDeadline t, const TTimer& timer) { return t < timer.When; });
    FTimers.insert(after, TTimer{++FLastTimerId, when, std::move(action)});
    return FLastTimerId;
}

void TApplication::CancelTimer(int id) {
    std::erase_if(FTimers, [id](const TTimer& timer) { return timer.Id == id; });
}

std::optional<TDeadline> TApplication::NextTimerDeadline() const {
    if (FTimers.empty()) {
        return std::nullopt;
    }
    return FTimers.front().When;
}

void TApplication::RunTimersDueBy(TDeadline deadline) {
    // One at a time from the front: an action may set or cancel timers itself.
    while (!FTimers.empty() && FTimers.front().When <= deadline && !FTerminated) {
        TTimer timer = std::move(FTimers.front());
        FTimers.erase(FTimers.begin());
        try {
            timer.Action();
        } catch (const EDisplayError&) {
            throw;
        } catch (const std::exception& error) {
            ShowException(error);
        }
    }
}

void TApplication::SetKeyFilter(TKeyFilter filter) {
    FKeyFilter = std::move(filter);
    if (!FKeyFilter && !FHeldInput.empty()) {
        ReleaseHeldKey(false);
    }
}

void TApplication::ReleaseHeldKey(bool consumed) {
    if (FHeldInput.empty()) {
        return;
    }
    const TInputEvent key = FHeldInput.front();
    FHeldInput.pop_front();
    if (!consumed) {
        HandleReleased(key);
    }
    ReleaseWaitingInput();
}

void TApplication::ReleaseWaitingInput() {
    while (!FHeldInput.empty()) {
        const TInputEvent next = FHeldInput.front();
        if (IsKey(next) && FKeyFilter && FKeyFilter(next)) {
            return;
        }
        FHeldInput.pop_front();
        HandleReleased(next);
    }
}

void TApplication::HandleReleased(const TInputEvent& event) {
    try {
        DispatchToForms(event);
    } catch (const EDisplayError&) {
        throw;
    } catch (const std::exception& error) {
        ShowException(error);
    }
}

void TApplication::DispatchToForms(const TInputEvent& event) {
    if (event.Kind == TInputEvent::SettingsChanged && event.Window == nullptr) {
        // Every window, modal box or not; over a copy of the list, which an error box opened
        // meanwhile would change.
        const std::vector<TForm*> forms = FForms;
        for (TForm* form : forms) {
            form->HandleEvent(event);
        }
        return;
    }
    TForm* form = FormOfWindow(event.Window);
    if (form == nullptr) {
        return;
    }
    // While a modal box is up, the other windows take no input; what the desktop tells a window
    // of its screen still reaches it.
    if (FModalForm != nullptr && form != FModalForm && event.Kind != TInputEvent::DensityChanged) {
        return;
    }
    form->HandleEvent(event);
}

void TApplication::PaintIfFrameDue() {
    const auto now = FClock();
    if (!FUnpaintedSince) {
        // The screen shows everything handled; from this input on it falls behind.
        FUnpaintedSince = now;
    } else if (now - *FUnpaintedSince >= FrameInterval) {
        PaintAll();
        FUnpaintedSince = now;
    }
}

void TApplication::PaintAll() {
    FUnpaintedSince.reset();
    for (TForm* form : FForms) {
        if (form->Showing()) {
            form->PaintPending();
        }
    }
}

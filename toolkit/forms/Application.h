#pragma once

// The application object: one per process, existing before any program code runs. It owns the
// forms, knows the display, runs the message loop and reports errors that escape a handler.
//
// Error policy: an error that escapes an event handler is shown in a message box and the loop
// goes on; a broken display connection (EDisplayError) ends the loop and leaves Run.

#include "toolkit/backend/Display.h"
#include "toolkit/controls/Component.h"
#include "toolkit/forms/ApplicationTitle.h"

#include <functional>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

class TForm;

class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;

    // Nothing to prepare: kept for the entry point's fixed sequence.
    void Initialize() {}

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

    // The application title: the executable's file name, see TitleFromExecutablePath.
    const std::string& Title() const { return FTitle; }
    void SetTitle(std::string title) { FTitle = std::move(title); }

    // The display is opened on first use through the factory; tests put one in directly.
    void SetDisplayFactory(std::function<std::unique_ptr<TDisplay>()> factory);
    void SetDisplay(std::unique_ptr<TDisplay> display);
    TDisplay& Display();

    // The application icon at 16, 32 and 48 pixels, from the resource "MAINICON"; empty when the
    // executable carries none.
    const std::vector<TPixelBuffer>& Icons();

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
    void Dispatch(const TInputEvent& event);
    void PaintAll();
    TForm* FormOfWindow(const TNativeWindow* window) const;
    void RegisterShutdown();

    TForm* FMainForm = nullptr;
    TForm* FModalForm = nullptr;
    bool FTerminated = false;
    bool FShutdownRegistered = false;
    std::string FTitle;
    std::function<std::unique_ptr<TDisplay>()> FDisplayFactory;
    std::unique_ptr<TDisplay> FDisplay;
    std::vector<TForm*> FForms;
    bool FIconsLoaded = false;
    std::vector<TPixelBuffer> FIcons;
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

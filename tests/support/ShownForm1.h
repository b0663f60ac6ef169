#pragma once

// The main window made as the program makes it (definition read, FormCreate run, window shown,
// first paint presented) on a display in memory of the given kind; destroyed again with its
// controls. Tests use the headless display, benchmarks a quieter one that keeps no log; prepare
// sets the display up before the window is made (a screen density, say), and created runs
// between the form's creation and its showing, where the program turns its modes on.

#include "toolkit/forms/Application.h"
#include "toolkit/pictures/GIFImage.h"
#include "ui/Unit1.h"

#include <functional>
#include <memory>

template <class TDisplayKind>
class TShownForm1 {
public:
    explicit TShownForm1(const std::function<void(TDisplayKind&)>& prepare = {},
                         const std::function<void()>& created = {}) {
        RegisterGIFImage();
        auto display = std::make_unique<TDisplayKind>();
        if (prepare) {
            prepare(*display);
        }
        Display = display.get();
        App.SetDisplay(std::move(display));
        App.CreateForm(Form1);
        if (created) {
            created();
        }
        Form1->Show();
        App.ProcessMessages();
        Window = Display->LastWindow();
    }
    ~TShownForm1() {
        App.DestroyComponents();
        Form1 = nullptr;
    }
    TShownForm1(const TShownForm1&) = delete;
    TShownForm1& operator=(const TShownForm1&) = delete;

    TApplication App;
    TDisplayKind* Display = nullptr;
    decltype(std::declval<TDisplayKind&>().LastWindow()) Window = nullptr;
};

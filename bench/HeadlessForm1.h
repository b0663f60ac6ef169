#pragma once

// The drill's main window as the real program makes it (definition read, controls created,
// FormCreate run, window made, first paint shown), on a display in memory.

#include "bench/QuietDisplay.h"
#include "toolkit/forms/Application.h"
#include "ui/Unit1.h"

class THeadlessForm1 {
public:
    THeadlessForm1();
    ~THeadlessForm1();
    THeadlessForm1(const THeadlessForm1&) = delete;
    THeadlessForm1& operator=(const THeadlessForm1&) = delete;

    TApplication App;
    TQuietDisplay* Display = nullptr;
    TQuietWindow* Window = nullptr;
};

// Makes one and returns it; out of line so that a profiler can single out creation by name.
std::unique_ptr<THeadlessForm1> CreateShownForm1();

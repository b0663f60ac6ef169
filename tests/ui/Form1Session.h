#pragma once

// The main window made as the program makes it (definition read, FormCreate run, window shown,
// first paint presented) on a display in memory; destroyed again with its controls.

#include "toolkit/backend/headless/HeadlessDisplay.h"
#include "toolkit/forms/Application.h"
#include "ui/Unit1.h"

class TForm1Session {
public:
    TForm1Session();
    ~TForm1Session();
    TForm1Session(const TForm1Session&) = delete;
    TForm1Session& operator=(const TForm1Session&) = delete;

    TApplication App;
    THeadlessDisplay* Display = nullptr;
    THeadlessWindow* Window = nullptr;
};

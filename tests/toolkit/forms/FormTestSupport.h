#pragma once

// A form read from a definition given by the test, on an application with a headless display.

#include "toolkit/backend/headless/HeadlessDisplay.h"
#include "toolkit/forms/Application.h"
#include "toolkit/forms/DefinitionReader.h"
#include "toolkit/forms/Form.h"
#include "toolkit/forms/FormBindings.h"
#include "toolkit/widgets/Button.h"
#include "toolkit/widgets/Label.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

// What the probe form saw, in order.
struct TProbeLog {
    std::vector<std::string> Events;
};

class TProbeForm : public TForm {
public:
    TLabel* Caption1 = nullptr;
    TButton* Button1 = nullptr;

    void ProbeCreate(TObject* Sender);
    void Button1Click(TObject* Sender);
    void Caption1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

    explicit TProbeForm(TComponent* owner);

    // The definition the next probe form reads, and where every probe form writes.
    static std::string Definition;
    static TProbeLog* Log;
    static TProbeForm* Reference;
};

class FormTest : public ::testing::Test {
protected:
    FormTest();
    THeadlessDisplay& Display() { return *DisplayPtr; }
    // Creates the probe form from TProbeForm::Definition, shows it and lets its first paint
    // through, so that its window's presentations hold only what comes after.
    TProbeForm& ShowProbeForm();

    TApplication App;
    THeadlessDisplay* DisplayPtr;
    TProbeLog Log;
};

extern const char* const ProbeDefinition;

/*
 * Builds the form and the fixture that the form tests share. The fixture's constructor sets the
 * display, the definition text and the log before a test runs; creating a probe form then reads
 * that text and connects its fields and handlers through ProbeBindings. The handlers write to the
 * log, which the tests read back. Definition, Log and Reference are static, so they are shared by
 * all probe forms and outlive a single test.
 */
#include "FormTestSupport.h"

#include "toolkit/pictures/GIFImage.h"

#include <stdexcept>

std::string TProbeForm::Definition;
TProbeLog* TProbeForm::Log = nullptr;
TProbeForm* TProbeForm::Reference = nullptr;

const char* const ProbeDefinition = R"(<?xml version="1.0" encoding="UTF-8"?>
<TProbeForm Name="Probe" Left="10" Top="20" ClientWidth="200" ClientHeight="100" Color="clWhite"
            Caption="Проба" OnCreate="ProbeCreate">
  <TLabel Name="Caption1" Left="5" Top="5" Width="10" Height="10" Caption="верно"
          Font.Name="Arial Unicode MS" Font.Height="24" AutoSize="True" Transparent="True"
          OnMouseDown="Caption1MouseDown"/>
  <TButton Name="Button1" Left="20" Top="50" Width="80" Height="30" Caption="OK" TabStop="True"
           OnClick="Button1Click"/>
</TProbeForm>
)";

namespace {
const TFormBindings& ProbeBindings() {
    // Built on the first call and reused for later forms, which works because pointers to members
    // belong to no particular form.
    static const TFormBindings bindings = [] {
        TFormBindings b;
        b.Field("Caption1", &TProbeForm::Caption1).Field("Button1", &TProbeForm::Button1);
        b.Handler("ProbeCreate", &TProbeForm::ProbeCreate)
            .Handler("Button1Click", &TProbeForm::Button1Click)
            .Handler("Caption1MouseDown", &TProbeForm::Caption1MouseDown);
        return b;
    }();
    return bindings;
}
} // namespace

TProbeForm::TProbeForm(TComponent* owner) : TForm(owner) {
    Log->Events.push_back(Reference == this ? "constructing, reference set" : "constructing");
    ReadFormDefinition(*this, "TProbeForm", Definition, ProbeBindings());
}

void TProbeForm::ProbeCreate(TObject* /*Sender*/) {
    // The cast is unchecked, so the form's owner has to be a TApplication.
    auto& app = static_cast<TApplication&>(*Owner());
    Log->Events.push_back("create: label width " + std::to_string(Caption1->Width()) +
                          (Button1 != nullptr ? ", button" : "") +
                          (HandleAllocated() ? ", window" : ", no window") +
                          (app.MainForm() == nullptr ? ", no main form" : ", main form"));
}

void TProbeForm::Button1Click(TObject* /*Sender*/) {
    Log->Events.push_back("click");
    if (Caption() == "throw") {
        throw std::runtime_error("the handler failed on purpose");
    }
}

void TProbeForm::Caption1MouseDown(TObject*, TMouseButton, TShiftState, int, int) {
    Log->Events.push_back("label down");
}

FormTest::FormTest() {
    auto display = std::make_unique<THeadlessDisplay>();
    // Kept before the move, since the local pointer is null afterwards and the application holds
    // the display.
    DisplayPtr = display.get();
    App.SetDisplay(std::move(display));
    // Set anew for each test, as an earlier one may have left a broken text here.
    TProbeForm::Definition = ProbeDefinition;
    TProbeForm::Log = &Log;
    RegisterGIFImage();
}

TProbeForm& FormTest::ShowProbeForm() {
    App.CreateForm(TProbeForm::Reference);
    TProbeForm& form = *TProbeForm::Reference;
    form.Show();
    App.ProcessMessages();
    Display().LastWindow()->ClearPresentations();
    return form;
}

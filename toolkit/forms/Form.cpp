#include "toolkit/forms/Form.h"

#include "general/ErrorOutput.h"
#include "general/ThisProgram.h"
#include "toolkit/forms/Application.h"
#include "toolkit/forms/ComponentClasses.h"
#include "toolkit/forms/DefinitionReader.h"
#include "toolkit/forms/LookChoice.h"
#include "toolkit/forms/Resources.h"
#include "toolkit/forms/ScaleChoice.h"

#include <cerrno>
#include <limits>
#include <utility>

namespace {
// The client size of a new form, until its definition or its program gives it one.
constexpr TSize DefaultSize{320, 240};

// Scaled, a control's origin in the window and its box's far edge (see DefinitionReader.cpp)
// still stay far inside int for any definition that reads.
static_assert(1LL * MaxScaleFactor * (MaxNestingDepth + 1) *
                  (MaxPosition - MinPosition + MaxPixelSize) <
              std::numeric_limits<int>::max() / 64);
} // namespace

TForm::TForm(TComponent* owner) : TWindowRoot(owner) {
    // The base class's, named: a virtual call here could reach no derived form's override, as
    // none is built yet, and this class's own only moves a window, which does not exist yet.
    TWindowRoot::SetBounds(0, 0, DefaultSize.Width, DefaultSize.Height);
}

TForm::~TForm() {
    // The controls go first, while this form can still hear of their leaving.
    DestroyChildControls();
    Application().FormDestroying(this);
}

TApplication& TForm::Application() const {
    for (TComponent* c = Owner(); c != nullptr; c = c->Owner()) {
        if (auto* application = dynamic_cast<TApplication*>(c)) {
            return *application;
        }
    }
    return ::Application;
}

void TForm::SetBounds(int left, int top, int width, int height) {
    const bool moved = left != Left() || top != Top();
    const bool resized = width != Width() || height != Height();
    TWindowRoot::SetBounds(left, top, width, height);
    if (FWindow == nullptr || FRescaling) {
        return;
    }
    if (moved) {
        FWindow->MoveFrameTo(left, top);
    }
    if (resized) {
        FWindow->Rescale(WindowParams());
    }
}

void TForm::LoadDefinition(std::string_view className, const TFormBindings& bindings) {
    TResourceData definition = FindResource(className);
    if (!definition.Found) {
        throw EDefinitionError("The executable carries no window definition for " +
                               std::string(className));
    }
    ReadFormDefinition(*this, className, definition.Text(), bindings);
}

void TForm::AfterConstruction() {
    if (OnCreate) {
        OnCreate(this);
    }
}

void TForm::CreateHandle() {
    if (FWindow != nullptr) {
        return;
    }
    TApplication& application = Application();
    const TDesktopSettings settings = application.Display().Settings();
    // Before the window exists, with the definition read and OnCreate run: from here on
    // everything is in the screen's pixels, the window's size and place, the controls' boxes
    // and the positions of events alike, so no code above the backend converts a coordinate.
    SetScaleFactor(ScaleFactorFor(settings.Density));
    FWindow = application.Display().CreateNativeWindow(WindowParams());
    ApplySettings(settings);
    // The new window shows nothing yet: all of it is painted when it is first shown.
    InvalidateClientRect(ClientRect());
    application.FormWindowCreated(this);
}

TWindowParams TForm::WindowParams() {
    TApplication& application = Application();
    TWindowParams params;
    params.Caption = Caption();
    params.ClientWidth = Width();
    params.ClientHeight = Height();
    params.Left = Left();
    params.Top = Top();
    params.CenterOnScreen = FPosition == poScreenCenter;
    params.Frame = FBorderStyle == bsToolWindow ? TFrameKind::ToolWindow : TFrameKind::Dialog;
    params.StayOnTop = FFormStyle == fsStayOnTop;
    params.ApplicationTitle = application.Title();
    params.DesktopEntryId = application.DesktopEntryId();
    params.Icons = application.Icons(ScaleFactor());
    params.ScaleFactor = ScaleFactor();
    if (application.MainForm() != nullptr && application.MainForm() != this) {
        params.Owner = application.MainForm()->NativeWindow();
    }
    return params;
}

int TForm::ScaleFactorFor(double density) {
    const int wanted = ScaleFactorForDensity(density);
    if (wanted == 1) {
        // The common case asks the display nothing: on X11 the room costs two round trips.
        return wanted;
    }
    const std::optional<TScreenRoom> room = Application().Display().ScreenRoom();
    if (!room) {
        return wanted;
    }
    const int now = ScaleFactor();
    const int factor = FittingScaleFactor(wanted, {Width() / now, Height() / now}, *room);
    static bool told = false;
    if (factor < wanted && !std::exchange(told, true)) {
        WriteErrorLine("%s: the screen's density asks for the window \"%s\" at %d times its size, "
                       "which its work area of %d by %d pixels cannot hold; it is drawn at %d "
                       "times",
                       ProgramName(), Caption().c_str(), wanted, room->WorkArea.Width,
                       room->WorkArea.Height, factor);
    }
    return factor;
}

void TForm::ApplySettings(const TDesktopSettings& settings) {
    SetDoubleClickTime(settings.DoubleClickTime);
    SetLook(ChooseLook(settings));
    SetTextSettings(settings.Text);
}

void TForm::Rescale(int factor) {
    if (factor == ScaleFactor()) {
        return;
    }
    // The frame stays where the user sees it; only what is inside it grows or shrinks.
    const TPoint frame{Left(), Top()};
    FRescaling = true;
    try {
        SetScaleFactor(factor);
        TWindowRoot::SetBounds(frame.X, frame.Y, Width(), Height());
    } catch (...) {
        FRescaling = false;
        throw;
    }
    FRescaling = false;
    FWindow->Rescale(WindowParams());
}

void TForm::Show() {
    CreateHandle();
    if (!FShowing) {
        FShowing = true;
        PaintPending();
        FWindow->Show();
    }
}

void TForm::Hide() {
    if (FShowing) {
        FShowing = false;
        Deactivate();
        FWindow->Hide();
    }
}

void TForm::Close() {
    Hide();
    TApplication& application = Application();
    if (application.MainForm() == this) {
        application.Terminate();
    }
}

void TForm::HandleEvent(const TInputEvent& event) {
    switch (event.Kind) {
    case TInputEvent::CloseRequest:
        Close();
        return;
    case TInputEvent::SettingsChanged: {
        const TDesktopSettings settings = Application().Display().Settings();
        ApplySettings(settings);
        Rescale(ScaleFactorFor(FScreenDensity.value_or(settings.Density)));
        return;
    }
    case TInputEvent::DensityChanged:
        FScreenDensity = event.Density;
        Rescale(ScaleFactorFor(event.Density));
        return;
    default:
        HandleInput(event);
        return;
    }
}

TPixelBuffer* TForm::WindowImage() {
    return FWindow != nullptr ? &FWindow->Image() : nullptr;
}

void TForm::BeforePaintingWindowImage() {
    FWindow->BeforePainting();
}

void TForm::PresentImage(std::span<const TRect> rects) {
    if (FWindow != nullptr) {
        FWindow->Present(rects);
    }
}

void TForm::PointerShapeChanged(TPointerShape shape) {
    if (FWindow != nullptr) {
        FWindow->SetPointer(shape);
    }
}

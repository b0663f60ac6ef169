#include "toolkit/forms/Form.h"

#include "toolkit/forms/Application.h"
#include "toolkit/forms/DefinitionReader.h"
#include "toolkit/forms/Resources.h"

#include <algorithm>

TForm::TForm(TComponent* owner) : TWinControl(owner) {
    SetBounds(0, 0, 320, 240);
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
    bool moved = left != Left() || top != Top();
    TWinControl::SetBounds(left, top, width, height);
    if (FWindow != nullptr && moved) {
        FWindow->MoveFrameTo(left, top);
    }
    if (FWindow != nullptr && (FImage.Width() != width || FImage.Height() != height)) {
        FImage.Resize(width, height);
        InvalidateClientRect(ClientRect());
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
    params.Icons = application.Icons();
    if (application.MainForm() != nullptr && application.MainForm() != this) {
        params.Owner = application.MainForm()->NativeWindow();
    }
    FWindow = application.Display().CreateNativeWindow(params);
    FRouter.SetDoubleClickTime(application.Display().DoubleClickTime());
    FImage.Resize(Width(), Height());
    FInvalid.assign(1, ClientRect());
    application.FormWindowCreated(this);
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

void TForm::SetActiveControl(TWinControl* control) {
    if (control == FActiveControl) {
        return;
    }
    if (FActiveControl != nullptr) {
        FActiveControl->SetFocusedMark(false);
    }
    FActiveControl = control;
    if (FActiveControl != nullptr && FActive) {
        FActiveControl->SetFocusedMark(true);
    }
}

void TForm::Activate() {
    FActive = true;
    if (FActiveControl == nullptr) {
        // First activation: the first tab stop that can take the focus.
        std::vector<TWinControl*> stops;
        CollectTabStops(stops);
        if (!stops.empty()) {
            SetActiveControl(stops.front());
        }
    } else {
        FActiveControl->SetFocusedMark(true);
    }
}

void TForm::Deactivate() {
    FActive = false;
    if (FActiveControl != nullptr) {
        FActiveControl->SetFocusedMark(false);
    }
}

void TForm::HandleEvent(const TInputEvent& event) {
    TPoint point{event.X, event.Y};
    switch (event.Kind) {
    case TInputEvent::MouseDown:
        FRouter.MouseDown(point, event.Button, event.Shift, event.Time);
        break;
    case TInputEvent::MouseUp:
        FRouter.MouseUp(point, event.Button, event.Shift);
        break;
    case TInputEvent::MouseMove:
        FRouter.MouseMove(point, event.Shift);
        break;
    case TInputEvent::MouseLeave:
        FRouter.MouseLeave();
        break;
    case TInputEvent::KeyDown:
    case TInputEvent::KeyUp:
        HandleKey(event);
        break;
    case TInputEvent::CloseRequest:
        Close();
        break;
    case TInputEvent::FocusIn:
        Activate();
        break;
    case TInputEvent::FocusOut:
        Deactivate();
        break;
    case TInputEvent::Wheel:
    case TInputEvent::Expose:
        // Nothing here scrolls, and the display shows exposed parts from the last image.
        break;
    }
    UpdatePointer();
}

void TForm::HandleKey(const TInputEvent& event) {
    if (!FActive) {
        Activate();
    }
    if (event.Kind == TInputEvent::KeyDown &&
        (event.Key == vkTab || event.Key == vkLeft || event.Key == vkRight || event.Key == vkUp ||
         event.Key == vkDown)) {
        // Tab and the arrows walk the tab stops; backwards with Shift+Tab, Left and Up.
        std::vector<TWinControl*> stops;
        CollectTabStops(stops);
        if (stops.empty()) {
            return;
        }
        auto at = std::find(stops.begin(), stops.end(), FActiveControl);
        bool back = (event.Key == vkTab && event.Shift.Contains(ssShift)) || event.Key == vkLeft ||
                    event.Key == vkUp;
        auto count = static_cast<std::ptrdiff_t>(stops.size());
        std::ptrdiff_t index = at == stops.end() ? 0 : (at - stops.begin());
        index = at == stops.end() ? 0 : (index + (back ? count - 1 : 1)) % count;
        SetActiveControl(stops[static_cast<std::size_t>(index)]);
        return;
    }
    if (FActiveControl == nullptr) {
        return;
    }
    if (event.Kind == TInputEvent::KeyDown) {
        FActiveControl->KeyDown(event.Key, event.Shift);
    } else {
        FActiveControl->KeyUp(event.Key, event.Shift);
    }
}

void TForm::UpdatePointer() {
    if (FWindow == nullptr) {
        return;
    }
    TPointerShape pointer = FRouter.Pointer();
    if (pointer != FPointer) {
        FPointer = pointer;
        FWindow->SetPointer(pointer);
    }
}

void TForm::InvalidateClientRect(const TRect& rect) {
    TRect area = rect.Intersect(ClientRect());
    if (FWindow == nullptr || area.IsEmpty()) {
        return; // before the window exists everything is painted when it is made
    }
    for (const TRect& pending : FInvalid) {
        if (pending.Contains(area)) {
            return;
        }
    }
    std::erase_if(FInvalid, [&](const TRect& pending) { return area.Contains(pending); });
    FInvalid.push_back(area);
}

void TForm::PaintPending() {
    if (FWindow == nullptr || FInvalid.empty()) {
        return;
    }
    TCanvas canvas(FImage);
    for (const TRect& rect : FInvalid) {
        TCanvas::TStateSaver saved(canvas);
        canvas.SetClipRect(rect);
        PaintControls(canvas, rect);
    }
    FWindow->Present(FImage, FInvalid);
    FInvalid.clear();
    UpdatePointer();
}

TPixelBuffer TForm::PaintFromScratch() {
    TPixelBuffer image(Width(), Height());
    TCanvas canvas(image);
    PaintControls(canvas, ClientRect());
    return image;
}

void TForm::ControlRemoving(TControl* control) {
    FRouter.Forget(control);
    if (FActiveControl == control) {
        FActiveControl = nullptr;
    }
}

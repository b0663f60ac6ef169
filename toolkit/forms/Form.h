#pragma once

// TForm: a top-level window. It owns the controls of its definition, keeps the off-screen image
// of its client area, records what needs repainting and repaints it when the application finds
// no input waiting, hands input to its controls and keeps the keyboard focus.
//
// A form's Width and Height are those of its client area; Left and Top place the outer frame.

#include "toolkit/backend/Display.h"
#include "toolkit/controls/InputRouter.h"
#include "toolkit/controls/WinControl.h"

#include <memory>
#include <string_view>
#include <vector>

class TApplication;
class TFormBindings;

enum TFormBorderStyle { bsDialog, bsToolWindow };
enum TFormStyle { fsNormal, fsStayOnTop };
enum TPosition { poDesigned, poScreenCenter };

class TForm : public TWinControl {
public:
    explicit TForm(TComponent* owner);
    ~TForm() override;

    int ClientWidth() const { return Width(); }
    int ClientHeight() const { return Height(); }
    void SetClientWidth(int width) { SetWidth(width); }
    void SetClientHeight(int height) { SetHeight(height); }
    void SetBounds(int left, int top, int width, int height) override;

    TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle style) { FBorderStyle = style; }
    TFormStyle FormStyle() const { return FFormStyle; }
    void SetFormStyle(TFormStyle style) { FFormStyle = style; }
    TPosition Position() const { return FPosition; }
    void SetPosition(TPosition position) { FPosition = position; }
    // The form always composes its client area in its off-screen image and shows the changed
    // parts in one step; the property records what the program asked for.
    bool DoubleBuffered() const { return FDoubleBuffered; }
    void SetDoubleBuffered(bool on) { FDoubleBuffered = on; }

    TWinControl* ActiveControl() const { return FActiveControl; }
    // Moves the keyboard focus to a control of this form that can take it.
    void SetActiveControl(TWinControl* control);

    TNotifyEvent OnCreate;
    // Runs OnCreate once construction is complete (the application calls it).
    void AfterConstruction();

    // Creates the native window, still hidden.
    void CreateHandle();
    bool HandleAllocated() const { return FWindow != nullptr; }
    TNativeWindow* NativeWindow() const { return FWindow.get(); }
    void Show();
    void Hide();
    bool Showing() const { return FShowing; }
    // Closes the form: hides it, and ends the application when it is the main form.
    void Close();

    // One input event of this form's window.
    void HandleEvent(const TInputEvent& event);
    // Repaints what was invalidated and shows it; nothing when nothing changed.
    void PaintPending();
    const TPixelBuffer& Image() const { return FImage; }
    // Paints the whole client area from scratch into a separate image (for checks and tests).
    TPixelBuffer PaintFromScratch();

    void InvalidateClientRect(const TRect& rect) override;
    void RequestFocus(TWinControl* control) override { SetActiveControl(control); }

protected:
    // Reads the window definition: the form's own properties, its controls in order, the
    // handlers and fields of bindings, and then tells every component loading is complete.
    void LoadDefinition(std::string_view className, const TFormBindings& bindings);
    void ControlRemoving(TControl* control) override;
    TApplication& Application() const;

private:
    void Activate();
    void Deactivate();
    void HandleKey(const TInputEvent& event);
    void UpdatePointer();

    TFormBorderStyle FBorderStyle = bsDialog;
    TFormStyle FFormStyle = fsNormal;
    TPosition FPosition = poDesigned;
    bool FDoubleBuffered = false;
    bool FShowing = false;
    bool FActive = false;
    TWinControl* FActiveControl = nullptr;
    std::unique_ptr<TNativeWindow> FWindow;
    TPixelBuffer FImage;
    std::vector<TRect> FInvalid;
    TInputRouter FRouter{*this};
    TPointerShape FPointer = TPointerShape::Arrow;
};

#pragma once

// TForm: a top-level window. On the window root (input, focus, repaints, look) it adds the
// native window the root's pixels and pointer go to and its events come from, the window's
// frame, and the definition its controls are read from. The application repaints it when it
// finds no input waiting.
//
// A form's Width and Height are those of its client area; Left and Top place the outer frame.

#include "toolkit/backend/Display.h"
#include "toolkit/controls/WindowRoot.h"

#include <memory>
#include <optional>
#include <span>
#include <string_view>

class TApplication;
class TFormBindings;

enum TFormBorderStyle { bsDialog, bsToolWindow };
enum TFormStyle { fsNormal, fsStayOnTop };
enum TPosition { poDesigned, poScreenCenter };

class TForm : public TWindowRoot {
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

    TNotifyEvent OnCreate;
    // Runs OnCreate once construction is complete (the application calls it).
    void AfterConstruction();

    // Creates the native window, still hidden, and gives the form the application's look.
    void CreateHandle();
    bool HandleAllocated() const { return FWindow != nullptr; }
    TNativeWindow* NativeWindow() const { return FWindow.get(); }
    void Show();
    void Hide();
    bool Showing() const { return FShowing; }
    // Closes the form: hides it, and ends the application when it is the main form.
    void Close();

    // One event of this form's window: a close request closes it, a change of the desktop's
    // settings or of the window's screen is applied to it, the rest is the root's.
    void HandleEvent(const TInputEvent& event);

protected:
    // Reads the window definition: the form's own properties, its controls in order, the
    // handlers and fields of bindings, and then tells every component loading is complete.
    void LoadDefinition(std::string_view className, const TFormBindings& bindings);
    TApplication& Application() const;
    TPixelBuffer* WindowImage() override;
    void BeforePaintingWindowImage() override;
    void PresentImage(std::span<const TRect> rects) override;
    void PointerShapeChanged(TPointerShape shape) override;

private:
    // What the native window is asked for now.
    TWindowParams WindowParams();
    // The factor the window is drawn at on a screen of density: the density's, or less where
    // the window would not fit the screen's room at it.
    int ScaleFactorFor(double density);
    // The desktop's double-click time, look and text settings.
    void ApplySettings(const TDesktopSettings& settings);
    // Draws the window at factor, laid out again from its 1x values; the frame stays where it
    // is, and the native window takes the new size.
    void Rescale(int factor);

    TFormBorderStyle FBorderStyle = bsDialog;
    TFormStyle FFormStyle = fsNormal;
    TPosition FPosition = poDesigned;
    bool FDoubleBuffered = false;
    bool FShowing = false;
    // While Rescale lays the form out again: the frame stays, and the window is told once.
    bool FRescaling = false;
    // The density of the window's own screen, once the display has named one; until then the
    // desktop's.
    std::optional<double> FScreenDensity;
    std::unique_ptr<TNativeWindow> FWindow;
};

#pragma once

// TWindowRoot: the control at the top of one window, where the window's events enter and its
// pixels leave. It keeps everything the window has once: the keyboard focus, the mouse capture,
// the control under the pointer and the buttons held, the part of the client area that needs
// repainting, the image it is painted into, and the look its controls are drawn in. A form adds
// the native window and the definition on top; tests use a root on its own.
//
// Mouse: a press goes to the topmost control under the point (TWinControl::HitTest), and the
// moves and the release of that press go to the same control until every button is up
// (capture). Keys go to the focused control; Tab and the arrow keys walk the tab stops, the
// arrows only while the focused control does not take them itself (WantsArrowKeys).
//
// Input follows state: only a control that receives input (TControl::ReceivesInput) is
// pressed, captured, hovered or focused. Hiding, disabling or removing a control, or a parent
// of it, moves the focus on to the next tab stop that can take it and ends the capture; the
// rest of that press then reaches no control. CancelInput ends everything under way at once,
// for a box that takes the window's input away.
//
// Error policy: an error raised by a handler leaves through the entry point that ran it, with
// the state consistent; the application reports it and cancels the input (CancelInput).

#include "toolkit/backend/Display.h"
#include "toolkit/controls/DoublePress.h"
#include "toolkit/controls/Look.h"
#include "toolkit/controls/WinControl.h"
#include "toolkit/graphics/PixelBuffer.h"
#include "toolkit/graphics/TextSettings.h"

#include <cstdint>
#include <span>
#include <vector>

class TWindowRoot : public TWinControl {
public:
    explicit TWindowRoot(TComponent* owner);
    // Destroys the controls while this root can still hear of their leaving.
    ~TWindowRoot() override;

    // --- Input. Points are in the client area.

    // One event of the window's input: mouse, keys, activation. Others are not the root's.
    void HandleInput(const TInputEvent& event);
    void DeliverMouseDown(TPoint point, TMouseButton button, TShiftState shift, std::uint32_t time);
    void DeliverMouseUp(TPoint point, TMouseButton button, TShiftState shift);
    void DeliverMouseMove(TPoint point, TShiftState shift);
    // The pointer left the client area.
    void DeliverMouseLeave();
    // A key reaching an inactive window activates it first.
    void DeliverKeyDown(TKeyCode key, TShiftState shift);
    void DeliverKeyUp(TKeyCode key, TShiftState shift);
    // The window gains or loses the keyboard: the active control shows its focus or hides it.
    // On the first activation the focus goes to the first tab stop that can take it.
    void Activate();
    void Deactivate();
    bool Active() const { return FActive; }

    // Another window took the input (a modal box): held buttons and keys are let go without a
    // release, the capture and the hover end, and the next press is a first one.
    void CancelInput();

    void SetDoubleClickTime(std::uint32_t milliseconds) { FDoubleClickTime = milliseconds; }

    // The control with the keyboard focus (shown while the window is active), or null.
    TWinControl* ActiveControl() const { return FActiveControl; }
    // Moves the focus to control, which must be able to take it (TWinControl::CanFocus), or
    // takes it away with null. Raises std::invalid_argument for a control that cannot.
    void SetActiveControl(TWinControl* control);
    void RequestFocus(TWinControl* control) override { SetActiveControl(control); }

    // The pointer shape the window shows: that of the control under the pointer, crDefault
    // falling back to the parents' and finally to the arrow.
    TPointerShape Pointer() const { return FPointer; }

    // --- Look.

    // Repaints the whole window when the look changes.
    void SetLook(TLook look);

    // --- Text.

    // How the window's text is drawn: the settings of the desktop it is on (none until the
    // window is made). Repaints the whole window when they change; where text goes stays.
    const TTextSettings& TextSettings() const { return FTextSettings; }
    void SetTextSettings(const TTextSettings& settings);

    // --- Scale.

    // The whole factor the window is drawn at (TControl::ScaleFactor); 1 until it is scaled.
    int ScaleFactor() const { return FScaleFactor; }
    // Draws the window and everything on it at factor (the window's size and place, each
    // control's box, font and own sizes) and repaints it whole; what each control shows, the
    // focus and the hover stay. A factor below 1 or above MaxScaleFactor raises
    // std::invalid_argument and changes nothing.
    void SetScaleFactor(int factor);

    // --- Painting.

    // Records a part of the client area for the next PaintPending.
    void InvalidateClientRect(const TRect& rect) override;
    // The parts recorded since the last PaintPending; none holds another.
    const std::vector<TRect>& InvalidRegion() const { return FInvalid; }
    // Repaints what was recorded into the window's image and hands exactly those parts on
    // (PresentImage); nothing when nothing changed, or while the root has no window. The
    // pointer and the hover follow what the handlers changed under the pointer first, as that
    // may change the look too. A new image, or one of a new size, is painted whole.
    void PaintPending();
    // The window's image, as the last PaintPending left it; empty before the first.
    const TPixelBuffer& Image() const;
    // Paints the whole client area from scratch into a separate image (for checks and tests).
    TPixelBuffer PaintFromScratch();

protected:
    // The image of the native window to paint into (TNativeWindow::Image), of the root's
    // size, or null while the root has no window yet.
    virtual TPixelBuffer* WindowImage() = 0;
    // Called before painting into WindowImage() (TNativeWindow::BeforePainting).
    virtual void BeforePaintingWindowImage() = 0;
    // Shows the changed parts of WindowImage() on the screen (TNativeWindow::Present).
    virtual void PresentImage(std::span<const TRect> rects) = 0;
    // The window's pointer shape changed; the default shows nothing.
    virtual void PointerShapeChanged(TPointerShape shape) { (void)shape; }
    void ControlRemoving(TControl* control) override;

private:
    friend class TControl;
    // A control's visibility or enablement changed: whatever no longer receives input loses
    // the focus, the capture and the hover.
    void ControlInputChanged();
    // Drops the focus, the capture and the hover where they no longer belong: on a control that
    // does not receive input, or on one inside leaving (a control on its way out, or null).
    void DropUnreachable(const TControl* leaving);
    // The focus leaves lost: to the next tab stop after it that can take the focus and is not
    // inside leaving, or to none.
    void MoveFocusOn(const TWinControl* lost, const TControl* leaving);
    void Focus(TWinControl* control);
    void WalkTabStops(bool backwards);
    std::vector<TWinControl*> UsableTabStops() const;

    // Hover and pointer shape for FUnderPointer.
    void FollowPointer();
    // Finds what lies under the pointer after handlers may have changed the scene: the one hit
    // test that is not an event's.
    void RefreshUnderPointer();
    void SetHover(TControl* hover);
    void EndCapture();
    bool PressUnderWay() const { return FButtonsHeld != TShiftState(); }

    // Keys and focus.
    bool FActive = false;
    TWinControl* FActiveControl = nullptr;
    // The mouse. While buttons are held a press is under way; its moves and release go to the
    // capture, or to no control once the capture has ended.
    TControl* FCapture = nullptr;
    // What the last event or paint found under the pointer, and what is shown hovered.
    TControl* FUnderPointer = nullptr;
    TControl* FHover = nullptr;
    TShiftState FButtonsHeld;
    bool FPointerInside = false;
    TPoint FPointerAt;
    TPointerShape FPointer = TPointerShape::Arrow;
    TDoublePress FDoublePress;
    std::uint32_t FDoubleClickTime = DefaultDoubleClickTime;
    // The window's image to paint into next, or null for none; an image painted into for the
    // first time, or at a new size, is invalidated whole first.
    TPixelBuffer* PaintTarget();

    // Painting.
    std::vector<TRect> FInvalid;
    TPixelBuffer* FPaintedInto = nullptr;
    TSize FPaintedSize;
    TLook FLook = TLook::Classic;
    int FScaleFactor = 1;
    TTextSettings FTextSettings;
};

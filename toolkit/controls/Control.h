#pragma once

// TControl: a component with a place on a parent, a box, a caption, a font, a pointer and the
// mouse events. Lightweight controls (TGraphicControl) paint on their parent's surface; windowed
// controls (TWinControl) hold children of their own and lie above every lightweight sibling.
//
// Boxes are in the parent's client coordinates; event positions are in the control's own.

#include "toolkit/backend/Input.h"
#include "toolkit/controls/Component.h"
#include "toolkit/controls/Look.h"
#include "toolkit/graphics/Canvas.h"

#include <functional>
#include <string>

class TWinControl;
class TWindowRoot;

enum TCursor { crDefault, crArrow, crHandPoint };

// The largest whole factor a window is drawn at (four times, for screens of 336 dpi and more).
inline constexpr int MaxScaleFactor = 4;

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;

class TControl : public TComponent {
public:
    explicit TControl(TComponent* owner);
    // Leaves the parent's list, repainting the place it covered.
    ~TControl() override;

    TWinControl* Parent() const { return FParent; }
    // Joins the new parent's list on top of the siblings of its kind.
    void SetParent(TWinControl* parent);
    virtual bool IsWindowed() const { return false; }

    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    void SetLeft(int left) { SetBounds(left, FTop, FWidth, FHeight); }
    void SetTop(int top) { SetBounds(FLeft, top, FWidth, FHeight); }
    void SetWidth(int width) { SetBounds(FLeft, FTop, width, FHeight); }
    void SetHeight(int height) { SetBounds(FLeft, FTop, FWidth, height); }
    virtual void SetBounds(int left, int top, int width, int height);
    // The box in the parent's client coordinates, and in the control's own.
    TRect BoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
    TRect ClientRect() const { return {0, 0, FWidth, FHeight}; }
    // The position of the control's (0, 0) in the top-level window's client area.
    TPoint WindowOrigin() const;
    // The root of the window the control is on, or null while it is on none.
    TWindowRoot* WindowRoot();
    const TWindowRoot* WindowRoot() const;
    // The look the control is drawn in: its window's.
    TLook Look() const;
    // The whole factor its window is drawn at (1 on a screen of ordinary density): drawing
    // sizes that are not part of a box, such as a line's width, are multiplied by it.
    int ScaleFactor() const;
    // Multiplies what the control's look is measured in by m / d as its window goes from
    // factor d to factor m (TWindowRoot::SetScaleFactor): the box and the font's height here;
    // controls add the sizes of their own (a pen's width, the picture shown) and re-measure
    // what fits itself. Each size given at factor d is its 1x value times d, so the result is
    // exactly the 1x value times m, however often the window has been scaled before. Runs with
    // ScaleFactor already the window's new one.
    virtual void ChangeScale(int m, int d);

    // Hiding or disabling a control also takes the focus and the mouse away from it and from
    // whatever lies inside it (TWindowRoot).
    bool Visible() const { return FVisible; }
    void SetVisible(bool visible);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool enabled);
    // Visible and enabled, and so is every parent up to the window: only then does input
    // reach the control.
    bool ReceivesInput() const;
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor cursor) { FCursor = cursor; }

    const std::string& Caption() const { return FCaption; }
    // Repaints only when the text really changes.
    void SetCaption(const std::string& caption);
    TColor Color() const { return FColor; }
    void SetColor(TColor color);
    // Changes to the font repaint the control.
    TFont Font;

    // The lightweight list of the parent runs bottom to top: BringToFront moves the control to the
    // end, SendToBack to the start. Either repaints the control's box, and only if it moved.
    void BringToFront();
    void SendToBack();

    // Marks the whole box, or a part of it (own coordinates), for repainting.
    void Invalidate();
    void InvalidateRect(const TRect& rect);

    // Draws the control with the canvas's origin at the control's top-left corner and its clip
    // within the box.
    virtual void Paint(TCanvas& canvas) { (void)canvas; }

    // The one dispatch point for each kind of input; the window root calls these only while the
    // control receives input. Positions are in the control's coordinates.
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void MouseEnter() {}
    virtual void MouseLeave() {}
    // The input under way on this control ends without its release: a box took the window's
    // input, or the control stopped receiving it while a button or key was held. The default
    // does nothing; a control that shows a held button lets it go here.
    virtual void InputCancelled() {}
    // Runs OnClick; buttons call it on a completed click, programs may call it directly.
    virtual void Click();

    TNotifyEvent OnClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;

protected:
    // Called after the caption has changed; the default repaints the control.
    virtual void TextChanged() { Invalidate(); }

private:
    friend class TWinControl;
    // Tells the window that the control may have stopped receiving input.
    void InputStateChanged();

    TWinControl* FParent = nullptr;
    int FLeft = 0;
    int FTop = 0;
    int FWidth = 0;
    int FHeight = 0;
    bool FVisible = true;
    bool FEnabled = true;
    TCursor FCursor = crDefault;
    std::string FCaption;
    TColor FColor = clBtnFace;
};

// A control without a surface of its own, drawn on its parent's in the order of the parent's
// lightweight list.
class TGraphicControl : public TControl {
public:
    using TControl::TControl;
};

#pragma once

// The two marks the accessible mode draws beside the colours: the sign of a judged cell (a tick
// for right, a cross for wrong) and the keyboard's focus mark. Both are lightweight controls
// that never take input: they are disabled, so a press at their place reaches the cell or the
// window beneath, and the pointer is that of what lies beneath. Their sizes follow the
// window's scale factor.

#include "toolkit/controls/Control.h"

enum class TCue { None, Tick, Cross };

class TCueMark : public TGraphicControl {
public:
    explicit TCueMark(TComponent* owner);

    TCue Cue() const { return FCue; }
    // Repaints only when the sign changes.
    void SetCue(TCue cue);

    void Paint(TCanvas& canvas) override;

private:
    TCue FCue = TCue::None;
};

// A frame along the inside of its box, FocusMarkWidth times the scale factor thick: placed
// around what has the keyboard's focus, and hidden while nothing it stands for has it.
class TFocusMark : public TGraphicControl {
public:
    explicit TFocusMark(TComponent* owner);

    // Shows the mark around box (the parent's coordinates), FocusMarkGap outside it.
    void Surround(const TRect& box);

    void Paint(TCanvas& canvas) override;
};

#include "ui/AccessibleMarks.h"

#include "toolkit/graphics/PropertyChange.h"
#include "toolkit/graphics/Stroke.h"
#include "ui/AccessibleLook.h"

#include <array>

namespace {

// The signs in the 12-by-6 box of a scale factor of 1, in its right part. Small as they have to
// be, they are drawn crisp: their lines run at 45 degrees through pixel centres, which a stroke
// 1.4 wide covers fully, leaving only a light rim on the pixels beside.
constexpr double CueStrokeWidth = 1.4;
constexpr std::array<TSegment, 2> Tick{
    TSegment{{3.5, 3.5}, {5.5, 5.5}},
    TSegment{{5.5, 5.5}, {10.5, 0.5}},
};
constexpr std::array<TSegment, 2> Cross{
    TSegment{{5.5, 0.5}, {10.5, 5.5}},
    TSegment{{10.5, 0.5}, {5.5, 5.5}},
};

std::array<TSegment, 2> Scaled(const std::array<TSegment, 2>& segments, int factor) {
    std::array<TSegment, 2> scaled = segments;
    for (TSegment& s : scaled) {
        s.From = {s.From.X * factor, s.From.Y * factor};
        s.To = {s.To.X * factor, s.To.Y * factor};
    }
    return scaled;
}

} // namespace

TCueMark::TCueMark(TComponent* owner) : TGraphicControl(owner) {
    SetEnabled(false);
}

void TCueMark::SetCue(TCue cue) {
    if (ChangeProperty(FCue, cue)) {
        Invalidate();
    }
}

void TCueMark::Paint(TCanvas& canvas) {
    if (FCue == TCue::None) {
        return;
    }
    const int factor = ScaleFactor();
    const bool tick = FCue == TCue::Tick;
    const auto segments = Scaled(tick ? Tick : Cross, factor);
    StrokeSegments(canvas, segments, CueStrokeWidth * factor,
                   tick ? clAccessibleTick : clAccessibleCross);
}

TFocusMark::TFocusMark(TComponent* owner) : TGraphicControl(owner) {
    SetEnabled(false);
    SetVisible(false);
}

void TFocusMark::Surround(const TRect& box) {
    const int outset = (FocusMarkGap + FocusMarkWidth) * ScaleFactor();
    const TRect frame = box.Inflate(outset, outset);
    SetBounds(frame.Left, frame.Top, frame.Width(), frame.Height());
    SetVisible(true);
}

void TFocusMark::Paint(TCanvas& canvas) {
    const int width = FocusMarkWidth * ScaleFactor();
    TRect frame = ClientRect();
    for (int ring = 0; ring < width; ++ring) {
        canvas.FrameRect(frame, clAccessibleFocusMark);
        frame = frame.Inflate(-1, -1);
    }
}

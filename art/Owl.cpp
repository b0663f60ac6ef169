/*
 * Draws the window's owl from back to front, each shape covering what was painted before it: arms
 * and feet, body, head, and last the raised fist. Coordinates are those of the 67 by 78 picture,
 * with y growing downwards; the sketch applies the scale for dense screens. DrawOwlHead also
 * serves the icons, so a change to it alters them too.
 */
#include "art/Drawings.h"
#include "art/OwlColours.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {

constexpr double RimWidth = 1.1;

// A wing held as a bent arm: a thick stroke along the joints with a rim around it.
void DrawArm(TSketch& sketch, const std::vector<TPointF>& joints, double radius) {
    // The rim is a wider stroke under the whole arm, so no line crosses a joint: radius 2.3 is
    // painted over 3.4, leaving 1.1 showing.
    sketch.Polyline(joints, radius + RimWidth, owlRim);
    sketch.Polyline(joints, radius, owlWing);
}

void DrawFoot(TSketch& sketch, TPointF heel) {
    // Spread and Angle are read together, one entry per toe; the outer toes mirror each other.
    constexpr double Spread[] = {-3.6, 0, 3.6};
    constexpr double Angle[] = {25, 0, -25};
    for (int toe = 0; toe < 3; ++toe) {
        sketch.OutlinedEllipse({heel.X + Spread[toe], heel.Y + 1.5}, 2.0, 3.2, owlFeet, owlRim,
                               RimWidth, Angle[toe]);
    }
}

// The raised wing's fist with the thumb pointing up and two curled fingers marked on it.
void DrawThumbsUp(TSketch& sketch, TPointF fist) {
    const TPointF thumbBase{fist.X - 1.0, fist.Y - 3.5};
    const TPointF thumbTip{fist.X - 1.0, fist.Y - 12.5};
    // The order joins thumb and fist: the fist covers the root of the thumb's rim, then the
    // thumb's fill covers the fist's rim where they meet.
    sketch.Stroke(thumbBase, thumbTip, 2.4 + RimWidth, owlRim);
    sketch.OutlinedEllipse(fist, 5.4, 4.8, owlWing, owlRim, RimWidth);
    sketch.Stroke(thumbBase, thumbTip, 2.4, owlWing);
    sketch.Stroke({fist.X - 4.5, fist.Y - 0.5}, {fist.X + 1.5, fist.Y - 0.5}, 0.5, owlRim);
    sketch.Stroke({fist.X - 4.5, fist.Y + 2.3}, {fist.X + 1.5, fist.Y + 2.3}, 0.5, owlRim);
}

} // namespace

void DrawOwlHead(TSketch& sketch, TPointF centre, double scale, double rim, bool paleFace) {
    // Maps head units to the sketch. With centre {24, 26} and scale 1.08, the ear tip (-19, -21)
    // lands at about {3.5, 3.3}.
    auto at = [&](double dx, double dy) {
        return TPointF{centre.X + dx * scale, centre.Y + dy * scale};
    };
    // The ears come before the head, whose ellipse hides their two lower corners and leaves the
    // tips out.
    sketch.OutlinedPolygon({at(-19, -21), at(-5, -13), at(-17, -6)}, owlPlumage, owlRim, rim);
    sketch.OutlinedPolygon({at(19, -21), at(5, -13), at(17, -6)}, owlPlumage, owlRim, rim);
    sketch.OutlinedEllipse(centre, 20 * scale, 17 * scale, owlPlumage, owlRim, rim);
    if (paleFace) {
        // Both discs are painted before either eye: they reach 1.5 past the midline, so the second
        // would otherwise cover the edge of the first eye.
        for (double side : {-1.0, 1.0}) {
            sketch.Ellipse(at(8.5 * side, 0.5), 10 * scale, 10 * scale, owlFace);
        }
    }
    for (double side : {-1.0, 1.0}) {
        sketch.OutlinedEllipse(at(8 * side, 0), 7.8 * scale, 7.8 * scale, owlEyeYellow, owlRim,
                               rim);
        sketch.Ellipse(at(6.6 * side, 0.8), 3.7 * scale, 3.7 * scale, owlPupil);
        // The shift of -1.3 is not multiplied by side, so both gleams sit to the left of their
        // pupils.
        sketch.Ellipse(at(6.6 * side - 1.3, -0.6), 1.3 * scale, 1.3 * scale, owlGleam);
    }
    // The beak's top corners overlap the eyes, so it is painted after them.
    sketch.OutlinedPolygon({at(-3.6, 5.5), at(3.6, 5.5), at(0, 13)}, owlBeak, owlRim, rim);
}

TPixelBuffer DrawOwl(int scale) {
    if (scale != 1 && std::ranges::find(DenseScales, scale) == DenseScales.end()) {
        throw std::invalid_argument("the owl is not drawn at " + std::to_string(scale) +
                                    " times its size");
    }
    TSketch sketch(67, 78, 4, scale);
    // Behind the body: the arms (so their roots vanish under it) and the feet (so it sits on
    // them).
    DrawArm(sketch, {{18, 39}, {2.9, 52}, {17, 66}}, 2.3);
    // This arm ends at {57, 36}, under the fist painted at {57, 32} below; move the two together.
    DrawArm(sketch, {{42, 44}, {55, 48}, {57, 36}}, 3.3);
    DrawFoot(sketch, {22, 72});
    DrawFoot(sketch, {36, 72});

    sketch.OutlinedEllipse({29, 52}, 16.5, 20, owlPlumage, owlRim, RimWidth);
    sketch.Ellipse({29, 56}, 12.5, 14, owlBelly);
    // Feather marks on the belly: small downward arcs in rows.
    for (TPointF mark : {TPointF{24, 50}, TPointF{34, 50}, TPointF{29, 56}, TPointF{22.5, 62},
                         TPointF{35.5, 62}, TPointF{29, 67}}) {
        sketch.Polyline(
            {{mark.X - 2.2, mark.Y - 1}, {mark.X, mark.Y + 0.8}, {mark.X + 2.2, mark.Y - 1}}, 0.55,
            owlBellyMark);
    }

    DrawOwlHead(sketch, {29, 24}, 1.0, RimWidth, true);
    DrawThumbsUp(sketch, {57, 32});
    return sketch.Resolve(clWhite);
}

#include "art/Drawings.h"
#include "art/OwlColours.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {

// The head for the smallest sizes, laid out on whole pixels and painted with one sample per
// pixel, so that every pixel is wholly one part's colour. Scaled down from the big drawing, the
// pupils would come out as a pixel or two of grey smeared into the yellow and the outline as a
// half-tone blur; here every edge falls between pixels, each eye is a one-pixel ring around a
// disc of yellow with a pupil of whole pixels, and the paler face, too small to draw, is left
// out. Points and heights are in pixels from the picture's top left, the eyes' distance from
// the vertical midline; the viewer's right half mirrors the left, and no part has an edge
// through a pixel centre, so the two halves come out alike.
struct TGridHead {
    int Size = 0;
    // At 16 the head fills the square and ears behind it would be a pixel wide, so they are
    // drawn over its top corners instead.
    bool EarsInFront = false;
    // The head's centre line and its half width and height inside the one-pixel rim.
    struct {
        double Y, Rx, Ry;
    } Head{};
    // The viewer's left ear: its outline's corners (tip, bottom, inner) and those of the
    // plumage within.
    struct {
        TPointF Outline[3], Inside[3];
    } Ear;
    // The eyes' distance from the midline, their height, the radius of their yellow and that
    // of the pupils; and whether a one-pixel gleam fits in the pupil.
    struct {
        double Dx, Y, Radius, PupilRadius;
        bool Gleam;
    } Eyes{};
    // The beak: its top edge's height and half width, and its tip's height.
    struct {
        double Top, HalfWidth, Tip;
    } Beak{};
};

constexpr TGridHead GridHeads[] = {
    {.Size = 16,
     .EarsInFront = true,
     .Head = {9, 7.2, 6.3},
     .Ear = {{{0.8, -0.2}, {0.8, 5}, {6, 3.2}}, {{1.8, 1.6}, {1.8, 5}, {4.2, 3.2}}},
     .Eyes = {3, 8, 2.3, 1, false},
     .Beak = {10, 1.6, 12.4}},
    {.Size = 22,
     .EarsInFront = false,
     .Head = {12.8, 9.9, 8.3},
     .Ear = {{{1, -0.2}, {0.6, 9}, {8, 4.4}}, {{2, 1.9}, {1.6, 9}, {6.4, 4.4}}},
     .Eyes = {4.5, 11.5, 3.2, 1.6, true},
     .Beak = {14.5, 2, 17.5}},
    {.Size = 24,
     .EarsInFront = false,
     .Head = {13.8, 10.9, 9.1},
     .Ear = {{{1, -0.2}, {0.6, 10}, {9, 4.6}}, {{2, 1.9}, {1.6, 10}, {7.2, 4.6}}},
     .Eyes = {4.5, 12.5, 3.2, 1.6, true},
     .Beak = {15.5, 2.1, 19.2}},
};

TPixelBuffer DrawGridHead(const TGridHead& head) {
    TSketch sketch(head.Size, head.Size, 1);
    const double mid = head.Size / 2.0;
    auto drawEars = [&] {
        for (double side : {-1.0, 1.0}) {
            auto mirrored = [&](const TPointF(&corners)[3]) {
                std::vector<TPointF> points;
                for (TPointF p : corners) {
                    points.push_back({mid + side * (p.X - mid), p.Y});
                }
                return points;
            };
            sketch.Polygon(mirrored(head.Ear.Outline), owlRim);
            sketch.Polygon(mirrored(head.Ear.Inside), owlPlumage);
        }
    };
    auto drawHead = [&] {
        sketch.OutlinedEllipse({mid, head.Head.Y}, head.Head.Rx, head.Head.Ry, owlPlumage, owlRim,
                               1);
    };
    if (head.EarsInFront) {
        drawHead();
        drawEars();
    } else {
        drawEars();
        drawHead();
    }
    for (double side : {-1.0, 1.0}) {
        const TPointF eye{mid + side * head.Eyes.Dx, head.Eyes.Y};
        sketch.OutlinedEllipse(eye, head.Eyes.Radius, head.Eyes.Radius, owlEyeYellow, owlRim, 1);
        sketch.Ellipse(eye, head.Eyes.PupilRadius, head.Eyes.PupilRadius, owlPupil);
        if (head.Eyes.Gleam) {
            // Both gleams up and to the left, as the light falls in the big drawing.
            sketch.Ellipse({eye.X - 1, eye.Y - 1}, 0.5, 0.5, owlGleam);
        }
    }
    sketch.Polygon({{mid - head.Beak.HalfWidth, head.Beak.Top},
                    {mid + head.Beak.HalfWidth, head.Beak.Top},
                    {mid, head.Beak.Tip}},
                   owlBeak);
    return sketch.Resolve();
}

// The head as the icon of size from 32 on shows it, on a sketch of that size (at any scale).
void DrawHeadIcon(TSketch& sketch, int size) {
    // As at 48: the head 1.08 times the window picture's, its centre a twelfth below the middle.
    const double scale = 1.08 * (size / 48.0);
    const bool small = size < WindowIconSize;
    DrawOwlHead(sketch, {size / 2.0, 26.0 * size / 48}, scale, small ? 1.3 : 1.1 * scale, !small);
}

} // namespace

TPixelBuffer DrawIcon(int size) {
    if (std::ranges::find(IconSizes, size) == IconSizes.end()) {
        std::string sizes;
        for (int s : IconSizes) {
            sizes += (sizes.empty() ? "" : ", ") + std::to_string(s);
        }
        throw std::invalid_argument("no icon is drawn at " + std::to_string(size) +
                                    " pixels; the sizes drawn are " + sizes);
    }
    for (const TGridHead& head : GridHeads) {
        if (head.Size == size) {
            return DrawGridHead(head);
        }
    }
    // From 32 on, the window icon's drawing of 48 pixels holds, scaled: there is room for every
    // part, and the samples averaged at the edges keep them smooth. At 32 the paler face would
    // be a one-pixel smear between the eyes' rims and the head's, so it is left out, and the
    // outline is kept a little over a pixel wide so that it still reads (scaled, it would be
    // under one).
    if (size == WindowIconSize) {
        return DrawWindowIcon(1);
    }
    TSketch sketch(size, size);
    DrawHeadIcon(sketch, size);
    // The window icon's transparency is one keyed colour; these carry their smoothed edges in
    // the PNG's alpha channel.
    return sketch.ResolveTranslucent();
}

TPixelBuffer DrawWindowIcon(int scale) {
    if (scale != 1 && std::ranges::find(DenseScales, scale) == DenseScales.end()) {
        throw std::invalid_argument("the window icon is not drawn at " + std::to_string(scale) +
                                    " times its size");
    }
    TSketch sketch(WindowIconSize, WindowIconSize, 4, scale);
    DrawHeadIcon(sketch, WindowIconSize);
    // The embedded GIF's transparency is one keyed colour, so its pixels are in or out.
    return sketch.Resolve();
}

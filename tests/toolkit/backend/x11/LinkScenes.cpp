/*
 * Builds the test scenes, each an image paired with the rectangles presented from it. The drill
 * scenes come from running the real form on a headless display, clicking it and collecting what
 * its window presented; the others are drawn pixel by pixel from fixed formulas. The drill scenes
 * go first in the list, and the later edge and one-pixel scenes reuse the first one's image.
 */
#include "tests/toolkit/backend/x11/LinkScenes.h"

#include "tests/support/FirstViewReference.h"
#include "tests/support/ShownForm1.h"
#include "toolkit/backend/headless/HeadlessDisplay.h"

namespace {

constexpr std::uint32_t White = 0xFFFFFFFFU;
constexpr std::uint32_t Red = 0xFFE01010U;
constexpr std::uint32_t Blue = 0xFF1010E0U;

} // namespace

TPixelBuffer Noise(int width, int height) {
    TPixelBuffer image(width, height);
    std::uint32_t state = 12345U;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Unsigned arithmetic wraps, and the start value is fixed, so a given size yields the
            // same picture on every call. The shift drops the low 8 bits, which repeat quickly in
            // such a generator, and leaves 24 for the colour.
            state = state * 1103515245U + 12345U;
            image.Set(x, y, 0xFF000000U | (state >> 8U));
        }
    }
    return image;
}

TPixelBuffer Checkerboard(int width, int height) {
    TPixelBuffer image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.Set(x, y, (x + y) % 2 == 0 ? White : 0xFF000000U);
        }
    }
    return image;
}

namespace {

// Each row: red runs of 7 and blue runs of 8 in turn, shifted by a pixel a row.
TPixelBuffer SevensAndEights(int width, int height) {
    TPixelBuffer image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // In row 0, x 0 to 6 is red and 7 to 14 blue; row 1 starts one pixel into the red run,
            // so its first run is only 6 long.
            image.Set(x, y, (x + y) % 15 < 7 ? Red : Blue);
        }
    }
    return image;
}

// The drill's window: its first view, one cell marked, and a new task, each with the
// rectangles the toolkit presented for it.
std::vector<TLinkScene> DrillScenes() {
    TShownForm1<THeadlessDisplay> shown;
    std::vector<TLinkScene> scenes;
    const TPixelBuffer first = shown.Window->Image();
    scenes.push_back({"first view", first, {first.BoundsRect()}});
    const TRect text = Form1->L_tema->BoundsRect();
    scenes.push_back({"text on white", first, {text}});

    // Pools the rectangles of every presentation since the last clear, in order, with the image as
    // it stands after all of them. Clearing afterwards keeps them out of the next scene.
    const auto presented = [&](const std::string& name) {
        std::vector<TRect> rects;
        for (const auto& presentation : shown.Window->Presentations()) {
            rects.insert(rects.end(), presentation.Rects.begin(), presentation.Rects.end());
        }
        shown.Window->ClearPresentations();
        scenes.push_back({name, shown.Window->Image(), rects});
    };
    // Drops what showing the form presented, which would otherwise count towards the marked cell.
    shown.Window->ClearPresentations();
    const TRect cell = CellBox(7);
    shown.Display->Click(cell.Left + cell.Width() / 2, cell.Top + cell.Height() / 2);
    shown.App.ProcessMessages();
    presented("a cell marked");
    const TRect repeat = RepeatButtonBox();
    shown.Display->Click(repeat.Left + repeat.Width() / 2, repeat.Top + repeat.Height() / 2);
    shown.App.ProcessMessages();
    presented("a new task");
    return scenes;
}

} // namespace

std::vector<TLinkScene> LinkScenes() {
    std::vector<TLinkScene> scenes = DrillScenes();
    const TPixelBuffer white(534, 409, White);
    scenes.push_back({"all one colour", white, {white.BoundsRect()}});
    const TPixelBuffer noise = Noise(120, 80);
    scenes.push_back({"noise", noise, {noise.BoundsRect()}});
    const TPixelBuffer checkerboard = Checkerboard(64, 64);
    scenes.push_back({"checkerboard", checkerboard, {checkerboard.BoundsRect()}});
    const TPixelBuffer runs = SevensAndEights(150, 40);
    // The second rectangle starts inside a run: at 3,5 the sum is 8, the second pixel of a blue
    // run.
    scenes.push_back({"runs of 7 and 8", runs, {runs.BoundsRect(), {3, 5, 50, 30}}});
    // A copy, since a reference into the vector could dangle once push_back reallocates.
    const TPixelBuffer view = scenes.front().Image;
    // The first two rectangles overhang opposite corners, with 60 by 40 and 30 by 25 pixels inside
    // the image; the others are the last row and the last column.
    scenes.push_back(
        {"at the image's edges",
         view,
         {{-20, -10, 60, 40},
          {view.Width() - 30, view.Height() - 25, view.Width() + 30, view.Height() + 10},
          {0, view.Height() - 1, view.Width(), view.Height()},
          {view.Width() - 1, 0, view.Width(), view.Height()}}});
    scenes.push_back({"one pixel", view, {{100, 100, 101, 101}, {0, 0, 1, 1}}});
    return scenes;
}

#pragma once

// A picture written down as facts instead of stored as pixels. Each fact names what it pins and
// says what the pixels of one box must be: one colour; a colour laid over what lies beneath with
// some coverage; a run of text drawn in a face from a pen position over what lies beneath, cut to
// the box; or nothing known (a picture's inside, say). The facts are laid down in order, later
// over earlier, as a window paints its controls from the bottom up, and a picture is compared
// with the result pixel by pixel: every difference is told under the name of the fact that
// decided that pixel.
//
// Error policy: a face that cannot be found raises std::runtime_error from the text layer; the
// rest has no failure.

#include "toolkit/graphics/PixelBuffer.h"

#include <cstdint>
#include <string>
#include <vector>

// One line of text as the text layer draws it: the pen starts at (PenX, Baseline).
struct TTextRun {
    std::string Family;
    int Height = 0;
    int PenX = 0;
    int Baseline = 0;
    std::string Text;
};

enum class TFactRule { Fill, Blend, Text, Unknown };

struct TViewFact {
    std::string What;
    TFactRule Rule = TFactRule::Fill;
    // In the picture's coordinates; for text, the box the run is cut to.
    TRect Box;
    // The fill, the colour laid over, or the ink.
    TColor Color;
    // Blend only: how much of Color covers what lies beneath, 0 to 255.
    std::uint8_t Coverage = 255;
    // Text only.
    TTextRun Run;
};

using TViewFacts = std::vector<TViewFact>;

TViewFact FillFact(std::string what, const TRect& box, TColor color);
TViewFact BlendFact(std::string what, const TRect& box, TColor color, std::uint8_t coverage);
TViewFact TextFact(std::string what, const TRect& box, TTextRun run, TColor ink);
TViewFact UnknownFact(std::string what, const TRect& box);

// The facts laid down over one area of the picture.
struct TExpectedView {
    TRect Area;
    // The expected pixels of the area, its top-left corner at (0, 0).
    TPixelBuffer Image;
    // For each pixel of the area, row by row, the index of the fact that decided it; -1 where no
    // fact or an Unknown one has the last word.
    std::vector<int> Decider;
};

TExpectedView LayDown(const TViewFacts& facts, const TRect& area);

// All the pixels of one fact that differ from what it expects.
struct TFactMismatch {
    std::string What;
    long long Pixels = 0;
    // The first few, with the colour found and the colour expected.
    struct TExample {
        TPoint Where;
        TColor Found;
        TColor Expected;
    };
    std::vector<TExample> Examples;
};

// The facts that the picture breaks, in the order of the facts, those of one name together;
// empty when it keeps them all.
// The picture must hold the expected view's area.
std::vector<TFactMismatch> FindMismatches(const TPixelBuffer& picture, const TViewFacts& facts,
                                          const TExpectedView& expected);

// How many pixels of the area the picture gets wrong (no names, for comparing candidates fast).
long long CountMismatches(const TPixelBuffer& picture, const TExpectedView& expected);

// One line per broken fact, with its first differing pixels, for a person to read.
std::string Describe(const std::vector<TFactMismatch>& mismatches);

// The expected pixels over the whole picture, with the pixels that no fact decides taken from
// the picture itself, so that a difference image shows only what the facts say.
TPixelBuffer ExpectedPicture(const TPixelBuffer& picture, const TExpectedView& expected);

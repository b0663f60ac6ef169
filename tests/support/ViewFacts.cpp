/*
 * Paints a list of facts into an expected image and measures pictures against it. LayDown goes
 * through the facts in order and records in Decider, for each pixel, the index of the last fact to
 * cover it, or -1 where none speaks. The functions that compare or build pictures visit decided
 * pixels only, through ForEachDecidedPixel. Since Decider holds indexes, FindMismatches needs the
 * very list that LayDown was given.
 */
#include "tests/support/ViewFacts.h"

#include "toolkit/graphics/Canvas.h"
#include "toolkit/text/FontFace.h"

#include <cstdio>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string_view>

namespace {

constexpr std::uint32_t RgbMask = 0x00FFFFFFU;
constexpr std::size_t ListedExamples = 4;

std::string Hex(TColor color) {
    char text[8];
    std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(color.Packed() & RgbMask));
    return text;
}

// Decider is stored row by row from the area's top left corner. For an area at (10, 20) that is 5
// wide, pixel (12, 21) has index 1 * 5 + 2 = 7. The point must lie inside the area.
std::size_t PixelIndex(const TExpectedView& view, int x, int y) {
    return static_cast<std::size_t>(y - view.Area.Top) *
               static_cast<std::size_t>(view.Area.Width()) +
           static_cast<std::size_t>(x - view.Area.Left);
}

// Calls check(x, y, decider) for every pixel of the area that some fact decides, in picture
// coordinates.
template <typename TCheck>
void ForEachDecidedPixel(const TPixelBuffer& picture, const TExpectedView& view, TCheck check) {
    // Stops a picture that is too small before any pixel is read outside it. An empty area is let
    // through, as the loops then visit nothing.
    if (!picture.BoundsRect().Contains(view.Area) && !view.Area.IsEmpty()) {
        throw std::invalid_argument("the picture is " + std::to_string(picture.Width()) + "x" +
                                    std::to_string(picture.Height()) +
                                    " and does not hold the area the facts speak for");
    }
    for (int y = view.Area.Top; y < view.Area.Bottom; ++y) {
        for (int x = view.Area.Left; x < view.Area.Right; ++x) {
            int decider = view.Decider[PixelIndex(view, x, y)];
            if (decider >= 0) {
                check(x, y, decider);
            }
        }
    }
}

bool SameRgb(std::uint32_t a, std::uint32_t b) {
    return ((a ^ b) & RgbMask) == 0;
}

} // namespace

namespace {
TViewFact Fact(std::string what, TFactRule rule, const TRect& box, TColor color) {
    TViewFact fact;
    fact.What = std::move(what);
    fact.Rule = rule;
    fact.Box = box;
    fact.Color = color;
    return fact;
}
} // namespace

TViewFact FillFact(std::string what, const TRect& box, TColor color) {
    return Fact(std::move(what), TFactRule::Fill, box, color);
}

TViewFact BlendFact(std::string what, const TRect& box, TColor color, std::uint8_t coverage) {
    TViewFact fact = Fact(std::move(what), TFactRule::Blend, box, color);
    fact.Coverage = coverage;
    return fact;
}

// The box does two jobs in LayDown: it clips the glyphs, and all of its pixels become decided by
// this fact, the ground between the letters included.
TViewFact TextFact(std::string what, const TRect& box, TTextRun run, TColor ink) {
    TViewFact fact = Fact(std::move(what), TFactRule::Text, box, ink);
    fact.Run = std::move(run);
    return fact;
}

TViewFact UnknownFact(std::string what, const TRect& box) {
    return Fact(std::move(what), TFactRule::Unknown, box, {});
}

TExpectedView LayDown(const TViewFacts& facts, const TRect& area) {
    // The image covers just the area, and every pixel starts undecided.
    TExpectedView view{area, TPixelBuffer(area.Width(), area.Height()),
                       std::vector<int>(static_cast<std::size_t>(area.Area()), -1)};
    TCanvas canvas(view.Image);
    // Facts speak in picture coordinates; the canvas maps them onto the area.
    canvas.SetOrigin({-area.Left, -area.Top});
    for (std::size_t i = 0; i < facts.size(); ++i) {
        const TViewFact& fact = facts[i];
        // Facts may reach past the area. Cutting them here keeps PixelIndex within Decider, and a
        // fact wholly outside is skipped.
        const TRect box = fact.Box.Intersect(area);
        if (box.IsEmpty()) {
            continue;
        }
        switch (fact.Rule) {
        case TFactRule::Fill:
            canvas.FillRect(box, fact.Color);
            break;
        case TFactRule::Blend:
            for (int y = box.Top; y < box.Bottom; ++y) {
                for (int x = box.Left; x < box.Right; ++x) {
                    // Mixes with what earlier facts painted, so the ground under a blend must come
                    // before it in the list.
                    canvas.BlendPixel(x, y, fact.Color, fact.Coverage);
                }
            }
            break;
        case TFactRule::Text: {
            const TFontFace& face = TFontFace::Find(fact.Run.Family, fact.Run.Height);
            // Lives until the end of this case, so the narrower clip does not carry over to later
            // facts.
            TCanvas::TStateSaver saver(canvas);
            canvas.IntersectClipRect(fact.Box);
            // DrawLine is given the top of the line, not its baseline: baseline 30 with an ascent
            // of 11 gives 19.
            face.DrawLine(canvas, fact.Run.PenX, fact.Run.Baseline - face.Ascent(), fact.Run.Text,
                          fact.Color);
            break;
        }
        case TFactRule::Unknown:
            break;
        }
        // An unknown fact takes back what earlier facts decided. A fill at index 0 with an unknown
        // at index 1 over its middle leaves 0 around the edge and -1 in the middle, and a later
        // fact may decide those pixels again.
        const int decider = fact.Rule == TFactRule::Unknown ? -1 : static_cast<int>(i);
        for (int y = box.Top; y < box.Bottom; ++y) {
            for (int x = box.Left; x < box.Right; ++x) {
                view.Decider[PixelIndex(view, x, y)] = decider;
            }
        }
    }
    return view;
}

std::vector<TFactMismatch> FindMismatches(const TPixelBuffer& picture, const TViewFacts& facts,
                                          const TExpectedView& expected) {
    // Facts of one name (the four corners of a frame, say) are told as one, at the place of the
    // first of them.
    std::vector<int> firstOfName(facts.size());
    // The keys are views of the names held in facts, which outlives this map.
    std::map<std::string_view, int> named;
    for (std::size_t i = 0; i < facts.size(); ++i) {
        // emplace leaves an existing entry alone and returns it, so the names "frame", "owl",
        // "frame" give 0, 1, 0.
        firstOfName[i] = named.emplace(facts[i].What, static_cast<int>(i)).first->second;
    }
    // Ordered by the index of the first fact of each name, which makes the report follow the order
    // of the facts.
    std::map<int, TFactMismatch> byFact;
    ForEachDecidedPixel(picture, expected, [&](int x, int y, int decider) {
        std::uint32_t found = picture.At(x, y);
        // The picture is read in its own coordinates, while the expected image starts at the
        // area's corner, hence the shift.
        std::uint32_t wanted = expected.Image.At(x - expected.Area.Left, y - expected.Area.Top);
        if (SameRgb(found, wanted)) {
            return;
        }
        // The entry is created at the first broken pixel, so facts that hold leave nothing behind
        // and an empty result means a full match.
        TFactMismatch& mismatch = byFact[firstOfName[static_cast<std::size_t>(decider)]];
        mismatch.What = facts.at(static_cast<std::size_t>(decider)).What;
        ++mismatch.Pixels;
        // Only the examples stop at four; Pixels goes on counting.
        if (mismatch.Examples.size() < ListedExamples) {
            mismatch.Examples.push_back(
                {{x, y}, TColor::FromPacked(found), TColor::FromPacked(wanted)});
        }
    });
    std::vector<TFactMismatch> mismatches;
    for (auto& [index, mismatch] : byFact) {
        mismatches.push_back(std::move(mismatch));
    }
    return mismatches;
}

// Gives the bare total, without names or examples, and therefore needs no fact list.
long long CountMismatches(const TPixelBuffer& picture, const TExpectedView& expected) {
    long long count = 0;
    ForEachDecidedPixel(picture, expected, [&](int x, int y, int) {
        if (!SameRgb(picture.At(x, y),
                     expected.Image.At(x - expected.Area.Left, y - expected.Area.Top))) {
            ++count;
        }
    });
    return count;
}

std::string Describe(const std::vector<TFactMismatch>& mismatches) {
    std::ostringstream text;
    for (const TFactMismatch& mismatch : mismatches) {
        text << mismatch.What << ": " << mismatch.Pixels << " pixel(s) differ";
        // The first example is led in by "e.g.", the later ones by a semicolon.
        const char* separator = ", e.g. ";
        for (const TFactMismatch::TExample& example : mismatch.Examples) {
            text << separator << "(" << example.Where.X << ", " << example.Where.Y << ") is "
                 << Hex(example.Found) << " not " << Hex(example.Expected);
            separator = "; ";
        }
        text << "\n";
    }
    return text.str();
}

// Undecided pixels keep what the picture shows, so a comparison of the result with the picture
// differs only where a fact is broken.
TPixelBuffer ExpectedPicture(const TPixelBuffer& picture, const TExpectedView& expected) {
    TPixelBuffer image = picture;
    ForEachDecidedPixel(picture, expected, [&](int x, int y, int) {
        image.Set(x, y, expected.Image.At(x - expected.Area.Left, y - expected.Area.Top));
    });
    return image;
}

/*
 * Reduces a picture to a palette of at most 255 colours plus one transparent entry. Quantise
 * counts each distinct colour, CutBoxes groups the counted colours, MeanColour turns each group
 * into a palette entry, and Nearest then maps every visible pixel to the closest entry. A picture
 * with no more than 255 colours keeps them exactly, since each ends in a box of its own.
 */
#include "art/Quantise.h"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace {

// The last index of a 256-entry palette. It doubles as the number of boxes asked for, so colours
// fill 0 to 254 at most and never reach it.
constexpr int TransparentEntry = 255;

struct TEntry {
    TColor Color;
    long long Count = 0;
};

int Channel(const TColor& c, int axis) {
    return axis == 0 ? c.R : axis == 1 ? c.G : c.B;
}

// The channel along which a box of colours spreads most, and how far.
std::pair<int, int> WidestAxis(const std::vector<TEntry>& box) {
    // The box must not be empty, as both iterators are dereferenced. Starting at -1 lets a single
    // colour give range 0, and on a tie the earlier channel stays.
    int bestAxis = 0;
    int bestRange = -1;
    for (int axis = 0; axis < 3; ++axis) {
        auto [low, high] = std::minmax_element(box.begin(), box.end(), [axis](auto& a, auto& b) {
            return Channel(a.Color, axis) < Channel(b.Color, axis);
        });
        const int range = Channel(high->Color, axis) - Channel(low->Color, axis);
        if (range > bestRange) {
            bestRange = range;
            bestAxis = axis;
        }
    }
    return {bestAxis, bestRange};
}

// Median cut: split the widest box at its median (weighted by pixel count) until there are
// enough boxes or none can be split.
std::vector<std::vector<TEntry>> CutBoxes(std::vector<TEntry> colours, std::size_t wanted) {
    std::vector<std::vector<TEntry>> boxes{std::move(colours)};
    while (boxes.size() < wanted) {
        auto widest = boxes.end();
        int widestRange = 0;
        int widestAxis = 0;
        for (auto it = boxes.begin(); it != boxes.end(); ++it) {
            auto [axis, range] = WidestAxis(*it);
            // A box of one colour is never chosen, so when only such boxes remain, widest stays at
            // end and the cutting stops early.
            if (it->size() > 1 && range > widestRange) {
                widest = it;
                widestRange = range;
                widestAxis = axis;
            }
        }
        if (widest == boxes.end()) {
            break;
        }
        // Moved out first, because erase and emplace_back invalidate the iterator.
        std::vector<TEntry> box = std::move(*widest);
        boxes.erase(widest);
        std::sort(box.begin(), box.end(), [axis = widestAxis](auto& a, auto& b) {
            return Channel(a.Color, axis) < Channel(b.Color, axis);
        });
        long long total = 0;
        for (const TEntry& e : box) {
            total += e.Count;
        }
        // split stays between 1 and size - 1, so neither half is empty. Counts 1, 1, 1, 5 total 8:
        // running goes 1, 2, 3 and split ends at 3, leaving the heavy colour alone.
        std::size_t split = 1;
        for (long long running = box[0].Count; split + 1 < box.size() && running * 2 < total;
             ++split) {
            running += box[split].Count;
        }
        boxes.emplace_back(box.begin(), box.begin() + static_cast<std::ptrdiff_t>(split));
        boxes.emplace_back(box.begin() + static_cast<std::ptrdiff_t>(split), box.end());
    }
    return boxes;
}

TColor MeanColour(const std::vector<TEntry>& box) {
    long long r = 0, g = 0, b = 0, n = 0;
    for (const TEntry& e : box) {
        r += e.Color.R * e.Count;
        g += e.Color.G * e.Count;
        b += e.Color.B * e.Count;
        n += e.Count;
    }
    // Each box the cut makes holds at least one colour, each seen at least once; a box of no
    // pixel would be a fault of the cut, not a colour to make up.
    if (n == 0) {
        throw std::logic_error("Quantise: a box of the median cut holds no pixel");
    }
    // Adding n / 2 rounds to the nearest: one pixel of 2 and one of 3 give (5 + 1) / 2 = 3.
    return RGB(int((r + n / 2) / n), int((g + n / 2) / n), int((b + n / 2) / n));
}

int Nearest(const std::vector<TColor>& palette, std::size_t used, TColor c) {
    int best = 0;
    // Above the largest possible distance, 3 * 255 * 255 = 195075, so the first entry always
    // replaces it. On a tie the lower index stays.
    int bestDistance = 1 << 30;
    for (std::size_t i = 0; i < used; ++i) {
        const int dr = palette[i].R - c.R, dg = palette[i].G - c.G, db = palette[i].B - c.B;
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<int>(i);
        }
    }
    return best;
}

} // namespace

TIndexedPicture Quantise(const TPixelBuffer& image) {
    std::map<std::uint32_t, long long> histogram;
    for (std::uint32_t pixel : image.Data()) {
        // Only alpha 0 counts as transparent. A partly covered pixel is counted by its colour and
        // its alpha is dropped.
        if ((pixel >> 24U) != 0) {
            ++histogram[pixel & 0xFFFFFFU];
        }
    }
    std::vector<TEntry> colours;
    colours.reserve(histogram.size());
    for (auto [packed, count] : histogram) {
        colours.push_back({TColor::FromPacked(packed), count});
    }

    TIndexedPicture picture;
    picture.ScreenWidth = image.Width();
    picture.ScreenHeight = image.Height();
    picture.Frame = image.BoundsRect();
    picture.GlobalPalette.assign(256, clBlack);
    // Shown as white by a reader that ignores transparency, like the window behind the picture.
    picture.GlobalPalette[TransparentEntry] = clWhite;
    picture.TransparentIndex = TransparentEntry;
    picture.BackgroundIndex = TransparentEntry;

    std::size_t used = 0;
    // A wholly transparent picture has no colours to cut; used stays 0 and every index below is
    // TransparentEntry.
    if (!colours.empty()) {
        for (const auto& box : CutBoxes(std::move(colours), TransparentEntry)) {
            picture.GlobalPalette[used++] = MeanColour(box);
        }
    }
    picture.Indices.reserve(image.Data().size());
    for (std::uint32_t pixel : image.Data()) {
        // Searching only the used entries keeps a dark or white pixel from matching the black
        // padding or the transparent entry.
        picture.Indices.push_back(static_cast<std::uint8_t>(
            (pixel >> 24U) == 0 ? TransparentEntry
                                : Nearest(picture.GlobalPalette, used, TColor::FromPacked(pixel))));
    }
    return picture;
}

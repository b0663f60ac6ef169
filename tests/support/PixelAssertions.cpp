/*
 * Compares two pixel buffers by colour alone and, when they differ, turns the result into a
 * GoogleTest failure with picture files as evidence. ImageMatches does the comparing;
 * RegionIsColor builds an expected image and hands it on, so both fail in the same way. Evidence
 * is written while the failure message is put together, so a passing comparison touches no files.
 * A problem in saving is reported inside that message and leaves the outcome unchanged. PixelArt
 * and BoundsOfPixelsUnlike stand apart, as helpers for making and measuring images in tests.
 */
#include "tests/support/PixelAssertions.h"

#include "tests/support/ImageFiles.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace {

constexpr std::uint32_t RgbMask = 0x00FFFFFFU;
// Caps the pixels spelled out in the message; the count beside them still covers every differing
// pixel.
constexpr int ListedDifferences = 8;
// The diff shows the differing pixels with this many pixels of the scene around them, enlarged
// DiffScale times, or less where that would make it longer than MaxDiffSide on a side.
constexpr int DiffMargin = 8;
constexpr int DiffScale = 8;
constexpr int MaxDiffSide = 1024;

// XOR leaves set bits where the pixels differ and the mask drops the alpha byte, so 0xFF102030 and
// 0x00102030 count as equal.
bool SameRgb(std::uint32_t a, std::uint32_t b) {
    return ((a ^ b) & RgbMask) == 0;
}

// The mask keeps the value to six digits, which with the terminating zero take 7 of the 8 bytes.
std::string Hex(std::uint32_t pixel) {
    char text[8];
    std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(pixel & RgbMask));
    return text;
}

// File names made only of characters that every file system and shell take as they are.
std::string FileStem(const std::string& name) {
    // Different names can share a stem: "one pixel" and "one_pixel" both give one_pixel, so within
    // one folder the later pictures replace the earlier.
    std::string stem = name.empty() ? "image" : name;
    for (char& c : stem) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     c == '-' || c == '_' || c == '.';
        if (!plain) {
            c = '_';
        }
    }
    return stem;
}

// The smallest rectangle of a width by height area holding every point where stands(x, y).
template <class TPredicate>
TRect BoundsWhere(int width, int height, TPredicate stands) {
    // Starts empty and is returned that way when no point qualifies. Union has to ignore this
    // empty start, or the result would stretch to the origin.
    TRect bounds;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (stands(x, y)) {
                bounds = bounds.Union(Bounds(x, y, 1, 1));
            }
        }
    }
    return bounds;
}

// The differing pixels of area in red over a faded copy of the actual image, enlarged by scale.
TPixelBuffer DifferenceImage(const TPixelBuffer& actual, const TPixelBuffer& expected,
                             const TRect& area, int scale) {
    // The diff has its own origin, so each pixel is written at its position less area's top-left
    // corner. The area must lie inside both images.
    TPixelBuffer diff(area.Width(), area.Height());
    for (int y = area.Top; y < area.Bottom; ++y) {
        for (int x = area.Left; x < area.Right; ++x) {
            std::uint32_t a = actual.At(x, y);
            if (!SameRgb(a, expected.At(x, y))) {
                diff.Set(x - area.Left, y - area.Top, 0xFFFF0000U);
                continue;
            }
            // Three quarters of the way to white keeps the scene readable behind the red.
            TColor c = TColor::FromPacked(a);
            // 0 becomes 191, 100 becomes 216 and 255 stays 255. No faded channel falls below 191,
            // so even a pure red scene pixel turns pink and can't be taken for a marked one.
            auto fade = [](int v) { return static_cast<std::uint8_t>(v + (255 - v) * 3 / 4); };
            diff.Set(x - area.Left, y - area.Top,
                     0xFF000000U | TColor{fade(c.R), fade(c.G), fade(c.B)}.Packed());
        }
    }
    return Enlarge(diff, scale);
}

// The folder for the evidence: the one EvidenceVariable names, and in it one for the test that
// is running, if any, so that the failures of different tests do not overwrite each other.
std::optional<std::filesystem::path> EvidenceFolder() {
    // Read afresh on each failure, so a test may change the variable between assertions.
    const char* root = std::getenv(EvidenceVariable);
    if (root == nullptr || *root == '\0') {
        return std::nullopt;
    }
    std::filesystem::path folder(root);
    // Outside a running test there is no test info, and the pictures go straight into the root
    // folder. FileStem also replaces the slashes that parameterised test names contain, which
    // would otherwise make nested folders.
    if (const auto* test = ::testing::UnitTest::GetInstance()->current_test_info()) {
        folder /= FileStem(std::string(test->test_suite_name()) + "." + test->name());
    }
    return folder;
}

// Writes the evidence of a failed comparison and says where it went, or why it could not.
std::string SaveEvidence(const TPixelBuffer& actual, const TPixelBuffer& expected,
                         const std::string& name) {
    const std::string stem = FileStem(name);
    const std::optional<std::filesystem::path> folder = EvidenceFolder();
    if (!folder) {
        return "\n  no images written, as " + std::string(EvidenceVariable) +
               " is not set; ctest sets it, or set it to a folder to get " + stem +
               "-actual.png, " + stem + "-expected.png and " + stem + "-diff.png there";
    }
    // An exception thrown here would hide the mismatch being reported, so it becomes part of the
    // message instead.
    try {
        std::filesystem::create_directories(*folder);
        const std::string actualPath = (*folder / (stem + "-actual.png")).string();
        const std::string expectedPath = (*folder / (stem + "-expected.png")).string();
        SavePNG(actual, actualPath);
        SavePNG(expected, expectedPath);
        // Must come before the diff, which reads both images at the same coordinates.
        if (actual.Width() != expected.Width() || actual.Height() != expected.Height()) {
            return "\n  images written: " + actualPath + ", " + expectedPath;
        }
        // A lone differing pixel at (200, 150) in a 400x300 image gives a 17x17 area from (192,
        // 142); one at (0, 0) gives 9x9, as the margin is cut at the edges.
        const TRect area =
            BoundsWhere(actual.Width(), actual.Height(),
                        [&](int x, int y) { return !SameRgb(actual.At(x, y), expected.At(x, y)); })
                .Inflate(DiffMargin, DiffMargin)
                .Intersect(actual.BoundsRect());
        // A longer side of 17 gives 1024 / 17 = 60, held to 8; 300 gives 3; 1200 gives 0, raised
        // to 1, so such a diff keeps its full size. The 1 inside max prevents division by zero.
        const int scale =
            std::clamp(MaxDiffSide / std::max({area.Width(), area.Height(), 1}), 1, DiffScale);
        const std::string diffPath = (*folder / (stem + "-diff.png")).string();
        SavePNG(DifferenceImage(actual, expected, area, scale), diffPath);
        return "\n  images written: " + actualPath + ", " + expectedPath + ", " + diffPath +
               " (the differing part, " + std::to_string(area.Width()) + "x" +
               std::to_string(area.Height()) + " from (" + std::to_string(area.Left) + ", " +
               std::to_string(area.Top) + "), enlarged " + std::to_string(scale) + " times)";
    } catch (const std::exception& error) {
        return std::string("\n  the images could not be written: ") + error.what();
    }
}

} // namespace

::testing::AssertionResult ImageMatches(const TPixelBuffer& actual, const TPixelBuffer& expected,
                                        const std::string& name) {
    // Sizes are settled first because the loops below read both images with the bounds of actual.
    if (actual.Width() != expected.Width() || actual.Height() != expected.Height()) {
        return ::testing::AssertionFailure()
               << name << ": the image is " << actual.Width() << "x" << actual.Height() << " but "
               << expected.Width() << "x" << expected.Height() << " was expected"
               << SaveEvidence(actual, expected, name);
    }
    std::ostringstream listed;
    long long differing = 0;
    for (int y = 0; y < actual.Height(); ++y) {
        for (int x = 0; x < actual.Width(); ++x) {
            if (SameRgb(actual.At(x, y), expected.At(x, y))) {
                continue;
            }
            if (++differing <= ListedDifferences) {
                listed << "\n  (" << x << ", " << y << "): " << Hex(actual.At(x, y))
                       << ", expected " << Hex(expected.At(x, y));
            }
        }
    }
    // Two images without pixels also end here, as a match.
    if (differing == 0) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << name << ": " << differing << " pixel(s) differ" << listed.str()
           << (differing > ListedDifferences ? "\n  ..." : "")
           << SaveEvidence(actual, expected, name);
}

::testing::AssertionResult RegionIsColor(const TPixelBuffer& image, const TRect& region,
                                         TColor color, const std::vector<TPoint>& except,
                                         const std::string& name) {
    // Starting from a copy makes everything outside the region match by construction, so only the
    // region can fail.
    TPixelBuffer expected = image;
    TRect area = region.Intersect(image.BoundsRect());
    for (int y = area.Top; y < area.Bottom; ++y) {
        for (int x = area.Left; x < area.Right; ++x) {
            expected.Set(x, y, 0xFF000000U | color.Packed());
        }
    }
    // Gives the excepted points back their own colour so that they can't differ. Points outside
    // the image are skipped, as they have no pixel to read.
    for (TPoint p : except) {
        if (image.BoundsRect().Contains(p)) {
            expected.Set(p.X, p.Y, image.At(p.X, p.Y));
        }
    }
    return ImageMatches(image, expected, name);
}

TRect BoundsOfPixelsUnlike(const TPixelBuffer& image, TColor background) {
    return BoundsWhere(image.Width(), image.Height(),
                       [&](int x, int y) { return !SameRgb(image.At(x, y), background.Packed()); });
}

TPixelBuffer PixelArt(std::initializer_list<std::string_view> rows,
                      const std::map<char, TColor>& palette) {
    // The first row sets the width; with no rows it is 0, and begin() is not dereferenced.
    int width = rows.size() == 0 ? 0 : static_cast<int>(rows.begin()->size());
    TPixelBuffer image(width, static_cast<int>(rows.size()));
    int y = 0;
    for (std::string_view row : rows) {
        // Checked before the row is read, since the loop below indexes it up to width. Lengths are
        // in bytes, so a character outside ASCII would count as several pixels in UTF-8.
        if (static_cast<int>(row.size()) != width) {
            throw std::invalid_argument("pixel art row " + std::to_string(y) + " has " +
                                        std::to_string(row.size()) + " pixels, the first has " +
                                        std::to_string(width));
        }
        for (int x = 0; x < width; ++x) {
            auto entry = palette.find(row[static_cast<size_t>(x)]);
            if (entry == palette.end()) {
                throw std::invalid_argument(std::string("pixel art character '") +
                                            row[static_cast<size_t>(x)] + "' at (" +
                                            std::to_string(x) + ", " + std::to_string(y) +
                                            ") has no colour in the palette");
            }
            image.Set(x, y, 0xFF000000U | entry->second.Packed());
        }
        ++y;
    }
    return image;
}

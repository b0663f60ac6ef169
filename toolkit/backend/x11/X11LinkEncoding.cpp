#include "toolkit/backend/x11/X11LinkEncoding.h"

#include <algorithm>
#include <tuple>

namespace {

// The fixed parts of the requests, in bytes (the X protocol's encoding).
constexpr std::size_t PutImageHeaderBytes = 24;
constexpr std::size_t PolyFillHeaderBytes = 12;
constexpr std::size_t FillRectBytes = 8;
// ChangeGC with one value: the foreground.
constexpr std::size_t ChangeForegroundBytes = 16;
constexpr std::size_t PixelBytes = 4;
constexpr std::uint32_t RgbMask = 0xFFFFFFU;
constexpr std::uint32_t Opaque = 0xFF000000U;

using TRun = TX11FillRun;
using TScratch = TX11LinkEncoding::TScratch;

std::size_t FillBytes(std::size_t rects, std::size_t perRequest) {
    const std::size_t requests = (rects + perRequest - 1) / perRequest;
    return requests * PolyFillHeaderBytes + rects * FillRectBytes;
}

// The runs of row y inside [left, right) long enough to fill, left to right.
void FindRuns(const TPixelBuffer& image, int y, int left, int right, std::vector<TRun>& runs) {
    runs.clear();
    const std::uint32_t* row = image.Row(y);
    for (int x = left; x < right;) {
        const std::uint32_t colour = row[x] & RgbMask;
        int end = x + 1;
        while (end < right && (row[end] & RgbMask) == colour) {
            ++end;
        }
        if (end - x >= MinimumFillRun) {
            runs.push_back({x, end, colour | Opaque, 0});
        }
        x = end;
    }
}

// Rows are scanned for runs first, then columns for what the rows left.
enum class TLine { Row, Column };

// Each run of line number at continues the fill of the same run in the line before, or starts a
// fill of its own, one line thick. Both lines' runs are sorted and do not overlap, so one pass
// matches them.
void ContinueFills(TLine line, int at, const std::vector<TRun>& before, std::vector<TRun>& runs,
                   std::vector<TX11Fill>& fills) {
    auto match = before.begin();
    for (TRun& run : runs) {
        while (match != before.end() && match->Left < run.Left) {
            ++match;
        }
        if (match != before.end() && match->Left == run.Left && match->Right == run.Right &&
            match->Colour == run.Colour) {
            run.Fill = match->Fill;
            TRect& rect = fills[run.Fill].Rect;
            (line == TLine::Row ? rect.Bottom : rect.Right) = at + 1;
        } else {
            run.Fill = fills.size();
            fills.push_back({run.Colour, line == TLine::Row
                                             ? TRect{run.Left, at, run.Right, at + 1}
                                             : TRect{at, run.Left, at + 1, run.Right}});
        }
    }
}

// Which pixels of the part are still to go as images. Once the fills are all found, Count
// makes how many there are in any stretch of a row or a column a matter of two lookups, so that
// cutting them into boxes reads each box's edges rather than its area.
class TLeftOver {
public:
    TLeftOver(const TRect& part, TScratch& scratch)
        : FPart(part), FWidth(std::size_t(part.Width())), FHeight(std::size_t(part.Height())),
          FScratch(scratch) {
        FScratch.LeftOver.assign(FWidth * FHeight, 1);
    }
    bool At(int x, int y) const { return FScratch.LeftOver[Index(x, y)] != 0; }
    void Clear(int x, int y) { FScratch.LeftOver[Index(x, y)] = 0; }

    void Count() {
        // Counts never exceed a side of the window, 32767 pixels at most.
        FScratch.RowCounts.assign((FWidth + 1) * FHeight, 0);
        // Row by row, as the pixels are read: the count before row y of column x is at y, x.
        FScratch.ColumnCounts.assign((FHeight + 1) * FWidth, 0);
        for (std::size_t y = 0; y < FHeight; ++y) {
            for (std::size_t x = 0; x < FWidth; ++x) {
                const std::uint8_t here = FScratch.LeftOver[y * FWidth + x];
                FScratch.RowCounts[y * (FWidth + 1) + x + 1] =
                    std::uint16_t(FScratch.RowCounts[y * (FWidth + 1) + x] + here);
                FScratch.ColumnCounts[(y + 1) * FWidth + x] =
                    std::uint16_t(FScratch.ColumnCounts[y * FWidth + x] + here);
            }
        }
    }
    // Those of row y from left to right, and of column x from top to bottom.
    int InRow(int y, int left, int right) const {
        const std::size_t row = std::size_t(y - FPart.Top) * (FWidth + 1);
        return FScratch.RowCounts[row + std::size_t(right - FPart.Left)] -
               FScratch.RowCounts[row + std::size_t(left - FPart.Left)];
    }
    int InColumn(int x, int top, int bottom) const {
        const std::size_t column = std::size_t(x - FPart.Left);
        return FScratch.ColumnCounts[std::size_t(bottom - FPart.Top) * FWidth + column] -
               FScratch.ColumnCounts[std::size_t(top - FPart.Top) * FWidth + column];
    }

private:
    std::size_t Index(int x, int y) const {
        return std::size_t(y - FPart.Top) * FWidth + std::size_t(x - FPart.Left);
    }
    TRect FPart;
    std::size_t FWidth;
    std::size_t FHeight;
    TScratch& FScratch;
};

// Short runs in a row are often parts of long runs in a column: the gap between a figure's
// outline and the text inside it, the outline's own sides. A column's run of MinimumFillRun
// pixels or more that holds a pixel still left over becomes a fill too; runs of the same rows
// and colour in neighbouring columns make one fill.
void FillColumns(const TPixelBuffer& image, const TRect& part, TLeftOver& left,
                 std::vector<TX11Fill>& fills, TScratch& scratch) {
    std::vector<TRun>& before = scratch.Before;
    std::vector<TRun>& runs = scratch.Runs;
    before.clear();
    for (int x = part.Left; x < part.Right; ++x) {
        runs.clear();
        for (int y = part.Top; y < part.Bottom;) {
            const std::uint32_t colour = image.Row(y)[x] & RgbMask;
            int end = y + 1;
            bool needed = left.At(x, y);
            while (end < part.Bottom && (image.Row(end)[x] & RgbMask) == colour) {
                needed = needed || left.At(x, end);
                ++end;
            }
            if (end - y >= MinimumFillRun && needed) {
                runs.push_back({y, end, colour | Opaque, 0});
                for (int i = y; i < end; ++i) {
                    left.Clear(x, i);
                }
            }
            y = end;
        }
        ContinueFills(TLine::Column, x, before, runs, fills);
        std::swap(before, runs);
    }
}

// The boxes that hold what is left over: the smallest box around it, cut at the widest band of
// rows or columns without any where the band costs more as pixels than a request of its own.
void CutIntoBoxes(const TRect& part, TLeftOver& left, std::vector<TRect>& strips,
                  TScratch& scratch) {
    std::vector<TRect>& pending = scratch.Pending;
    std::vector<int>& columns = scratch.Columns;
    std::vector<int>& rows = scratch.Rows;
    left.Count();
    pending.assign(1, part);
    while (!pending.empty()) {
        const TRect box = pending.back();
        pending.pop_back();
        columns.resize(std::size_t(box.Width()));
        rows.resize(std::size_t(box.Height()));
        for (int x = box.Left; x < box.Right; ++x) {
            columns[std::size_t(x - box.Left)] = left.InColumn(x, box.Top, box.Bottom);
        }
        for (int y = box.Top; y < box.Bottom; ++y) {
            rows[std::size_t(y - box.Top)] = left.InRow(y, box.Left, box.Right);
        }
        const auto used = [](int count) { return count != 0; };
        const auto firstColumn = std::find_if(columns.begin(), columns.end(), used);
        if (firstColumn == columns.end()) {
            continue;
        }
        const int x0 = box.Left + int(firstColumn - columns.begin());
        const int x1 = box.Right -
                       int(std::find_if(columns.rbegin(), columns.rend(), used) - columns.rbegin());
        const int y0 = box.Top + int(std::find_if(rows.begin(), rows.end(), used) - rows.begin());
        const int y1 =
            box.Bottom - int(std::find_if(rows.rbegin(), rows.rend(), used) - rows.rbegin());
        // The widest empty band inside the tight box, across either way.
        const auto widestGap = [](const std::vector<int>& counts, int from, int to) {
            std::pair<int, int> best{0, 0};
            for (int i = from; i < to;) {
                int end = i;
                while (end < to && counts[std::size_t(end)] == 0) {
                    ++end;
                }
                if (end - i > best.second - best.first) {
                    best = {i, end};
                }
                i = std::max(end, i + 1);
            }
            return best;
        };
        const auto [c0, c1] = widestGap(columns, x0 - box.Left, x1 - box.Left);
        const auto [r0, r1] = widestGap(rows, y0 - box.Top, y1 - box.Top);
        const std::size_t columnSaving = std::size_t(c1 - c0) * std::size_t(y1 - y0) * PixelBytes;
        const std::size_t rowSaving = std::size_t(r1 - r0) * std::size_t(x1 - x0) * PixelBytes;
        if (std::max(columnSaving, rowSaving) <= PutImageHeaderBytes) {
            strips.push_back({x0, y0, x1, y1});
        } else if (columnSaving >= rowSaving) {
            pending.push_back({x0, y0, box.Left + c0, y1});
            pending.push_back({box.Left + c1, y0, x1, y1});
        } else {
            pending.push_back({x0, y0, x1, box.Top + r0});
            pending.push_back({x0, box.Top + r1, x1, y1});
        }
    }
}

// Puts the fills of one colour together. Sorting needs no memory of its own, and the order of
// the colours plays no part.
void GroupByColour(std::vector<TX11Fill>& fills) {
    std::sort(fills.begin(), fills.end(), [](const TX11Fill& a, const TX11Fill& b) {
        return std::tie(a.Colour, a.Rect.Top, a.Rect.Left) <
               std::tie(b.Colour, b.Rect.Top, b.Rect.Left);
    });
}

std::size_t EncodedBytes(const std::vector<TX11Fill>& fills, const std::vector<TRect>& strips,
                         std::size_t maxRequestBytes) {
    const std::size_t perRequest = FillRectsPerRequest(maxRequestBytes);
    std::size_t bytes = 0;
    for (auto first = fills.begin(); first != fills.end();) {
        const auto last = std::find_if(
            first, fills.end(), [&](const TX11Fill& fill) { return fill.Colour != first->Colour; });
        bytes += ChangeForegroundBytes + FillBytes(std::size_t(last - first), perRequest);
        first = last;
    }
    for (const TRect& strip : strips) {
        bytes += PutImageBytes(strip, maxRequestBytes);
    }
    return bytes;
}

} // namespace

TX11PutChunks PutChunksFor(int width, std::size_t maxRequestBytes) {
    const std::size_t maxData = maxRequestBytes - PutImageHeaderBytes;
    const int chunkWidth = std::max(1, std::min(width, int(maxData / PixelBytes)));
    const int rows = std::max(1, int(maxData / (std::size_t(chunkWidth) * PixelBytes)));
    return {chunkWidth, rows};
}

std::size_t PutImageBytes(const TRect& rect, std::size_t maxRequestBytes) {
    if (rect.IsEmpty()) {
        return 0;
    }
    const TX11PutChunks chunks = PutChunksFor(rect.Width(), maxRequestBytes);
    const std::size_t columns = std::size_t((rect.Width() + chunks.Width - 1) / chunks.Width);
    const std::size_t bands = std::size_t((rect.Height() + chunks.Rows - 1) / chunks.Rows);
    return columns * bands * PutImageHeaderBytes +
           std::size_t(rect.Width()) * std::size_t(rect.Height()) * PixelBytes;
}

std::size_t FillRectsPerRequest(std::size_t maxRequestBytes) {
    return std::max<std::size_t>(1, (maxRequestBytes - PolyFillHeaderBytes) / FillRectBytes);
}

void EncodeForLink(const TPixelBuffer& image, const TRect& rect, std::size_t maxRequestBytes,
                   TX11LinkEncoding& encoding) {
    encoding.Fills.clear();
    encoding.Strips.clear();
    encoding.Bytes = 0;
    const TRect part = rect.Intersect(image.BoundsRect());
    if (part.IsEmpty()) {
        return;
    }
    TScratch& scratch = encoding.Scratch;
    TLeftOver left(part, scratch);
    std::vector<TRun>& above = scratch.Before;
    std::vector<TRun>& runs = scratch.Runs;
    above.clear();
    for (int y = part.Top; y < part.Bottom; ++y) {
        FindRuns(image, y, part.Left, part.Right, runs);
        ContinueFills(TLine::Row, y, above, runs, encoding.Fills);
        for (const TRun& run : runs) {
            for (int x = run.Left; x < run.Right; ++x) {
                left.Clear(x, y);
            }
        }
        std::swap(above, runs);
    }
    FillColumns(image, part, left, encoding.Fills, scratch);
    CutIntoBoxes(part, left, encoding.Strips, scratch);
    GroupByColour(encoding.Fills);
    const std::size_t encoded = EncodedBytes(encoding.Fills, encoding.Strips, maxRequestBytes);
    const std::size_t plain = PutImageBytes(part, maxRequestBytes);
    if (encoded < plain) {
        encoding.Bytes = encoded;
        return;
    }
    encoding.Fills.clear();
    encoding.Strips.assign(1, part);
    encoding.Bytes = plain;
}

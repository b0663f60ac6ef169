#pragma once

// The order in which a GIF frame stores its rows: top to bottom, or, for an interlaced frame,
// in four passes (every 8th row from row 0, every 8th from 4, every 4th from 2, every 2nd from
// 1), so that a slow reader could show a coarse picture early.

#include <vector>

inline std::vector<int> GIFStoredRowOrder(int height, bool interlaced) {
    std::vector<int> rows;
    rows.reserve(static_cast<std::size_t>(height > 0 ? height : 0));
    if (!interlaced) {
        for (int row = 0; row < height; ++row) {
            rows.push_back(row);
        }
        return rows;
    }
    constexpr int Start[] = {0, 4, 2, 1};
    constexpr int Step[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
        for (int row = Start[pass]; row < height; row += Step[pass]) {
            rows.push_back(row);
        }
    }
    return rows;
}

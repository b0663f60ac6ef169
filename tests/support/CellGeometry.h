#pragma once

// Where the main window's fifteen cells stand in its client area: three rows of five boxes of 60
// by 37 pixels, the first at (20, 96), each 70 pixels right of the one before in its row and 56
// below the one above. Plain numbers with no toolkit type, so that one source serves the tests'
// reference (FirstViewReference.h), the same-frame floor that draws without the toolkit
// (bench/floor) and, through the file write_cell_geometry makes at build time, the shell tests.
//
// Error policy: a cell number outside 1..CellGridCount raises std::out_of_range.

#include <stdexcept>
#include <string>

struct TCellPlace {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;

    constexpr bool operator==(const TCellPlace&) const = default;
};

inline constexpr int CellGridColumns = 5;
inline constexpr int CellGridRows = 3;
inline constexpr int CellGridCount = CellGridColumns * CellGridRows;
inline constexpr int CellWidth = 60;
inline constexpr int CellHeight = 37;
// From a cell's left edge to the next one's in its row, and from its top to the one below.
inline constexpr int CellPitchX = 70;
inline constexpr int CellPitchY = 56;
inline constexpr int CellGridLeft = 20;
inline constexpr int CellGridTop = 96;

// The box of cell k, k from 1 to CellGridCount, row by row from the top left.
constexpr TCellPlace CellPlace(int k) {
    if (k < 1 || k > CellGridCount) {
        throw std::out_of_range("there is no cell " + std::to_string(k) + "; cells are 1 to " +
                                std::to_string(CellGridCount));
    }
    const int column = (k - 1) % CellGridColumns;
    const int row = (k - 1) / CellGridColumns;
    return {CellGridLeft + CellPitchX * column, CellGridTop + CellPitchY * row, CellWidth,
            CellHeight};
}

// The smallest box that holds every cell.
constexpr TCellPlace CellGridPlace() {
    const TCellPlace last = CellPlace(CellGridCount);
    return {CellGridLeft, CellGridTop, last.Left + last.Width - CellGridLeft,
            last.Top + last.Height - CellGridTop};
}

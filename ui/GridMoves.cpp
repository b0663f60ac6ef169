/*
 * Works on zero-based rows and columns: vkRight on cell 5 (row 0, column 4) wraps to column 0,
 * giving cell 1.
 */
#include "ui/GridMoves.h"

int CellAfterArrow(int cell, TKeyCode key) {
    int row = (cell - 1) / GridColumns;
    int column = (cell - 1) % GridColumns;
    switch (key) {
    case vkLeft:
        // Adding GridColumns first keeps column 0 from going negative.
        column = (column + GridColumns - 1) % GridColumns;
        break;
    case vkRight:
        column = (column + 1) % GridColumns;
        break;
    case vkUp:
        row = (row + GridRows - 1) % GridRows;
        break;
    case vkDown:
        row = (row + 1) % GridRows;
        break;
    default:
        break;
    }
    return row * GridColumns + column + 1;
}

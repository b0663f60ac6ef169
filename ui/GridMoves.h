#pragma once

// Where an arrow key moves the keyboard's mark over the fifteen cells, three rows of five
// numbered 1 to 15 along the rows. The mark wraps within its row or column: Right on the last
// cell of a row goes to the first of the same row, Down on the bottom row to the top of the same
// column, and so on, so that each arrow alone visits a whole row or column and never jumps to
// another.

#include "toolkit/backend/Input.h"

inline constexpr int GridColumns = 5;
inline constexpr int GridRows = 3;

// cell from 1 to 15; any key but the four arrows leaves it where it is.
int CellAfterArrow(int cell, TKeyCode key);

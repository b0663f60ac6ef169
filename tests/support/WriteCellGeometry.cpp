// write_cell_geometry OUT
//
// Writes the cells' places of CellGeometry.h to OUT as bash variables, for the shell tests and
// scripts to source, so that they take the places from the same numbers as the C++ tests. The
// names are upper case, as those of values that come from outside the script that reads them:
//   CELL_COUNT, CELL_WIDTH, CELL_HEIGHT, CELL_PITCH_X, CELL_PITCH_Y
//   CELL_LEFT and CELL_TOP   arrays, cell k at index k - 1
//   GRID_LEFT, GRID_TOP, GRID_WIDTH, GRID_HEIGHT   the smallest box holding every cell
// The file is written whole under a temporary name and then renamed, so that a reader never
// finds half of it. Exit code 0, or 1 with a message when the file cannot be written.

#include "tests/support/CellGeometry.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

std::string Contents() {
    std::ostringstream out;
    out << "# The main window's cells in its client area, in pixels, from "
           "tests/support/CellGeometry.h;\n"
           "# written by write_cell_geometry at build time. Cell k is at index k - 1.\n"
        << "CELL_COUNT=" << CellGridCount << "\n"
        << "CELL_WIDTH=" << CellWidth << "\n"
        << "CELL_HEIGHT=" << CellHeight << "\n"
        << "CELL_PITCH_X=" << CellPitchX << "\n"
        << "CELL_PITCH_Y=" << CellPitchY << "\n";
    auto array = [&out](const char* name, int TCellPlace::*field) {
        out << name << "=(";
        for (int k = 1; k <= CellGridCount; ++k) {
            out << (k > 1 ? " " : "") << CellPlace(k).*field;
        }
        out << ")\n";
    };
    array("CELL_LEFT", &TCellPlace::Left);
    array("CELL_TOP", &TCellPlace::Top);
    const TCellPlace grid = CellGridPlace();
    out << "GRID_LEFT=" << grid.Left << "\n"
        << "GRID_TOP=" << grid.Top << "\n"
        << "GRID_WIDTH=" << grid.Width << "\n"
        << "GRID_HEIGHT=" << grid.Height << "\n";
    return out.str();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: write_cell_geometry OUT\n";
        return 2;
    }
    const std::string path = argv[1];
    const std::string partial = path + ".partial";
    {
        std::ofstream out(partial, std::ios::trunc);
        out << Contents();
        out.close();
        if (!out) {
            std::cerr << "write_cell_geometry: cannot write " << partial << "\n";
            return 1;
        }
    }
    if (std::rename(partial.c_str(), path.c_str()) != 0) {
        std::perror(("write_cell_geometry: cannot rename " + partial + " to " + path).c_str());
        return 1;
    }
    return 0;
}

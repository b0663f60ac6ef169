// The drill's first view as the same-frame floors draw it, by hand and without the toolkit: the
// task, the owl, the fifteen cells with their numbers, the legend, the group box and its two
// buttons, drawn into a frame of 32-bit pixels 0x00RRGGBB. The floors of the X11 and the Wayland
// display share it, so that both present the very same pixels; each floor only presents them.
//
// Positions, sizes and texts are those of the definition ui/Unit1.xml.in, written out here: a
// reference for measuring should not read the definition it is measured against. The cells'
// places come from tests/support/CellGeometry.h, the numbers the tests hold the drill to. The
// numbers are drawn at random from 1 to 900, as the drill's are, though not the same ones.
#pragma once

#include "bench/floor/FloorFigures.h"
#include "bench/floor/FloorFrame.h"
#include "bench/floor/FloorText.h"
#include "tests/support/CellGeometry.h"

#include <array>
#include <random>
#include <string_view>
#include <vector>

class TFloorScene {
public:
    static constexpr int Width = 534;
    static constexpr int Height = 409;
    static constexpr const char* Caption = "Признак делимости на 2";

    TFloorScene();

    // The whole first view.
    void DrawFrame(const TFloorFrame& frame);

    // What a press at (x, y) would change: an open cell, "повторить", or nothing.
    struct THit {
        enum TKind { Nothing, Cell, NewTask } Kind = Nothing;
        std::size_t CellIndex = 0;
    };
    THit HitAt(int x, int y) const;
    // Draws what the press changes (the cell's fill, or fifteen new numbers in open cells) and
    // gives the boxes drawn anew.
    std::vector<TFloorBox> Answer(const TFloorFrame& frame, THit hit);

private:
    struct TCell {
        TFloorBox Box;
        int Number = 0;
        bool Marked = false;
    };

    void DrawCell(const TFloorFrame& frame, const TCell& cell);
    void DrawButton(const TFloorFrame& frame, const TFloorBox& box, std::u32string_view text);
    void DrawNumbers();

    std::minstd_rand FRandom;
    TFloorText FText;
    std::array<TCell, CellGridCount> FCells{};
};

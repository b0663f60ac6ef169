#pragma once

// Laying text out in a box as labels do: left or centred, from the top edge, on one line or
// wrapped between words, tabs expanded, cut at the box's edges.

#include "toolkit/graphics/Canvas.h"

#include <string_view>

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TTextLayout { tlTop, tlCenter, tlBottom };

struct TTextFormat {
    TAlignment Alignment = taLeftJustify;
    TTextLayout Layout = tlTop;
    bool WordWrap = false;
    bool ExpandTabs = true;
};

// The size the text takes in the font: the widest line by the number of lines times the line
// height. With word wrap, lines break so that none is wider than wrapWidth unless a single word
// is. An empty text measures as one empty line.
TSize MeasureText(const TFont& font, std::string_view utf8, const TTextFormat& format,
                  int wrapWidth);

// Draws the text in the font's colour inside box (local coordinates), clipped to the box and to
// the canvas's clip. No background is painted.
void DrawText(TCanvas& canvas, const TRect& box, std::string_view utf8, const TFont& font,
              const TTextFormat& format);

#pragma once

// How a rectangle of a window's image travels to a server that cannot read our memory (over a
// network, or without MIT-SHM): as its pixels in PutImage requests, or as its solid areas, runs
// of MinimumFillRun pixels or more of one colour along its rows (and then along its columns, for
// what the rows left), filled by the server (a ChangeGC of the foreground and one
// PolyFillRectangle per colour), with the pixels that remain put as images of the smallest boxes
// that hold them. Whichever takes fewer request bytes goes: a fill costs 8 bytes a rectangle
// and an image 4 bytes a pixel, so a window of flat colours and text shrinks to a fraction,
// while a picture of noise stays an image.
//
// Pure: nothing here talks to a server. TX11ImageWriter sends the encoding, and a test can apply
// it to a buffer. The alpha byte plays no part: the server ignores it.

#include "toolkit/graphics/PixelBuffer.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// A run of one colour this long or longer is filled by the server; a shorter one goes as pixels,
// as a rectangle of its own costs more than its pixels.
inline constexpr int MinimumFillRun = 8;

// How the PutImage requests of a rectangle are cut to the server's largest request: into columns
// Width pixels wide (the rectangle's own width when one of its rows fits), Rows rows each.
struct TX11PutChunks {
    int Width = 0;
    int Rows = 0;
};
TX11PutChunks PutChunksFor(int width, std::size_t maxRequestBytes);

// The bytes of the PutImage requests that carry rect, cut as PutChunksFor says.
std::size_t PutImageBytes(const TRect& rect, std::size_t maxRequestBytes);
// How many rectangles one PolyFillRectangle request carries at most.
std::size_t FillRectsPerRequest(std::size_t maxRequestBytes);

struct TX11Fill {
    // 0xFFRRGGBB.
    std::uint32_t Colour = 0;
    TRect Rect;
    bool operator==(const TX11Fill&) const = default;
};

// A run of one row or column that goes as a fill, from Left to Right along its line, and the
// fill (an index into the fills) it extends.
struct TX11FillRun {
    int Left = 0;
    int Right = 0;
    std::uint32_t Colour = 0;
    std::size_t Fill = 0;
};

struct TX11LinkEncoding {
    // The solid areas, the rectangles of one colour next to each other (colours ascending); empty
    // when the rectangle goes as pixels.
    std::vector<TX11Fill> Fills;
    // The boxes put as images after the fills: the rectangle itself when it goes as pixels.
    std::vector<TRect> Strips;
    // The request bytes of all of it, as sent.
    std::size_t Bytes = 0;

    // The encoder's working storage, kept from one rectangle to the next, so that presenting
    // allocates nothing once a rectangle as large has been encoded.
    struct TScratch {
        // 1 for each pixel of the rectangle still to go as an image, row by row.
        std::vector<std::uint8_t> LeftOver;
        // How many of them come before each pixel in its row, and in its column (both kept row
        // by row).
        std::vector<std::uint16_t> RowCounts;
        std::vector<std::uint16_t> ColumnCounts;
        std::vector<TX11FillRun> Before;
        std::vector<TX11FillRun> Runs;
        std::vector<TRect> Pending;
        std::vector<int> Columns;
        std::vector<int> Rows;
    } Scratch;
};

// The encoding of rect of image (the part inside the image; nothing for an empty part), for a
// server whose largest request is maxRequestBytes. Reuses encoding's storage.
void EncodeForLink(const TPixelBuffer& image, const TRect& rect, std::size_t maxRequestBytes,
                   TX11LinkEncoding& encoding);

// Text for the same-frame floor: the face fontconfig gives for the family the drill draws with,
// at each character height it uses, drawn with FreeType straight into the frame. One FreeType
// face per font file, with a size object per height, so three heights load one file once.
#pragma once

#include "bench/floor/FloorFrame.h"

#include <cstdint>
#include <deque>
#include <ft2build.h>
#include <string>
#include <string_view>
#include FT_FREETYPE_H
#include FT_SIZES_H

struct TFloorFont {
    FT_Face Face = nullptr;
    FT_Size Size = nullptr;
    int PixelHeight = 0;
    int Ascent = 0;
    int Descent = 0;
    int LineHeight() const { return Ascent + Descent; }
};

class TFloorText {
public:
    TFloorText();
    ~TFloorText();
    TFloorText(const TFloorText&) = delete;
    TFloorText& operator=(const TFloorText&) = delete;

    // The drill's window names two families that the toolkit both draws in this one.
    static constexpr const char* Family = "Liberation Sans";

    const TFloorFont& Font(int pixelHeight);
    int Width(const TFloorFont& font, std::u32string_view text) const;
    // Draws one line with its top at y.
    void Draw(const TFloorFrame& frame, const TFloorFont& font, int x, int y,
              std::u32string_view text, std::uint32_t colour) const;

private:
    struct TOpenFile {
        std::string Path;
        int Index = 0;
        FT_Face Face = nullptr;
    };

    // Calls place(glyph slot, pen) for each character, with the glyph loaded (and rendered when
    // render is set), and gives the pen after the last one.
    template <typename TPlace>
    int Walk(const TFloorFont& font, std::u32string_view text, bool render, TPlace place) const;

    FT_Library FLibrary = nullptr;
    bool FFontconfigReady = false;
    std::deque<TOpenFile> FFiles;
    // Deque: fonts are handed out by reference and stay where they are as more are added.
    std::deque<TFloorFont> FFonts;
};

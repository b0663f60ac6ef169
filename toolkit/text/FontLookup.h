#pragma once

// Finding the font file for a family with fontconfig. Kept apart from the glyph code so that the
// substitution and fallback rules read in one place.
//
// fontconfig reads its whole configuration and every font cache before it answers the first
// question, which takes longer than anything else a start does. StartFontLookup has that done
// on a thread of its own while the caller goes on (connecting to the display, reading the window
// definition); the first FindFontFile waits for it. The answers and errors are exactly those of
// a lookup without the thread. fontconfig only starts where enough memory and file descriptors
// are left for it (FontconfigStart.h); where they are not, FindFontFile raises that as the
// cause.

#include "toolkit/graphics/TextSettings.h"

#include <compare>
#include <string>

// How a face's glyphs are drawn, once the desktop's text settings and fontconfig's settings
// for the face are combined. What neither gives is as shown: smoothed in grey levels, fully
// hinted by the face's own instructions.
struct TFaceRendering {
    bool Antialias = true;
    bool Hinting = true;
    THintStyle HintStyle = THintStyle::Full;
    // FreeType's own hinter instead of the face's instructions.
    bool AutoHint = false;
    TSubpixelOrder SubpixelOrder = TSubpixelOrder::Unknown;
    TLcdFilter LcdFilter = TLcdFilter::Default;
    auto operator<=>(const TFaceRendering&) const = default;
};

struct TFontFile {
    std::string Path;
    int Index = 0;
    // The family of the file, as fontconfig names it.
    std::string Family;
    TFaceRendering Rendering;
};

// The family that the toolkit loads for a requested one (the substitution table).
std::string SubstituteFamily(const std::string& family);

// The family tried when neither the requested family nor its substitute is installed: the one
// face every supported system has.
inline const std::string FallbackFamily = "DejaVu Sans";

// The file for a family at a character height, after substitution, and how to draw it with the
// desktop's text settings. fontconfig always answers with some face, so the answer is only
// taken when that face really is of the family asked for; otherwise the fallback family is
// tried. Throws std::runtime_error naming the family when neither is installed, and with the
// cause when fontconfig cannot start or too little memory is left for a lookup; std::bad_alloc
// when fontconfig runs out of memory all the same. Called from one thread at a time (the
// program's main thread).
TFontFile FindFontFile(const std::string& family, int pixelHeight, const TTextSettings& settings);

// Starts fontconfig (reading its configuration and caches) on a second thread, from the thread
// that later calls FindFontFile; later calls do nothing until ReleaseFontLookup. Where there is
// no room for a thread (too little address space or too few descriptors left, or none to be
// had), fontconfig starts right here instead, before the caller takes either. Never throws:
// what went wrong is raised by the first FindFontFile.
void StartFontLookup();

// Frees fontconfig's configuration and caches once no face is needed any more, so that leak
// checkers see a clean exit. Called by the face cache as the program ends; waits for the lookup
// thread first.
void ReleaseFontLookup();

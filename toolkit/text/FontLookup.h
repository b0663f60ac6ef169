#pragma once

// Finding the font file for a family: the substitution and fallback rules over the system's
// index of installed faces (InstalledFaces.h: fontconfig on Linux, the fonts folder on
// Windows). Kept apart from the glyph code so that the rules read in one place.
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
    // The family of the file: the one of the families tried that was found.
    std::string Family;
    TFaceRendering Rendering;
};

// The family that the toolkit loads for a requested one that is not installed (the
// substitution table).
std::string SubstituteFamily(const std::string& family);

// The file for a family at a character height, and how to draw it with the desktop's text
// settings. The families tried are, on Linux, the substitute and then DejaVu Sans, the one face
// every supported system has; on Windows, the family itself where the system has it, then its
// substitute, then the Liberation Sans shipped with the program. A face is only taken when it
// really is of the family tried (fontconfig always answers with some face). Throws
// std::runtime_error naming the family when none is installed, and with the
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

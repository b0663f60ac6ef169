#pragma once

// The desktop's text settings going into a fontconfig pattern, and the way of drawing a face
// coming out of fontconfig's answer.

#include "toolkit/text/FontLookup.h"

#include <fontconfig/fontconfig.h>

// fontconfig answers FcFalse to adding a value to a pattern, or to substituting one, only when
// it runs out of memory; raises std::bad_alloc then, so that the pattern is not used without
// what it lacks.
void RaiseIfOutOfMemory(FcBool done);

// Adds the settings to a pattern that is still to be substituted, as the desktop's defaults.
void AddTextSettings(FcPattern* pattern, const TTextSettings& settings);

// How to draw the face that fontconfig chose, from the settings its answer carries.
TFaceRendering ReadFaceRendering(FcPattern* match);

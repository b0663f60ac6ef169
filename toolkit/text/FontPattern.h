#pragma once

// The desktop's text settings going into a fontconfig pattern, and the way of drawing a face
// coming out of fontconfig's answer.

#include "toolkit/text/FontLookup.h"

#include <fontconfig/fontconfig.h>

// Adds the settings to a pattern that is still to be substituted, as the desktop's defaults.
void AddTextSettings(FcPattern* pattern, const TTextSettings& settings);

// How to draw the face that fontconfig chose, from the settings its answer carries.
TFaceRendering ReadFaceRendering(FcPattern* match);

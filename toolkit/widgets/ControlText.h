#pragma once

// Drawing a control's text the way every widget here does: in the control's font and colour,
// greyed (clGrayText) while the control is disabled.

#include "toolkit/controls/Control.h"
#include "toolkit/text/TextLayout.h"

#include <string_view>

void DrawControlText(TCanvas& canvas, const TControl& control, const TRect& box,
                     std::string_view text, const TTextFormat& format);

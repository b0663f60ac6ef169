#pragma once

// TXPManifest exists because the window definition names it: a non-visual component with no
// look and no behaviour. What it stands for, the visual-styles manifest, is carried by the
// executable once, whatever the number of such components; the application reads that and
// gives each window its look from it (TControl::Look).

#include "toolkit/controls/Component.h"

class TXPManifest : public TComponent {
public:
    using TComponent::TComponent;
};

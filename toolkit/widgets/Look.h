#pragma once

// The look of the push button, the speed button and the group box, chosen once at start-up: the
// visual style of a modern desktop (Themed) or the classic 3-D look (Classic). The application
// picks Themed when the executable carries the visual-styles manifest and the desktop does not
// ask for the classic look; everything else keeps the default, Classic.

enum class TLook { Themed, Classic };

void SetLook(TLook look);
TLook CurrentLook();

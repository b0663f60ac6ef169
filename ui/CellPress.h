#pragma once

// A press on cell k (1 to 15) at the middle of its box, delivered as the mouse's would be: to
// whatever lies on top there, so that a marked cell, whose label lies above its shape, ignores
// it. The keyboard of the accessible mode and a screen reader's action press a cell this way.

class TForm1;

void PressCellAtMiddle(TForm1& form, int k);

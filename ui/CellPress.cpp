#include "ui/CellPress.h"

#include "ui/Unit1.h"

#include <cstddef>

void PressCellAtMiddle(TForm1& form, int k) {
    TShape& shape = *form.CellShapes()[std::size_t(k - 1)];
    const TRect box = shape.BoundsRect();
    const THit hit = form.HitTest({box.Left + box.Width() / 2, box.Top + box.Height() / 2});
    // A judged cell's label lies above its shape and takes the press without a handler.
    if (hit.Control == &shape) {
        shape.MouseDown(mbLeft, ssLeft, hit.Local.X, hit.Local.Y);
    }
}

/*
 * Without a "MANIFEST" resource the display is not asked, as && stops there.
 */
#include "toolkit/forms/LookChoice.h"

#include "toolkit/forms/Resources.h"

TLook ChooseLook(const TDisplay& display) {
    bool themed = FindResource("MANIFEST").Found && !display.ClassicLookRequested();
    return themed ? TLook::Themed : TLook::Classic;
}

/*
 * Chooses the look afresh on each call, so changed desktop settings count.
 */
#include "toolkit/forms/LookChoice.h"

#include "toolkit/forms/Resources.h"

TLook ChooseLook(const TDesktopSettings& settings) {
    // Without the manifest, ClassicLook makes no difference: the look is Classic.
    bool themed = FindResource("MANIFEST").Found && !settings.ClassicLook;
    return themed ? TLook::Themed : TLook::Classic;
}

#include "toolkit/widgets/Look.h"

namespace {
// One process, one thread, one choice made before the first window shows.
TLook ChosenLook = TLook::Classic;
} // namespace

void SetLook(TLook look) {
    ChosenLook = look;
}

TLook CurrentLook() {
    return ChosenLook;
}

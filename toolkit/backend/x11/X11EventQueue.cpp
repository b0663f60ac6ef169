/*
 * Hands out held events before reading the source, which keeps the server's order. Slots of FHeld
 * before FFirst are already moved out and must not be read.
 */
#include "toolkit/backend/x11/X11EventQueue.h"

TX11Reply<xcb_generic_event_t> TX11EventQueue::Take(bool wait) {
    if (FFirst < FHeld.size()) {
        return TakeAt(FFirst);
    }
    return FSource.Read(wait);
}

const xcb_generic_event_t* TX11EventQueue::Peek() {
    if (FFirst == FHeld.size()) {
        TX11Reply<xcb_generic_event_t> event = FSource.Read(false);
        if (!event) {
            return nullptr;
        }
        FHeld.push_back(std::move(event));
    }
    return FHeld[FFirst].get();
}

TX11Reply<xcb_generic_event_t> TX11EventQueue::TakeAt(std::size_t index) {
    TX11Reply<xcb_generic_event_t> event = std::move(FHeld[index]);
    // Taking the oldest only advances FFirst; taking a later one closes the gap, so the others
    // keep their order.
    if (index == FFirst) {
        ++FFirst;
    } else {
        FHeld.erase(FHeld.begin() + std::ptrdiff_t(index));
    }
    if (FFirst == FHeld.size()) {
        // Emptied: the storage stays for the next events.
        FHeld.clear();
        FFirst = 0;
    }
    return event;
}

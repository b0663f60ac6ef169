#include "toolkit/backend/x11/X11EventQueue.h"

#include "toolkit/backend/Display.h"
#include "toolkit/backend/x11/X11Connection.h"

TX11Reply<xcb_generic_event_t> TX11EventQueue::Take(bool wait) {
    if (FFirst < FHeld.size()) {
        return TakeAt(FFirst);
    }
    return Read(wait);
}

TX11Reply<xcb_generic_event_t> TX11EventQueue::Read(bool wait) {
    // Whatever the toolkit asked for must reach the server before we sleep.
    FConnection.Flush();
    TX11Reply<xcb_generic_event_t> raw(wait ? xcb_wait_for_event(FConnection.Get())
                                            : xcb_poll_for_event(FConnection.Get()));
    if (!raw) {
        FConnection.Check();
        if (wait) {
            throw EDisplayError("the X display '" + FConnection.Name() +
                                "' stopped delivering events");
        }
    }
    return raw;
}

const xcb_generic_event_t* TX11EventQueue::Peek() {
    if (FFirst == FHeld.size()) {
        TX11Reply<xcb_generic_event_t> raw(xcb_poll_for_event(FConnection.Get()));
        if (!raw) {
            return nullptr;
        }
        FHeld.push_back(std::move(raw));
    }
    return FHeld[FFirst].get();
}

TX11Reply<xcb_generic_event_t> TX11EventQueue::TakeAt(std::size_t index) {
    TX11Reply<xcb_generic_event_t> event = std::move(FHeld[index]);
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

/*
 * Sends pending requests and hands over the next event, waiting for it or not as asked.
 */
#include "toolkit/backend/x11/X11ServerEvents.h"

#include "toolkit/backend/Display.h"
#include "toolkit/backend/x11/X11Connection.h"

TX11Reply<xcb_generic_event_t> TX11ServerEvents::Read(bool wait) {
    // Whatever the toolkit asked for must reach the server before we sleep.
    FConnection.Flush();
    TX11Reply<xcb_generic_event_t> raw(wait ? xcb_wait_for_event(FConnection.Get())
                                            : xcb_poll_for_event(FConnection.Get()));
    // A poll also returns null when no event is there, so only a wait throws here once Check has
    // returned.
    if (!raw) {
        FConnection.Check();
        if (wait) {
            throw EDisplayError("the X display '" + FConnection.Name() +
                                "' stopped delivering events");
        }
    }
    return raw;
}

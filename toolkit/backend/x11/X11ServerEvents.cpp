#include "toolkit/backend/x11/X11ServerEvents.h"

#include "toolkit/backend/Display.h"
#include "toolkit/backend/x11/X11Connection.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>

TX11Reply<xcb_generic_event_t> TX11ServerEvents::Read(bool wait) {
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

bool TX11ServerEvents::WaitReadable(std::chrono::steady_clock::time_point deadline) {
    using namespace std::chrono;
    FConnection.Flush();
    pollfd socket{xcb_get_file_descriptor(FConnection.Get()), POLLIN, 0};
    for (;;) {
        const auto now = steady_clock::now();
        if (now >= deadline) {
            return false;
        }
        // Rounded up, so that the wait never ends just before the deadline and spins; poll
        // takes an int of milliseconds, and a day at a time is far inside it.
        constexpr milliseconds::rep Day = duration_cast<milliseconds>(hours(24)).count();
        const int timeout = int(std::min(ceil<milliseconds>(deadline - now).count(), Day));
        const int ready = poll(&socket, 1, timeout);
        if (ready > 0) {
            // Data, or a hang-up that the next read reports.
            return true;
        }
        if (ready < 0 && errno != EINTR) {
            throw EDisplayError("cannot wait for the X display '" + FConnection.Name() +
                                "': " + std::strerror(errno));
        }
    }
}

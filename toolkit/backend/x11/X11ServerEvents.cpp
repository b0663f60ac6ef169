/*
 * Takes events off the X connection and sleeps until there may be more. XCB can hold events it has
 * already read, and these do not make the socket readable, so the queue must be emptied with
 * Read(false) before WaitReadable is called. WaitReadable itself takes nothing off the socket.
 */
#include "toolkit/backend/x11/X11ServerEvents.h"

#include "toolkit/backend/DescriptorWait.h"
#include "toolkit/backend/Display.h"
#include "toolkit/backend/x11/X11Connection.h"

TX11Reply<xcb_generic_event_t> TX11ServerEvents::Read(bool wait) {
    // Whatever the toolkit asked for must reach the server before we sleep.
    FConnection.Flush();
    TX11Reply<xcb_generic_event_t> raw(wait ? xcb_wait_for_event(FConnection.Get())
                                            : xcb_poll_for_event(FConnection.Get()));
    // When polling, no event is no failure and goes back as an empty reply.
    if (!raw) {
        FConnection.Check();
        if (wait) {
            throw EDisplayError("the X display '" + FConnection.Name() +
                                "' stopped delivering events");
        }
    }
    return raw;
}

TX11Readiness
TX11ServerEvents::WaitReadable(std::optional<std::chrono::steady_clock::time_point> deadline,
                               std::span<TWatchedDescriptor> watched) {
    using namespace std::chrono;
    FConnection.Flush();
    FPollSet.clear();
    FPollSet.push_back({xcb_get_file_descriptor(FConnection.Get()), POLLIN, 0});
    for (const TWatchedDescriptor& other : watched) {
        FPollSet.push_back({other.Descriptor, other.Events, 0});
    }
    if (!PollUntil(FPollSet, deadline, "the X display", FConnection.Name())) {
        return TX11Readiness::Deadline;
    }
    bool others = false;
    for (std::size_t i = 0; i < watched.size(); ++i) {
        // Shifted by one, as slot 0 is the server's socket: watched[0] has its answer in
        // FPollSet[1].
        watched[i].Ready = FPollSet[i + 1].revents;
        others = others || watched[i].Ready != 0;
    }
    // The server first, so that input is never held up behind another connection.
    return FPollSet[0].revents != 0 || !others ? TX11Readiness::Server : TX11Readiness::Watched;
}

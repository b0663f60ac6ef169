#pragma once

// The events of the X connection, in the order the server sent them. The event reader takes
// them one by one; a window that has to wait for one particular event (the server's word that
// it has read the window's image) takes that one out of turn, and whatever arrives before it
// stays queued, in order, for the reader. Storage is kept between events, so a steady flow of
// events allocates nothing.

#include "toolkit/backend/x11/X11Reply.h"

#include <cstddef>
#include <vector>
#include <xcb/xcb.h>

// Where the events come from: the server (TX11ServerEvents), or a test's list.
class TX11EventSource {
public:
    virtual ~TX11EventSource() = default;
    // The next event, after sending the requests still buffered; with wait false, null when
    // none has arrived yet. A connection that breaks raises EDisplayError.
    virtual TX11Reply<xcb_generic_event_t> Read(bool wait) = 0;
};

class TX11EventQueue {
public:
    // Room for more events than a burst of input brings between two rounds of the loop.
    explicit TX11EventQueue(TX11EventSource& source) : FSource(source) { FHeld.reserve(64); }
    TX11EventQueue(const TX11EventQueue&) = delete;
    TX11EventQueue& operator=(const TX11EventQueue&) = delete;

    // The next event; with wait false, null when none has arrived yet.
    TX11Reply<xcb_generic_event_t> Take(bool wait);
    // The event that Take returns next, if it has already arrived; it stays queued.
    const xcb_generic_event_t* Peek();
    // Waits for the first event that matches accepts and takes it out of turn. Null when an
    // error arrives first: it stays queued, for the reader to report, as the awaited event may
    // never come after it.
    template <class TMatch>
    TX11Reply<xcb_generic_event_t> TakeFirst(TMatch matches);

private:
    // The index of the first queued event from index on that matches accepts or is an error;
    // the queue's size for none.
    template <class TMatch>
    std::size_t FindFrom(std::size_t index, TMatch matches) const;
    TX11Reply<xcb_generic_event_t> TakeAt(std::size_t index);

    TX11EventSource& FSource;
    // Events read and not yet taken, oldest first from FFirst.
    std::vector<TX11Reply<xcb_generic_event_t>> FHeld;
    std::size_t FFirst = 0;
};

template <class TMatch>
std::size_t TX11EventQueue::FindFrom(std::size_t index, TMatch matches) const {
    for (; index < FHeld.size(); ++index) {
        const xcb_generic_event_t& event = *FHeld[index];
        if (event.response_type == 0 || matches(event)) {
            break;
        }
    }
    return index;
}

template <class TMatch>
TX11Reply<xcb_generic_event_t> TX11EventQueue::TakeFirst(TMatch matches) {
    std::size_t found = FindFrom(FFirst, matches);
    while (found == FHeld.size()) {
        FHeld.push_back(FSource.Read(true));
        found = FindFrom(found, matches);
    }
    if (FHeld[found]->response_type == 0) {
        return {};
    }
    return TakeAt(found);
}

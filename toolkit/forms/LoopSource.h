#pragma once

// A connection that the application's loop serves beside the display (a bus, say): before each
// wait the loop asks every source what to wait for, waits on all of it and the display's input
// at once, and hands each source its turn when its descriptor is ready or its deadline has come.
// So one thread serves the window and the connection, and neither waits on the other; a source
// that asks for no deadline costs nothing while idle.

#include "toolkit/backend/Display.h"

#include <optional>

struct TLoopWatch {
    // Negative for none.
    int Descriptor = -1;
    // In the bits of poll(2): POLLIN, POLLOUT.
    short Events = 0;
    // When the source wants its turn even if its descriptor stays quiet.
    std::optional<TDeadline> Deadline;
};

class TLoopSource {
public:
    virtual ~TLoopSource() = default;
    // What to wait for next. Asked once the forms are painted, just before the loop waits.
    virtual TLoopWatch PrepareWait() = 0;
    // The descriptor is ready (ready gives poll's bits), or the deadline has come (ready 0).
    // An error escaping is reported as a handler's is.
    virtual void Dispatch(short ready) = 0;
};

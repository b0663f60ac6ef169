#pragma once

// The events of the connection to the X server, for the event queue.

#include "toolkit/backend/x11/X11EventQueue.h"

#include <chrono>

class TX11Connection;

class TX11ServerEvents final : public TX11EventSource {
public:
    explicit TX11ServerEvents(TX11Connection& connection) : FConnection(connection) {}
    TX11Reply<xcb_generic_event_t> Read(bool wait) override;
    // Sends what is buffered and waits until the server has sent something or the deadline has
    // passed; false at the deadline.
    bool WaitReadable(std::chrono::steady_clock::time_point deadline);

private:
    TX11Connection& FConnection;
};

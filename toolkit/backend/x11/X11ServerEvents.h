#pragma once

// The events of the connection to the X server, for the event queue.

#include "toolkit/backend/x11/X11EventQueue.h"

#include <chrono>
#include <optional>
#include <poll.h>
#include <span>
#include <vector>

class TX11Connection;
struct TWatchedDescriptor;

// How a wait on the server's socket ended.
enum class TX11Readiness {
    // The server sent something (or hung up, which the next read reports).
    Server,
    // One of the other descriptors watched is ready.
    Watched,
    Deadline,
};

class TX11ServerEvents final : public TX11EventSource {
public:
    explicit TX11ServerEvents(TX11Connection& connection) : FConnection(connection) {}
    TX11Reply<xcb_generic_event_t> Read(bool wait) override;
    // Sends what is buffered and waits until the server has sent something, one of watched is
    // ready (each one's Ready set) or the deadline, if any, has passed.
    TX11Readiness WaitReadable(std::optional<std::chrono::steady_clock::time_point> deadline,
                               std::span<TWatchedDescriptor> watched = {});

private:
    TX11Connection& FConnection;
    // The socket first, then the watched; kept, so that waiting allocates nothing.
    std::vector<pollfd> FPollSet;
};

#pragma once

// The events of the connection to the X server, for the event queue.

#include "toolkit/backend/x11/X11EventQueue.h"

class TX11Connection;

class TX11ServerEvents final : public TX11EventSource {
public:
    explicit TX11ServerEvents(TX11Connection& connection) : FConnection(connection) {}
    TX11Reply<xcb_generic_event_t> Read(bool wait) override;

private:
    TX11Connection& FConnection;
};

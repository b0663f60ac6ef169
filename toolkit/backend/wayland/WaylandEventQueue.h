#pragma once

// The input the compositor's events have turned into, waiting for the toolkit, oldest first.
// It keeps its room once it has grown to a burst's size, so that taking and handing out events
// allocates nothing.

#include "toolkit/backend/Display.h"

#include <algorithm>
#include <cstddef>
#include <vector>

class TWaylandEventQueue {
public:
    void Push(const TInputEvent& event) { FEvents.push_back(event); }
    // Takes the oldest event; false when there is none.
    bool Pop(TInputEvent& event) {
        if (FNext == FEvents.size()) {
            return false;
        }
        event = FEvents[FNext++];
        if (FNext == FEvents.size()) {
            FEvents.clear();
            FNext = 0;
        }
        return true;
    }
    // A window that goes takes its events with it.
    void Forget(const TNativeWindow* window) {
        const auto waiting = FEvents.begin() + std::ptrdiff_t(FNext);
        FEvents.erase(
            std::remove_if(waiting, FEvents.end(),
                           [&](const TInputEvent& event) { return event.Window == window; }),
            FEvents.end());
    }

private:
    std::vector<TInputEvent> FEvents;
    std::size_t FNext = 0;
};

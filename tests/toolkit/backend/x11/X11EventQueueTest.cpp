// The event queue on a list of events in place of the server: an event taken out of turn
// leaves every other one queued in order, and an error ends the wait without being lost.

#include "toolkit/backend/x11/X11EventQueue.h"

#include <cstdlib>
#include <deque>
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

namespace {

// Events 1, 2, ... as the server would send them, each marked by its sequence number; type 0
// is an error.
class TListedEvents final : public TX11EventSource {
public:
    void Add(std::uint8_t type, std::uint16_t sequence) { FEvents.push_back({type, sequence}); }
    TX11Reply<xcb_generic_event_t> Read(bool wait) override {
        ++Reads;
        if (FEvents.empty()) {
            if (wait) {
                throw std::logic_error("waited for an event that never comes");
            }
            return {};
        }
        auto* event =
            static_cast<xcb_generic_event_t*>(std::calloc(1, sizeof(xcb_generic_event_t)));
        event->response_type = FEvents.front().Type;
        event->sequence = FEvents.front().Sequence;
        FEvents.pop_front();
        return TX11Reply<xcb_generic_event_t>(event);
    }
    int Reads = 0;

private:
    struct TListed {
        std::uint8_t Type;
        std::uint16_t Sequence;
    };
    std::deque<TListed> FEvents;
};

constexpr std::uint8_t Input = XCB_BUTTON_PRESS;
constexpr std::uint8_t Awaited = 65; // an extension's event, as the completion of a put is

bool IsAwaited(const xcb_generic_event_t& event) {
    return event.response_type == Awaited;
}

// What Take hands out until the list runs dry: sequence numbers, errors negative.
std::vector<int> TakeAll(TX11EventQueue& queue) {
    std::vector<int> taken;
    while (TX11Reply<xcb_generic_event_t> event = queue.Take(false)) {
        taken.push_back(event->response_type == 0 ? -event->sequence : event->sequence);
    }
    return taken;
}

} // namespace

TEST(X11EventQueue, AnEventTakenOutOfTurnLeavesTheOthersQueuedInOrder) {
    TListedEvents source;
    TX11EventQueue queue(source);
    source.Add(Input, 1);
    source.Add(Input, 2);
    source.Add(Awaited, 3);
    source.Add(Input, 4);
    source.Add(Awaited, 5);
    // One event already peeked at stays first.
    ASSERT_NE(queue.Peek(), nullptr);
    EXPECT_EQ(queue.Peek()->sequence, 1);

    TX11Reply<xcb_generic_event_t> first = queue.TakeFirst(IsAwaited);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->sequence, 3);
    EXPECT_EQ(source.Reads, 3); // no more read than needed
    EXPECT_EQ(TakeAll(queue), (std::vector<int>{1, 2, 4, 5}));
}

TEST(X11EventQueue, AnAwaitedEventAlreadyQueuedIsTakenWithoutWaiting) {
    TListedEvents source;
    TX11EventQueue queue(source);
    source.Add(Awaited, 1);
    source.Add(Input, 2);
    ASSERT_NE(queue.Peek(), nullptr);
    const int reads = source.Reads;
    EXPECT_EQ(queue.TakeFirst(IsAwaited)->sequence, 1);
    EXPECT_EQ(source.Reads, reads);
    EXPECT_EQ(TakeAll(queue), (std::vector<int>{2}));
}

TEST(X11EventQueue, AnErrorEndsTheWaitAndStaysQueuedForTheReader) {
    TListedEvents source;
    TX11EventQueue queue(source);
    source.Add(Input, 1);
    source.Add(0, 2);
    source.Add(Awaited, 3);
    EXPECT_FALSE(queue.TakeFirst(IsAwaited));
    EXPECT_EQ(TakeAll(queue), (std::vector<int>{1, -2, 3}));
}

#pragma once

// The desktop's side of the accessibility bus, on one private bus and in the test's own loop:
// the session bus's service that tells the accessibility bus's address (here the same bus), the
// registry that embeds the program, and a screen reader that asks the program's objects and
// records the events they send. Every call is asynchronous and waited for by running the
// application's loop, as the program serves its objects from the same thread.

#include "toolkit/access/BusConnection.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <systemd/sd-bus.h>
#include <vector>

class TApplication;

struct TAccessEvent {
    std::string Path;
    // "StateChanged", "PropertyChange", "Activate", ...
    std::string Member;
    std::string Detail;
    int Detail1 = 0;
    // The event's text, where it carries one (a new name or description).
    std::string Text;
};

// A reply; empty after an error (Error says which) or when none came in time.
struct TReplyHolder {
    sd_bus_message* Message = nullptr;
    std::string Error;
    TReplyHolder() = default;
    TReplyHolder(const TReplyHolder&) = delete;
    TReplyHolder& operator=(const TReplyHolder&) = delete;
    ~TReplyHolder() { sd_bus_message_unref(Message); }
};

class TFakeDesktop {
public:
    // Serves the two services when serve is true; otherwise only reads.
    TFakeDesktop(TApplication& application, const std::string& address);
    ~TFakeDesktop();
    TFakeDesktop(const TFakeDesktop&) = delete;
    TFakeDesktop& operator=(const TFakeDesktop&) = delete;

    // Whether the address and the embedding are answered; unanswered, the calls stay pending.
    bool AnswerAddress = true;
    bool AnswerEmbed = true;
    // Whether the keys the program asks about are answered, and the keysym the reader consumes.
    bool AnswerKeys = true;
    std::uint32_t ConsumedKeysym = 0;
    // The keys asked about: the event type (0 press, 1 release), keysym and text.
    struct TAskedKey {
        std::uint32_t Type;
        std::int32_t Keysym;
        std::string Text;
    };
    std::vector<TAskedKey> AskedKeys;
    // The program's unique name, once it has asked to be embedded.
    std::string Program;
    std::vector<TAccessEvent> Events;

    // Runs the loop until done() or the time has passed.
    bool Await(const std::function<bool()>& done, int milliseconds = 5000);
    // Calls member on the program's object at path; fill appends the arguments.
    std::unique_ptr<TReplyHolder> Call(const std::string& path, const char* interface,
                                       const char* member,
                                       const std::function<int(sd_bus_message*)>& fill = {});
    // Shorthands for the readings the tests make.
    std::string String(const std::string& path, const char* interface, const char* member);
    std::string Property(const std::string& path, const char* property);
    std::uint32_t Role(const std::string& path);
    std::uint64_t States(const std::string& path);
    std::vector<std::string> Children(const std::string& path);
    struct TBox {
        int X, Y, Width, Height;
        bool operator==(const TBox&) const = default;
    };
    TBox Extents(const std::string& path, std::uint32_t coordinates);

private:
    TApplication& FApplication;
    std::unique_ptr<TBusConnection> FBus;
    std::string FAddress;
    std::vector<sd_bus_slot*> FSlots;
};

#pragma once

// Keys to the screen reader first: while it is installed, each key the program takes is held
// and sent to the registry's device event controller, which asks the reader's key listeners;
// the key goes on to its window only when none of them consumed it, so that the reader's own
// keys (where am I, flat review) work over the window. The question is asynchronous, and a
// registry that does not answer within a short time counts as no listener, so a key is never
// held up for longer than that.

#include "toolkit/backend/Display.h"

#include <chrono>
#include <string>

struct sd_bus;
struct sd_bus_message;
struct sd_bus_slot;
class TApplication;

class TKeyForwarder {
public:
    // How long a key waits for the registry's answer at most.
    static constexpr std::chrono::milliseconds Patience{300};

    // Installs itself as the application's key filter, asking over bus.
    TKeyForwarder(TApplication& application, sd_bus* bus);
    // Takes the filter away; a key still held goes on to its window.
    ~TKeyForwarder();
    TKeyForwarder(const TKeyForwarder&) = delete;
    TKeyForwarder& operator=(const TKeyForwarder&) = delete;

    // The text a key types, for the event the listeners get: the character of a printable
    // keysym, empty for the others.
    static std::string TextOfKeysym(std::uint32_t keysym);

private:
    bool Hold(const TInputEvent& key);
    void Answered(sd_bus_message* reply);

    TApplication& FApplication;
    sd_bus* FBus;
    sd_bus_slot* FPending = nullptr;
    int FReleaseTimer = 0;
};

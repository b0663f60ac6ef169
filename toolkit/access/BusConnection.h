#pragma once

// One connection to a D-Bus bus on sd-bus, served by the application's loop: the loop waits on
// its descriptor with the timeout sd-bus asks for, and processes what came. Nothing here waits
// for the bus: a call is sent and its reply handled when it comes.
//
// Error policy: a connection that cannot be made raises EBusError naming the bus and the
// reason; one that breaks later is reported once through OnLost, after which it does nothing.

#include "toolkit/forms/LoopSource.h"

#include <functional>
#include <stdexcept>
#include <string>

struct sd_bus;
class TApplication;

class EBusError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The text of an sd-bus error code (a negative errno).
std::string BusErrorText(int code);

class TBusConnection final : public TLoopSource {
public:
    // The user's session bus, or the bus at address, with the application's loop serving it.
    static std::unique_ptr<TBusConnection> OpenSession(TApplication& application);
    static std::unique_ptr<TBusConnection> OpenAddress(TApplication& application,
                                                       const std::string& address);
    ~TBusConnection() override;
    TBusConnection(const TBusConnection&) = delete;
    TBusConnection& operator=(const TBusConnection&) = delete;

    sd_bus* Get() const { return FBus; }
    // Whether the connection still stands (it has not broken).
    bool Open() const { return FBus != nullptr; }

    TLoopWatch PrepareWait() override;
    void Dispatch(short ready) override;

    // Called before each wait, before the connection says what it waits for: what it sends
    // then is sent in the same turn.
    std::function<void()> BeforeWait;
    // Called once when the connection breaks (the bus went away, or processing failed), with
    // the reason, outside sd-bus's own processing; the connection is closed by then.
    std::function<void(const std::string& reason)> OnLost;

private:
    TBusConnection(TApplication& application, sd_bus* bus);
    void Lose(const std::string& reason);

    TApplication& FApplication;
    sd_bus* FBus;
};

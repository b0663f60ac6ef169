#include "toolkit/access/BusConnection.h"

#include "toolkit/forms/Application.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <systemd/sd-bus.h>

std::string BusErrorText(int code) {
    return std::strerror(code < 0 ? -code : code);
}

std::unique_ptr<TBusConnection> TBusConnection::OpenSession(TApplication& application) {
    sd_bus* bus = nullptr;
    // Connects the socket and sends the greeting; the answer is read by the loop.
    if (const int r = sd_bus_open_user(&bus); r < 0) {
        throw EBusError("cannot connect to the session bus: " + BusErrorText(r));
    }
    return std::unique_ptr<TBusConnection>(new TBusConnection(application, bus));
}

std::unique_ptr<TBusConnection> TBusConnection::OpenAddress(TApplication& application,
                                                            const std::string& address) {
    sd_bus* bus = nullptr;
    int r = sd_bus_new(&bus);
    if (r >= 0) {
        r = sd_bus_set_address(bus, address.c_str());
    }
    if (r >= 0) {
        r = sd_bus_set_bus_client(bus, 1);
    }
    if (r >= 0) {
        // The greeting's answer comes as a local signal, so that nothing waits for it.
        r = sd_bus_set_connected_signal(bus, 1);
    }
    if (r >= 0) {
        r = sd_bus_start(bus);
    }
    if (r < 0) {
        sd_bus_close_unref(bus);
        throw EBusError("cannot connect to the bus at '" + address + "': " + BusErrorText(r));
    }
    return std::unique_ptr<TBusConnection>(new TBusConnection(application, bus));
}

TBusConnection::TBusConnection(TApplication& application, sd_bus* bus)
    : FApplication(application), FBus(bus) {
    FApplication.AddLoopSource(*this);
}

TBusConnection::~TBusConnection() {
    FApplication.RemoveLoopSource(*this);
    if (FBus != nullptr) {
        // Closing does not wait for what is still unsent.
        sd_bus_close_unref(FBus);
    }
}

TLoopWatch TBusConnection::PrepareWait() {
    TLoopWatch watch;
    if (FBus != nullptr && BeforeWait) {
        BeforeWait();
    }
    if (FBus == nullptr) {
        return watch;
    }
    const int fd = sd_bus_get_fd(FBus);
    const int events = sd_bus_get_events(FBus);
    if (fd < 0 || events < 0) {
        Lose(BusErrorText(fd < 0 ? fd : events));
        return watch;
    }
    watch.Descriptor = fd;
    watch.Events = short(events);
    std::uint64_t timeout = 0;
    if (sd_bus_get_timeout(FBus, &timeout) > 0 && timeout != UINT64_MAX) {
        // On CLOCK_MONOTONIC, which the steady clock reads too.
        watch.Deadline = TDeadline(std::chrono::microseconds(timeout));
    }
    return watch;
}

void TBusConnection::Dispatch(short /*ready*/) {
    for (int round = 0; FBus != nullptr; ++round) {
        const int r = sd_bus_process(FBus, nullptr);
        if (r < 0) {
            Lose(BusErrorText(r));
            return;
        }
        if (r == 0) {
            return;
        }
        // The rest at the next turn, after the window's input has had its turn.
        if (round == 64) {
            return;
        }
    }
}

void TBusConnection::Lose(const std::string& reason) {
    if (FBus == nullptr) {
        return;
    }
    sd_bus_close_unref(FBus);
    FBus = nullptr;
    FApplication.RemoveLoopSource(*this);
    if (OnLost) {
        OnLost(reason);
    }
}

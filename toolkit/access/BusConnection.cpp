#include "toolkit/access/BusConnection.h"

#include "toolkit/access/SdBusLibrary.h"
#include "toolkit/forms/Application.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>

std::string BusErrorText(int code) {
    return std::strerror(code < 0 ? -code : code);
}

std::unique_ptr<TBusConnection> TBusConnection::OpenSession(TApplication& application) {
    sd_bus* bus = nullptr;
    // Connects the socket and sends the greeting; the answer is read by the loop.
    if (const int r = SdBus().OpenUser(&bus); r < 0) {
        throw EBusError("cannot connect to the session bus: " + BusErrorText(r));
    }
    return std::unique_ptr<TBusConnection>(new TBusConnection(application, bus));
}

std::unique_ptr<TBusConnection> TBusConnection::OpenAddress(TApplication& application,
                                                            const std::string& address) {
    sd_bus* bus = nullptr;
    int r = SdBus().New(&bus);
    if (r >= 0) {
        r = SdBus().SetAddress(bus, address.c_str());
    }
    if (r >= 0) {
        r = SdBus().SetBusClient(bus, 1);
    }
    if (r >= 0) {
        // The greeting's answer comes as a local signal, so that nothing waits for it.
        r = SdBus().SetConnectedSignal(bus, 1);
    }
    if (r >= 0) {
        r = SdBus().Start(bus);
    }
    if (r < 0) {
        SdBus().CloseUnref(bus);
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
        SdBus().CloseUnref(FBus);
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
    const int fd = SdBus().GetFd(FBus);
    const int events = SdBus().GetEvents(FBus);
    if (fd < 0 || events < 0) {
        Lose(BusErrorText(fd < 0 ? fd : events));
        return watch;
    }
    watch.Descriptor = fd;
    watch.Events = short(events);
    std::uint64_t timeout = 0;
    if (SdBus().GetTimeout(FBus, &timeout) > 0 && timeout != UINT64_MAX) {
        // On CLOCK_MONOTONIC, which the steady clock reads too.
        watch.Deadline = TDeadline(std::chrono::microseconds(timeout));
    }
    return watch;
}

void TBusConnection::Dispatch(short /*ready*/) {
    for (int round = 0; FBus != nullptr; ++round) {
        const int r = SdBus().Process(FBus, nullptr);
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
    SdBus().CloseUnref(FBus);
    FBus = nullptr;
    FApplication.RemoveLoopSource(*this);
    if (OnLost) {
        OnLost(reason);
    }
}

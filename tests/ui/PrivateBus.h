#pragma once

// A dbus-daemon of the test's own, listening in a folder under the build tree, with a policy
// that lets every connection own any name and send anything. Ended (and its socket gone) when
// the object goes, or earlier by Stop, as a bus that goes away.

#include <string>
#include <sys/types.h>

class TPrivateBus {
public:
    // folder: where the configuration and the socket go (made if missing).
    explicit TPrivateBus(const std::string& folder);
    ~TPrivateBus();
    TPrivateBus(const TPrivateBus&) = delete;
    TPrivateBus& operator=(const TPrivateBus&) = delete;

    const std::string& Address() const { return FAddress; }
    void Stop();

private:
    pid_t FPid = -1;
    std::string FAddress;
    std::string FConfig;
};

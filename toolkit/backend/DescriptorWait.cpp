#include "toolkit/backend/DescriptorWait.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>

bool PollUntil(std::span<pollfd> set, std::optional<TDeadline> deadline, std::string_view what,
               std::string_view name) {
    using namespace std::chrono;
    for (;;) {
        int timeout = -1;
        if (deadline) {
            const auto now = steady_clock::now();
            // Rounded up, so that the wait never ends just before the deadline and spins; poll
            // takes an int of milliseconds, and a day at a time is far inside it. At a deadline
            // already passed it still looks, without waiting: what is there is taken.
            constexpr milliseconds::rep Day = duration_cast<milliseconds>(hours(24)).count();
            timeout = now >= *deadline
                          ? 0
                          : int(std::min(ceil<milliseconds>(*deadline - now).count(), Day));
        }
        const int ready = poll(set.data(), nfds_t(set.size()), timeout);
        if (ready > 0) {
            return true;
        }
        if (ready == 0 && timeout == 0) {
            return false;
        }
        if (ready < 0 && errno != EINTR) {
            std::string waited(what);
            if (!name.empty()) {
                waited += " '" + std::string(name) + "'";
            }
            throw EDisplayError("cannot wait for " + waited + ": " + std::strerror(errno));
        }
    }
}

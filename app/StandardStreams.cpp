/*
 * Fills gaps among descriptors 0 to 2 in rising order, because open returns the lowest free
 * number, and reports which were closed.
 */
#include "app/StandardStreams.h"

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <fcntl.h>
#include <unistd.h>

std::optional<TClosedStreams> PrepareStandardStreams() {
    TClosedStreams closed;
    for (int fd = 0; fd <= 2; ++fd) {
        // Only EBADF means closed; after another error the descriptor is left alone.
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) {
            continue;
        }
        closed.set(std::size_t(fd));
        // The lower ones are open by now, so /dev/null lands on fd itself.
        const int opened = open("/dev/null", O_RDWR);
        if (opened != fd) {
            if (opened >= 0) {
                close(opened);
            }
            return std::nullopt;
        }
    }
    std::signal(SIGPIPE, SIG_IGN);
    return closed;
}

bool ShowAnswerWithoutOutput(const std::string& /*text*/) {
    return false;
}

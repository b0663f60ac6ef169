#include "toolkit/text/ProcessRoom.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// A new descriptor: a duplicate of source, or where that is closed of the first standard one
// that is open. -1 with errno set when none can be had.
int Duplicate(int source) {
    if (source >= 0) {
        return fcntl(source, F_DUPFD_CLOEXEC, 0);
    }
    for (int standard = 0; standard <= 2; ++standard) {
        const int copy = fcntl(standard, F_DUPFD_CLOEXEC, 0);
        if (copy >= 0 || errno != EBADF) {
            return copy;
        }
    }
    return open("/dev/null", O_RDONLY | O_CLOEXEC);
}

} // namespace

bool AddressSpaceLeft(std::size_t bytes) noexcept {
    void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) {
        return false;
    }
    munmap(block, bytes);
    return true;
}

int DescriptorsLeft(int count) noexcept {
    // In a fixed array, so that asking allocates nothing; no caller needs more.
    constexpr int MostAsked = 64;
    int taken[MostAsked];
    int error = 0;
    int n = 0;
    for (; n < count && n < MostAsked; ++n) {
        taken[n] = Duplicate(n == 0 ? -1 : taken[0]);
        if (taken[n] < 0) {
            error = errno;
            break;
        }
    }
    while (n > 0) {
        close(taken[--n]);
    }
    return error;
}

#pragma once

// Limits of the test process lowered for the length of a scope, as a shell's ulimit would set
// them before the program starts, and restored after it.

#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

// The sanitizer build (AddressSanitizer and UndefinedBehaviorSanitizer together) cannot run
// under these limits: it maps memory of its own, which an address-space limit denies it, and its
// vptr check tells readable memory by writing it to a pipe, which it cannot make with no
// descriptor left, and then takes every virtual call for a fault.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool SanitizerBuild = true;
#else
inline constexpr bool SanitizerBuild = false;
#endif
inline constexpr const char* SanitizerSkip = "the sanitizers cannot run under a lowered limit";

class TLoweredLimit {
public:
    TLoweredLimit(int resource, rlim_t limit) : FResource(resource) {
        EXPECT_EQ(getrlimit(resource, &FBefore), 0);
        rlimit lowered = FBefore;
        lowered.rlim_cur = limit;
        EXPECT_EQ(setrlimit(resource, &lowered), 0);
    }
    ~TLoweredLimit() { setrlimit(FResource, &FBefore); }
    TLoweredLimit(const TLoweredLimit&) = delete;
    TLoweredLimit& operator=(const TLoweredLimit&) = delete;

private:
    int FResource;
    rlimit FBefore{};
};

// No file descriptor left: the limit is the lowest free descriptor, so every open fails with
// EMFILE while those already open go on working.
inline rlim_t NoDescriptorLeft() {
    int fd = 0;
    while (fcntl(fd, F_GETFD) != -1) {
        ++fd;
    }
    return rlim_t(fd);
}

// Only bytes more of address space: the limit is what the process maps now, and that much.
inline rlim_t AddressSpaceLeftOnly(rlim_t bytes) {
    rlim_t pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    EXPECT_GT(pages, 0U);
    return pages * rlim_t(sysconf(_SC_PAGESIZE)) + bytes;
}

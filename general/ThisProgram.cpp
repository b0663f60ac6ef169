/*
 * Asks Linux through /proc, the C library's invocation name and the process environment.
 */
#include "general/ThisProgram.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <unistd.h>

std::string ExecutablePath() {
    char path[PATH_MAX];
    // readlink adds no terminating null, so its returned length bounds the string.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, static_cast<std::size_t>(length)) : std::string();
}

const char* ProgramName() {
    return program_invocation_short_name;
}

void RemoveEnvironmentVariable(const char* name) {
    unsetenv(name);
}

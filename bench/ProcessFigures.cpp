#include "bench/ProcessFigures.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <time.h>

long PeakResidentKilobytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    throw std::runtime_error("no VmHWM in the status of process " + std::to_string(pid));
}

// The clock rather than utime and stime of /proc/PID/stat, which count whole clock ticks
// (10 ms on most kernels), too coarse for start-ups of a few ticks.
double CpuMilliseconds(pid_t pid) {
    clockid_t clock = 0;
    timespec used{};
    if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &used) != 0) {
        throw std::runtime_error("cannot read the CPU time of process " + std::to_string(pid));
    }
    return static_cast<double>(used.tv_sec) * 1000.0 + static_cast<double>(used.tv_nsec) / 1e6;
}

long CpuTicks(pid_t pid) {
    const std::string path = "/proc/" + std::to_string(pid) + "/stat";
    std::ifstream file(path);
    std::string stat;
    std::getline(file, stat);
    // The command's name, in parentheses, may hold spaces; the fields after it do not.
    const std::size_t nameEnd = stat.rfind(')');
    if (nameEnd == std::string::npos) {
        throw std::runtime_error("cannot read " + path);
    }
    std::istringstream fields(stat.substr(nameEnd + 1));
    // From the state (field 3) on, utime and stime are fields 14 and 15.
    std::string skipped;
    for (int field = 3; field < 14; ++field) {
        fields >> skipped;
    }
    long user = 0;
    long system = 0;
    if (!(fields >> user >> system)) {
        throw std::runtime_error("no utime and stime in " + path);
    }
    return user + system;
}

long ParseColour(const std::string& text) {
    const bool hex = text.size() == 6 && std::all_of(text.begin(), text.end(), [](char c) {
                         return std::isxdigit(static_cast<unsigned char>(c)) != 0;
                     });
    if (!hex) {
        throw std::runtime_error("'" + text + "' is no colour RRGGBB in hexadecimal");
    }
    return std::stol(text, nullptr, 16);
}

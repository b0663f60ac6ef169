// What the start-up probes read of the program they started, from the kernel, and the colour
// they are told to wait for. Each throws std::runtime_error with the reason when it cannot.
#pragma once

#include <string>
#include <sys/types.h>

// The peak resident set of a running process in kB (VmHWM).
long PeakResidentKilobytes(pid_t pid);

// The user and system time a process (all its threads) has used so far, in milliseconds, from
// the process's CPU-time clock: the same accounting as utime and stime, to the nanosecond.
double CpuMilliseconds(pid_t pid);

// The user and system time a process has used so far, in the whole clock ticks of utime and
// stime (/proc/PID/stat), where a process at rest gains none.
long CpuTicks(pid_t pid);

// RRGGBB in hexadecimal as 0xRRGGBB.
long ParseColour(const std::string& text);

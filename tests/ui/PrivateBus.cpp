/*
 * Writes a bus configuration, starts dbus-daemon on it and learns the address from the daemon's
 * standard output through a pipe. The constructor blocks until that line has come, so a finished
 * object has a bus ready to connect to. Stop undoes both steps and is shared by the destructor and
 * the constructor's failure path.
 */
#include "PrivateBus.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

TPrivateBus::TPrivateBus(const std::string& folder) {
    std::filesystem::create_directories(folder);
    // The process id keeps test programs running side by side from overwriting each other's file.
    const std::string config = folder + "/bus-" + std::to_string(getpid()) + ".conf";
    FConfig = config;
    std::ofstream(config)
        << R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=)"
        << folder << R"(</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";
    int ends[2];
    if (pipe(ends) != 0) {
        throw std::runtime_error("cannot make a pipe for the bus's address");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, ends[0]);
    std::string configArgument = "--config-file=" + config;
    char program[] = "dbus-daemon";
    char nofork[] = "--nofork";
    char print[] = "--print-address=1";
    char* argv[] = {program, configArgument.data(), nofork, print, nullptr};
    const int spawned = posix_spawnp(&FPid, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // Once the parent's copy of the write end is closed, a daemon that dies early ends the read
    // below instead of leaving it hanging.
    close(ends[1]);
    if (spawned != 0) {
        close(ends[0]);
        throw std::runtime_error("cannot start dbus-daemon (package dbus-daemon)");
    }
    char buffer[512];
    std::string line;
    // The address may come in pieces, so reading goes on until a newline, the end or an error.
    for (ssize_t got = 0; line.find('\n') == std::string::npos;) {
        got = read(ends[0], buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        line.append(buffer, std::size_t(got));
    }
    close(ends[0]);
    if (line.find('\n') == std::string::npos) {
        // The destructor does not run when a constructor throws.
        Stop();
        throw std::runtime_error("dbus-daemon gave no address");
    }
    FAddress = line.substr(0, line.find('\n'));
}

TPrivateBus::~TPrivateBus() {
    Stop();
}

// Can be called again: what has been ended or removed is marked so and skipped.
void TPrivateBus::Stop() {
    if (FPid > 0) {
        kill(FPid, SIGTERM);
        waitpid(FPid, nullptr, 0);
        FPid = -1;
    }
    if (!FConfig.empty()) {
        std::filesystem::remove(FConfig);
        FConfig.clear();
    }
}

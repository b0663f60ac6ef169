/*
 * Starts the helper as a child with its standard input and output on two pipes, then blocks until
 * the five bytes "ready" come back. FInput, the input pipe's write end, keeps the child running;
 * Stop closes it and reaps the child, both on destruction and after a failed start.
 */
#include "tests/toolkit/backend/wayland/VirtualPointerProcess.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

TVirtualPointerProcess::TVirtualPointerProcess() {
    const char* helper = std::getenv("WAYLAND_TEST_POINTER");
    if (helper == nullptr) {
        throw std::runtime_error("WAYLAND_TEST_POINTER names no virtual pointer helper");
    }
    int input[2];
    int output[2];
    if (pipe(input) != 0) {
        throw std::runtime_error("no pipe can be made for the virtual pointer");
    }
    if (pipe(output) != 0) {
        close(input[0]);
        close(input[1]);
        throw std::runtime_error("no pipe can be made for the virtual pointer");
    }
    FPid = fork();
    if (FPid == 0) {
        dup2(input[0], 0);
        dup2(output[1], 1);
        // Keeping this write end, the child would never see its input end, and Stop would wait
        // forever.
        close(input[1]);
        close(output[0]);
        execl(helper, helper, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(input[0]);
    close(output[1]);
    FInput = input[1];
    char ready[6] = {};
    const bool started =
        FPid > 0 && read(output[0], ready, 5) == 5 && std::string(ready) == "ready";
    close(output[0]);
    if (!started) {
        Stop();
        throw std::runtime_error(std::string("the virtual pointer ") + helper + " did not start");
    }
}

TVirtualPointerProcess::~TVirtualPointerProcess() {
    Stop();
}

void TVirtualPointerProcess::Stop() {
    close(FInput);
    if (FPid > 0) {
        waitpid(FPid, nullptr, 0);
    }
    FPid = 0;
}

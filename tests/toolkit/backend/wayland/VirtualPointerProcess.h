#pragma once

// The helper wayland_virtual_pointer (named by WAYLAND_TEST_POINTER) run for as long as this
// lives, so that a headless compositor's seat has a pointer: made, it returns once the helper
// says it is ready; destroyed, it ends the helper by closing its standard input.
//
// Errors: a helper not named, or one that does not start, raises std::runtime_error.

#include <sys/types.h>

class TVirtualPointerProcess {
public:
    TVirtualPointerProcess();
    ~TVirtualPointerProcess();
    TVirtualPointerProcess(const TVirtualPointerProcess&) = delete;
    TVirtualPointerProcess& operator=(const TVirtualPointerProcess&) = delete;

private:
    void Stop();

    pid_t FPid = 0;
    int FInput = -1;
};

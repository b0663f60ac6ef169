#pragma once

// The pure part of reading X input: what a button number, a state mask and a keysym mean to
// the toolkit. Kept apart from the event loop so that it is tested without a server.

#include "toolkit/backend/Input.h"
#include "toolkit/backend/Keysyms.h"

#include <cstdint>
#include <string>
#include <string_view>

// Modifier keys and held buttons of an X event's state field.
TShiftState ShiftStateFromX(std::uint16_t state);

struct TX11Button {
    enum TRole {
        // A real button: reported as a press and a release.
        Press,
        // Buttons 4 to 7 are the wheel's steps (up, down, left, right): one step per press,
        // and their releases mean nothing.
        WheelStep,
        // Any other button (back, forward): the toolkit has no use for it.
        Ignored,
    };
    TRole Role = Ignored;
    TMouseButton Button = mbLeft;
};
TX11Button ButtonFromX(std::uint8_t detail);

// The instance part of WM_CLASS and of resource names: the application title with ASCII
// letters in lower case (bytes of other UTF-8 letters stay as they are).
std::string InstanceNameOf(std::string_view applicationTitle);

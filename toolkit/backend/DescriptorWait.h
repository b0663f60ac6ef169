#pragma once

// The one wait on descriptors that the backends on POSIX systems share: poll(2) until a
// descriptor of the set is ready or a deadline on the steady clock passes.

#include "toolkit/backend/Display.h"

#include <optional>
#include <poll.h>
#include <span>
#include <string_view>

// Waits until a descriptor of set is ready (its revents set) or the deadline, if any, has
// passed; false at the deadline. A deadline already passed makes it a look without waiting. An
// interrupted wait goes on; a failing one raises EDisplayError naming what is waited for, and
// its name when there is one ("the X display" ":1"); the message is made only then, so that
// waiting allocates nothing.
bool PollUntil(std::span<pollfd> set, std::optional<TDeadline> deadline, std::string_view what,
               std::string_view name = {});

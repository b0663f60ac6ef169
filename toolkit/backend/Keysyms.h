#pragma once

// What a keysym means to the toolkit. X11 and XKB (which Wayland's keyboards speak) share the
// keysym values, so every backend that reads keysyms reads them here.

#include "toolkit/backend/Input.h"

#include <cstdint>

// The key the toolkit reacts to for this keysym, or vkOther.
TKeyCode KeyCodeFromKeysym(std::uint32_t keysym);

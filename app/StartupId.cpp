/*
 * Takes the startup id, copying it before unsetenv can invalidate getenv's pointer.
 */
#include "app/StartupId.h"

#include <cstdlib>

std::string TakeStartupId() {
    const char* value = std::getenv("DESKTOP_STARTUP_ID");
    std::string id = value != nullptr ? value : "";
    unsetenv("DESKTOP_STARTUP_ID");
    return id;
}

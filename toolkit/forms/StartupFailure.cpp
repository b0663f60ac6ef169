// The report of an error that escapes start-up: the box "Application Error" where a display can
// be opened, standard error where it cannot.

#include "toolkit/forms/Application.h"

#include <cstdio>
#include <string_view>

int ReportStartupFailure(const std::exception& error) {
    try {
        Application.Display();
        Application.ShowErrorBox("Application Error", error.what());
    } catch (const std::exception& boxError) {
        std::fprintf(stderr, "Application Error: %s\n", error.what());
        // A display that cannot be opened is often the start-up error itself: said once.
        if (dynamic_cast<const EDisplayError*>(&boxError) == nullptr ||
            std::string_view(boxError.what()) != error.what()) {
            std::fprintf(stderr, "(the error box could not be shown: %s)\n", boxError.what());
        }
    }
    return 1;
}

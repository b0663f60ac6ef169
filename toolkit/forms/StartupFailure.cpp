// The report of an error that escapes start-up: the box "Application Error" where a display can
// be opened, standard error where it cannot.

#include "toolkit/forms/Application.h"

#include <iostream>

int ReportStartupFailure(const std::exception& error) {
    try {
        Application.Display();
        Application.ShowErrorBox("Application Error", error.what());
    } catch (const std::exception& boxError) {
        std::cerr << "Application Error: " << error.what() << '\n';
        // A display that cannot be opened is often the start-up error itself: said once.
        if (dynamic_cast<const EDisplayError*>(&boxError) == nullptr ||
            std::string_view(boxError.what()) != error.what()) {
            std::cerr << "(the error box could not be shown: " << boxError.what() << ")\n";
        }
    }
    return 1;
}

// The report of an error that escapes start-up: the box "Application Error" where a display can
// be opened, the error output (general/ErrorOutput.h) where it cannot.

#include "general/ErrorOutput.h"
#include "toolkit/forms/Application.h"

#include <new>
#include <string_view>

namespace {

// What the report says: the error's own text, except for running out of memory, whose text
// ("std::bad_alloc") names no cause a person knows. A fixed text, since the report may well be
// made with no memory left to build one.
const char* Description(const std::exception& error) {
    if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr) {
        return "not enough memory is left to start the program (std::bad_alloc)";
    }
    return error.what();
}

} // namespace

int ReportStartupFailure(const std::exception& error) {
    const char* description = Description(error);
    try {
        Application.Display();
        Application.ShowErrorBox("Application Error", description);
    } catch (const std::exception& boxError) {
        WriteErrorLine("Application Error: %s", description);
        // The box often fails for the start-up error itself (no display to be opened, no font
        // or no memory to draw it with): said once.
        if (std::string_view(Description(boxError)) != description) {
            WriteErrorLine("(the error box could not be shown: %s)", Description(boxError));
        }
    }
    return 1;
}

// title_bar_check SCREENSHOT.png CAPTION active|inactive FACTOR
//
// Checks a screenshot of a window's own title bar (the bar alone, as wide as the window) against
// the bar the toolkit draws for that caption, state and factor (TitleBarLook.h), pixel for pixel:
// that the bar reached the screen whole, at its place and scale, with its caption and close
// button. Exit code 0 when it matches; 1 when it does not, leaving the actual, expected and
// difference pictures in the folder DRILL_TEST_EVIDENCE names (PixelAssertions.h), if it is set;
// 2 when it cannot check at all.

#include "tests/support/ImageReading.h"
#include "tests/support/PixelAssertions.h"
#include "toolkit/backend/wayland/TitleBarLook.h"

#include <exception>
#include <iostream>
#include <span>
#include <string>
#include <string_view>

int main(int argc, char** argv) {
    const std::span<char*> args(argv, static_cast<std::size_t>(argc));
    const std::string_view state = args.size() == 5 ? args[3] : "";
    const std::string factorText = args.size() == 5 ? args[4] : "";
    if ((state != "active" && state != "inactive") ||
        (factorText != "1" && factorText != "2" && factorText != "3")) {
        std::cerr << "usage: title_bar_check SCREENSHOT.png CAPTION active|inactive 1|2|3\n";
        return 2;
    }
    try {
        const TPixelBuffer picture = LoadPNG(args[1]);
        const TTitleBarLayout layout(picture.Width(), std::stoi(factorText));
        if (picture.Height() != layout.Height()) {
            std::cout << args[1] << ": the bar is " << picture.Height() << " pixels high, not "
                      << layout.Height() << " as at factor " << factorText << "\n";
            return 1;
        }
        TPixelBuffer expected(layout.Width(), layout.Height());
        DrawTitleBar(expected, layout, args[2], {.Active = state == "active"});
        const auto match = ImageMatches(picture, expected, "title-bar");
        if (!match) {
            std::cout << args[1] << ": the title bar is not the one drawn for '" << args[2] << "', "
                      << state << ", at factor " << factorText << ":\n"
                      << match.message() << "\n";
            return 1;
        }
        std::cout << args[1] << ": the title bar as it should be\n";
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "title_bar_check: " << error.what() << "\n";
        return 2;
    }
}

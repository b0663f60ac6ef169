// first_view_check SCREENSHOT.png [classic] [--marked-allowed]
//
// Checks a screenshot of the real program's client area, 534 by 409 pixels, against the facts of
// the first view (tests/support/FirstViewReference.h) in the themed look, or with "classic" in
// the classic one. The cells' numbers are drawn at random in every run, so they are not given:
// each cell is read as the one number of 1 to 900 whose facts it keeps exactly, which pins its
// digits to the pixel just as knowing the number would, and the fifteen must all differ. With
// --marked-allowed a cell may also be marked, its figure filled for its number's parity with the
// digits over the fill, as presses leave it; the rest of the view must be as at the start.
//
// It reads the screenshot and nothing else; the faces come from the system, as the program's own
// do. Exit code 0 when every fact holds; 1 with the list of what does not, leaving the actual,
// expected and difference pictures in the folder DRILL_TEST_EVIDENCE names (PixelAssertions.h),
// if it is set; 2 when it cannot check at all.

#include "tests/support/FirstViewReference.h"
#include "tests/support/ImageReading.h"
#include "tests/support/PixelAssertions.h"

#include <exception>
#include <iostream>
#include <span>
#include <string>
#include <string_view>

namespace {

int Usage() {
    std::cerr << "usage: first_view_check SCREENSHOT.png [classic] [--marked-allowed]\n";
    return 2;
}

// The evidence files are named after the screenshot, without its folder and extension.
std::string Stem(const std::string& path) {
    std::string name = path.substr(path.find_last_of('/') + 1);
    return name.substr(0, name.rfind('.'));
}

} // namespace

int main(int argc, char** argv) {
    const std::span<char*> args(argv, static_cast<std::size_t>(argc));
    if (args.size() < 2) {
        return Usage();
    }
    const std::string screenshot = args[1];
    TLook look = TLook::Themed;
    TMarks marks = TMarks::NotAllowed;
    for (std::string_view option : args.subspan(2)) {
        if (option == "classic" && look == TLook::Themed) {
            look = TLook::Classic;
        } else if (option == "--marked-allowed" && marks == TMarks::NotAllowed) {
            marks = TMarks::Allowed;
        } else {
            return Usage();
        }
    }
    try {
        const TPixelBuffer picture = LoadPNG(screenshot);
        const TFirstViewCheck check = CheckFirstView(picture, look, marks);
        if (check.Passed()) {
            std::cout << screenshot << ": the first view as it should be, numbers";
            for (std::size_t i = 0; i < check.Numbers.size(); ++i) {
                std::cout << " " << check.Numbers[i]
                          << (check.States[i] == TCellState::Marked ? " (marked)" : "");
            }
            std::cout << "\n";
            return 0;
        }
        std::cout << screenshot << ": the first view is not as it should be ("
                  << (look == TLook::Classic ? "classic" : "themed") << " look):\n"
                  << check.Report();
        if (!check.Expected.Image.Data().empty()) {
            std::cout << ImageMatches(picture, ExpectedPicture(picture, check.Expected),
                                      Stem(screenshot))
                             .message()
                      << "\n";
        }
        return 1;
    } catch (const std::exception& error) {
        std::cerr << "first_view_check: " << error.what() << "\n";
        return 2;
    }
}

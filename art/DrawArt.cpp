// Build tool: draws one of the program's pictures and writes it to a file.
//   drill_draw_art owl OUTPUT.gif            the owl of the main window
//   drill_draw_art icon OUTPUT.gif           the icon embedded for the window, MAINICON
//   drill_draw_art icon-png SIZE OUTPUT.png  the icon at one of the icon theme's sizes
//   drill_draw_art icon-ico OUTPUT.ico       the icon at Windows' sizes, for its resources
//   drill_draw_art owl-scaled SCALE OUTPUT.gif   the owl drawn for a window scaled SCALE times
//   drill_draw_art icon-scaled SCALE OUTPUT.gif  MAINICON drawn for such a window

#include "art/Drawings.h"
#include "art/IconFile.h"
#include "art/PNGWriter.h"
#include "art/Quantise.h"

#include <charconv>
#include <cstdio>
#include <exception>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

void WriteFile(const std::string& path, const std::vector<std::byte>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        throw std::runtime_error("cannot write '" + path + "'");
    }
}

// what: the number's name in the error ("the icon size").
int ParseWhole(std::string_view text, const std::string& what) {
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size()) {
        throw std::invalid_argument(what + " '" + std::string(text) + "' is not a whole number");
    }
    return number;
}

} // namespace

int main(int argc, char** argv) {
    const std::string which = argc > 1 ? argv[1] : "";
    const bool sized = which == "icon-png" || which == "owl-scaled" || which == "icon-scaled";
    if (argc != (sized ? 4 : 3) ||
        (!sized && which != "owl" && which != "icon" && which != "icon-ico")) {
        std::fprintf(stderr,
                     "usage: %s owl|icon OUTPUT.gif\n       %s icon-png SIZE OUTPUT.png\n"
                     "       %s owl-scaled|icon-scaled SCALE OUTPUT.gif\n"
                     "       %s icon-ico OUTPUT.ico\n",
                     argv[0], argv[0], argv[0], argv[0]);
        return 2;
    }
    try {
        if (which == "icon-ico") {
            std::vector<TPixelBuffer> pictures;
            std::vector<std::vector<std::byte>> encoded;
            for (int size : WindowsIconSizes) {
                pictures.push_back(DrawIcon(size));
                encoded.push_back(EncodePNG(pictures.back()));
            }
            WriteFile(argv[2], EncodeIconFile(pictures, encoded));
        } else if (which == "icon-png") {
            WriteFile(argv[3], EncodePNG(DrawIcon(ParseWhole(argv[2], "the icon size"))));
        } else if (sized) {
            const int scale = ParseWhole(argv[2], "the scale");
            const TPixelBuffer image =
                which == "owl-scaled" ? DrawOwl(scale) : DrawWindowIcon(scale);
            WriteFile(argv[3], EncodeGIF(Quantise(image)));
        } else {
            const TPixelBuffer image = which == "owl" ? DrawOwl() : DrawIcon(WindowIconSize);
            WriteFile(argv[2], EncodeGIF(Quantise(image)));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
        return 1;
    }
    return 0;
}

// Build tool: draws one of the program's pictures and writes it to a file.
//   drill_draw_art owl OUTPUT.gif            the owl of the main window
//   drill_draw_art icon OUTPUT.gif           the icon embedded for the window, MAINICON
//   drill_draw_art icon-png SIZE OUTPUT.png  the icon at one of the icon theme's sizes

#include "art/Drawings.h"
#include "art/PNGWriter.h"
#include "art/Quantise.h"

#include <charconv>
#include <cstdio>
#include <exception>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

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

int ParseSize(std::string_view text) {
    int size = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
    if (error != std::errc() || end != text.data() + text.size()) {
        throw std::invalid_argument("the icon size '" + std::string(text) +
                                    "' is not a whole number of pixels");
    }
    return size;
}

} // namespace

int main(int argc, char** argv) {
    const std::string which = argc > 1 ? argv[1] : "";
    const int wanted = which == "icon-png" ? 4 : 3;
    if (argc != wanted || (which != "owl" && which != "icon" && which != "icon-png")) {
        std::fprintf(stderr, "usage: %s owl|icon OUTPUT.gif\n       %s icon-png SIZE OUTPUT.png\n",
                     argv[0], argv[0]);
        return 2;
    }
    try {
        if (which == "icon-png") {
            WriteFile(argv[3], EncodePNG(DrawIcon(ParseSize(argv[2]))));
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

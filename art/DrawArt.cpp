// Build tool: draws one of the program's pictures and writes it as a GIF file.
//   drill_draw_art owl|icon OUTPUT.gif

#include "art/Drawings.h"
#include "art/Quantise.h"

#include <cstdio>
#include <exception>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s owl|icon OUTPUT.gif\n", argv[0]);
        return 2;
    }
    const std::string which = argv[1];
    try {
        TPixelBuffer image;
        if (which == "owl") {
            image = DrawOwl();
        } else if (which == "icon") {
            image = DrawIcon();
        } else {
            std::fprintf(stderr, "%s: unknown picture '%s' (owl or icon)\n", argv[0], argv[1]);
            return 2;
        }
        const std::vector<std::byte> gif = EncodeGIF(Quantise(image));
        std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(gif.data()),
                  static_cast<std::streamsize>(gif.size()));
        out.close();
        if (!out) {
            std::fprintf(stderr, "%s: cannot write '%s'\n", argv[0], argv[2]);
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
        return 1;
    }
    return 0;
}

// Tells which of the toolkit's two pointer shapes the X server shows, from the pointer's image
// as the XFixes extension gives it.
//
//   x11_pointer_shape learn DIR   shows the hand and the arrow, each loaded by its cursor name as
//                                 the desktop's cursor theme (or the core cursor font) gives it,
//                                 on a window of its own under the pointer, and keeps their
//                                 images in DIR; run it before the program under test maps a
//                                 window, since it moves the pointer
//   x11_pointer_shape show DIR [FACTOR]
//                                 prints "hand" or "arrow" when the pointer's image now is one of
//                                 those kept in DIR, drawn at FACTOR (1 unless given), and what
//                                 it is otherwise
//   x11_pointer_shape drawn DIR PICTURE X Y
//                                 the same for a pointer drawn into a picture (a binary PPM
//                                 file, as ImageMagick writes it) with its hot spot at X,Y, as
//                                 a compositor draws its pointer into its output: the shape
//                                 whose every opaque pixel the picture shows there
//
// A cursor's serial number or name would not do: the program loads cursors of its own, which
// have serials of their own and, from the core cursor font, no name. Images loaded the same way
// on the same display are the same pixels, and the hand's differ from the arrow's.
//
// At a larger factor, a shape that came from the core cursor font must be its image with each
// pixel made FACTOR by FACTOR pixels, hot spot included. One from the cursor theme is the
// theme's own drawing at a larger size, so it must be FACTOR times as wide and high, and, its
// FACTOR by FACTOR blocks averaged, less than half as far from that shape's image as from the
// other one's.

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>
#include <vector>
#include <xcb/xcb.h>
#include <xcb/xcb_cursor.h>
#include <xcb/xfixes.h>

namespace {

// A pointer image: size, hot spot and premultiplied ARGB pixels, row by row.
struct TPointerImage {
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    std::uint32_t HotX = 0;
    std::uint32_t HotY = 0;
    std::vector<std::uint32_t> Pixels;

    bool operator==(const TPointerImage&) const = default;
};

// The shapes, each under the names the toolkit's X11 backend asks the cursor theme for.
struct TShape {
    const char* Name;
    const char* ThemeName;
    const char* CssName;
    std::uint16_t CoreGlyph;
};
constexpr TShape Shapes[] = {{"hand", "hand2", "pointer", 60},
                             {"arrow", "left_ptr", "default", 68}};

[[noreturn]] void Fail(const std::string& message) {
    std::cerr << "x11_pointer_shape: " << message << '\n';
    std::exit(1);
}

xcb_connection_t* Connect() {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c) != 0) {
        Fail("cannot open the X display");
    }
    xcb_xfixes_query_version_reply_t* version =
        xcb_xfixes_query_version_reply(c, xcb_xfixes_query_version(c, 4, 0), nullptr);
    if (version == nullptr) {
        Fail("the X server has no XFixes extension, so the pointer's image cannot be read");
    }
    std::free(version);
    return c;
}

TPointerImage CurrentImage(xcb_connection_t* c) {
    xcb_xfixes_get_cursor_image_reply_t* reply =
        xcb_xfixes_get_cursor_image_reply(c, xcb_xfixes_get_cursor_image(c), nullptr);
    if (reply == nullptr) {
        Fail("the X server did not give the pointer's image");
    }
    const std::uint32_t* pixels = xcb_xfixes_get_cursor_image_cursor_image(reply);
    const int count = xcb_xfixes_get_cursor_image_cursor_image_length(reply);
    TPointerImage image{reply->width, reply->height, reply->xhot, reply->yhot,
                        std::vector<std::uint32_t>(pixels, pixels + count)};
    std::free(reply);
    return image;
}

std::string Describe(const TPointerImage& image) {
    std::ostringstream text;
    text << image.Width << "x" << image.Height << " with its hot spot at " << image.HotX << ","
         << image.HotY;
    return text.str();
}

std::string FileOf(const std::string& dir, const TShape& shape) {
    return dir + "/" + shape.Name + ".pointer";
}

// The file that says whether the shape came from the core cursor font.
std::string SourceFileOf(const std::string& dir, const TShape& shape) {
    return dir + "/" + shape.Name + ".source";
}

// Each pixel made factor by factor pixels, and the hot spot with it.
TPointerImage Replicated(const TPointerImage& image, std::uint32_t factor) {
    TPointerImage large{
        image.Width * factor, image.Height * factor, image.HotX * factor, image.HotY * factor, {}};
    for (std::uint32_t y = 0; y < large.Height; ++y) {
        for (std::uint32_t x = 0; x < large.Width; ++x) {
            large.Pixels.push_back(image.Pixels[(y / factor) * image.Width + x / factor]);
        }
    }
    return large;
}

// How far apart the image is, its factor by factor blocks averaged, from small: the sum over
// the pixels of the differences of the four channels. small must be 1/factor of its size.
std::uint64_t DistanceReduced(const TPointerImage& image, const TPointerImage& small,
                              std::uint32_t factor) {
    std::uint64_t distance = 0;
    for (std::uint32_t y = 0; y < small.Height; ++y) {
        for (std::uint32_t x = 0; x < small.Width; ++x) {
            for (int shift = 0; shift < 32; shift += 8) {
                std::uint64_t sum = 0;
                for (std::uint32_t dy = 0; dy < factor; ++dy) {
                    for (std::uint32_t dx = 0; dx < factor; ++dx) {
                        const std::uint32_t pixel =
                            image.Pixels[(y * factor + dy) * image.Width + x * factor + dx];
                        sum += (pixel >> shift) & 0xFFU;
                    }
                }
                const std::int64_t mean = std::int64_t(sum / (factor * factor));
                const std::int64_t want = (small.Pixels[y * small.Width + x] >> shift) & 0xFFU;
                distance += std::uint64_t(mean > want ? mean - want : want - mean);
            }
        }
    }
    return distance;
}

void Save(const TPointerImage& image, const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    out << image.Width << ' ' << image.Height << ' ' << image.HotX << ' ' << image.HotY;
    for (std::uint32_t pixel : image.Pixels) {
        out << ' ' << pixel;
    }
    out << '\n';
    if (!out) {
        Fail("cannot write " + path);
    }
}

TPointerImage Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    TPointerImage image;
    in >> image.Width >> image.Height >> image.HotX >> image.HotY;
    image.Pixels.assign(std::istream_iterator<std::uint32_t>(in), {});
    if (!in.eof() || image.Pixels.size() != std::size_t(image.Width) * image.Height) {
        Fail("cannot read " + path + "; run 'x11_pointer_shape learn' first");
    }
    return image;
}

// The shape's glyph of the core cursor font, as the toolkit makes it without a theme.
xcb_cursor_t GlyphCursor(xcb_connection_t* c, const TShape& shape) {
    const std::string fontName = "cursor";
    const xcb_font_t font = xcb_generate_id(c);
    xcb_open_font(c, font, std::uint16_t(fontName.size()), fontName.c_str());
    const xcb_cursor_t cursor = xcb_generate_id(c);
    xcb_create_glyph_cursor(c, cursor, font, font, shape.CoreGlyph,
                            std::uint16_t(shape.CoreGlyph + 1), 0, 0, 0, 0xFFFF, 0xFFFF, 0xFFFF);
    xcb_close_font(c, font);
    return cursor;
}

xcb_cursor_t LoadCursor(xcb_connection_t* c, xcb_screen_t* screen, const TShape& shape) {
    xcb_cursor_context_t* context = nullptr;
    if (xcb_cursor_context_new(c, screen, &context) < 0) {
        Fail("cannot set up the cursor library");
    }
    xcb_cursor_t cursor = xcb_cursor_load_cursor(context, shape.ThemeName);
    if (cursor == XCB_CURSOR_NONE) {
        cursor = xcb_cursor_load_cursor(context, shape.CssName);
    }
    xcb_cursor_context_free(context);
    if (cursor == XCB_CURSOR_NONE) {
        Fail(std::string("no cursor named ") + shape.ThemeName + " or " + shape.CssName);
    }
    return cursor;
}

void Learn(const std::string& dir) {
    xcb_connection_t* c = Connect();
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    // A window the program under test will not cover, which no window manager takes over.
    const xcb_window_t window = xcb_generate_id(c);
    const std::uint32_t values[] = {1, XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 32, 32, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
    xcb_map_window(c, window);
    xcb_flush(c);
    for (xcb_generic_event_t* event; (event = xcb_wait_for_event(c)) != nullptr;) {
        const bool mapped = (event->response_type & 0x7F) == XCB_MAP_NOTIFY;
        std::free(event);
        if (mapped) {
            break;
        }
    }
    xcb_warp_pointer(c, XCB_NONE, window, 0, 0, 0, 0, 16, 16);
    // The server shows a window's cursor as soon as it is set; the reply comes after that.
    const auto imageOf = [&](xcb_cursor_t cursor) {
        xcb_change_window_attributes(c, window, XCB_CW_CURSOR, &cursor);
        xcb_free_cursor(c, cursor);
        return CurrentImage(c);
    };
    std::vector<TPointerImage> images;
    for (const TShape& shape : Shapes) {
        images.push_back(imageOf(LoadCursor(c, screen, shape)));
        Save(images.back(), FileOf(dir, shape));
        const bool core = images.back() == imageOf(GlyphCursor(c, shape));
        std::ofstream(SourceFileOf(dir, shape)) << (core ? "core" : "theme") << '\n';
        std::cout << shape.Name << ": " << (core ? "the core cursor font's glyph" : "the theme's")
                  << ", " << Describe(images.back()) << '\n';
    }
    xcb_destroy_window(c, window);
    xcb_disconnect(c);
    if (images[0] == images[1]) {
        Fail("the hand and the arrow have the same image here, so they cannot be told apart");
    }
}

bool FromCoreFont(const std::string& dir, const TShape& shape) {
    std::ifstream in(SourceFileOf(dir, shape));
    std::string source;
    if (!(in >> source) || (source != "core" && source != "theme")) {
        Fail("cannot read " + SourceFileOf(dir, shape) + "; run 'x11_pointer_shape learn' first");
    }
    return source == "core";
}

// The shape that now is, at factor, by the rules above; nothing when it is neither.
const TShape* Recognise(const TPointerImage& now, const std::vector<TPointerImage>& known,
                        const std::vector<bool>& core, std::uint32_t factor) {
    for (std::size_t i = 0; i < known.size(); ++i) {
        if ((factor == 1 || core[i]) && now == Replicated(known[i], factor)) {
            return &Shapes[i];
        }
    }
    for (std::size_t i = 0; factor > 1 && i < known.size(); ++i) {
        const TPointerImage& other = known[1 - i];
        if (core[i] || now.Width != known[i].Width * factor ||
            now.Height != known[i].Height * factor) {
            continue;
        }
        const bool comparable = other.Width == known[i].Width && other.Height == known[i].Height;
        if (!comparable ||
            2 * DistanceReduced(now, known[i], factor) < DistanceReduced(now, other, factor)) {
            return &Shapes[i];
        }
    }
    return nullptr;
}

int Show(const std::string& dir, std::uint32_t factor) {
    std::vector<TPointerImage> known;
    std::vector<bool> core;
    for (const TShape& shape : Shapes) {
        known.push_back(Load(FileOf(dir, shape)));
        core.push_back(FromCoreFont(dir, shape));
    }
    xcb_connection_t* c = Connect();
    const TPointerImage now = CurrentImage(c);
    xcb_disconnect(c);
    if (const TShape* shape = Recognise(now, known, core, factor)) {
        std::cout << shape->Name << '\n';
    } else {
        std::cout << "neither the hand nor the arrow at " << factor << " times: an image "
                  << Describe(now) << '\n';
    }
    return 0;
}

// A picture of the screen: its size and its pixels, three bytes (red, green, blue) each.
struct TPicture {
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    std::vector<unsigned char> Rgb;
};

TPicture ReadPicture(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // The header's next field; comments ("# ..." to the end of the line) stand between them.
    const auto field = [&in] {
        while (in >> std::ws && in.peek() == '#') {
            in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
        }
        std::string text;
        in >> text;
        return text;
    };
    // Each in turn: the order of the operands of one expression is not fixed.
    const std::string magic = field();
    const std::string width = field();
    const std::string height = field();
    const std::string maximum = field();
    TPicture picture;
    std::istringstream(width + ' ' + height) >> picture.Width >> picture.Height;
    // One blank after the header, then the pixels.
    in.get();
    if (!in || magic != "P6" || maximum != "255" || picture.Width == 0 || picture.Height == 0) {
        Fail("cannot read " + path + " as a binary PPM picture of 8 bits a channel");
    }
    picture.Rgb.resize(std::size_t(picture.Width) * picture.Height * 3);
    if (!in.read(reinterpret_cast<char*>(picture.Rgb.data()),
                 std::streamsize(picture.Rgb.size()))) {
        Fail(path + " holds fewer pixels than its header says");
    }
    return picture;
}

// Whether the picture shows every opaque pixel of the image with its hot spot at x,y; pixels
// the image only blends with what is under it say nothing of its shape.
bool DrawnAt(const TPicture& picture, const TPointerImage& image, std::int64_t x, std::int64_t y) {
    for (std::uint32_t row = 0; row < image.Height; ++row) {
        for (std::uint32_t column = 0; column < image.Width; ++column) {
            const std::uint32_t pixel = image.Pixels[row * image.Width + column];
            if (pixel >> 24 != 0xFFU) {
                continue;
            }
            const std::int64_t px = x - image.HotX + column;
            const std::int64_t py = y - image.HotY + row;
            if (px < 0 || py < 0 || px >= picture.Width || py >= picture.Height) {
                return false;
            }
            const unsigned char* rgb = &picture.Rgb[(std::size_t(py) * picture.Width + px) * 3];
            if (rgb[0] != ((pixel >> 16) & 0xFFU) || rgb[1] != ((pixel >> 8) & 0xFFU) ||
                rgb[2] != (pixel & 0xFFU)) {
                return false;
            }
        }
    }
    return true;
}

int Drawn(const std::string& dir, const std::string& path, std::int64_t x, std::int64_t y) {
    const TPicture picture = ReadPicture(path);
    std::vector<const TShape*> found;
    for (const TShape& shape : Shapes) {
        if (DrawnAt(picture, Load(FileOf(dir, shape)), x, y)) {
            found.push_back(&shape);
        }
    }
    if (found.size() == 1) {
        std::cout << found[0]->Name << '\n';
    } else {
        std::cout << (found.empty() ? "neither the hand nor the arrow" : "both shapes") << " at "
                  << x << "," << y << '\n';
    }
    return 0;
}

// A coordinate of the picture, in decimal.
std::int64_t Coordinate(const std::string& text) {
    std::size_t end = 0;
    long long value = -1;
    try {
        value = std::stoll(text, &end);
    } catch (const std::exception&) {
        end = 0;
    }
    if (end == 0 || end != text.size() || value < 0) {
        Fail("a point's coordinate must be a whole number from 0, not \"" + text + "\"");
    }
    return value;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "learn") {
        Learn(args[1]);
        return 0;
    }
    if ((args.size() == 2 || args.size() == 3) && args[0] == "show") {
        const std::string factor = args.size() == 3 ? args[2] : "1";
        if (factor.empty() || factor.size() > 1 || factor[0] < '1' || factor[0] > '9') {
            Fail("the factor must be a whole number from 1 to 9, not \"" + factor + "\"");
        }
        return Show(args[1], std::uint32_t(factor[0] - '0'));
    }
    if (args.size() == 5 && args[0] == "drawn") {
        return Drawn(args[1], args[2], Coordinate(args[3]), Coordinate(args[4]));
    }
    std::cerr << "usage: x11_pointer_shape learn DIR | show DIR [FACTOR] | drawn DIR PICTURE X Y\n";
    return 2;
}

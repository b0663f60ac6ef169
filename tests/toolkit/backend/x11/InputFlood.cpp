// Floods the drill's real window with input through the XTEST extension, and counts what a
// client holds in the X server through the X-Resource extension.
//
//   x11_input_flood send WINDOW_ID EVENTS SEED
//       Gives the window the keyboard focus, then sends EVENTS pieces of input (each press,
//       release, move and key counts as one) as fast as the server takes them: presses with
//       every button of the pointer on cell centres, on cell corner pixels, just outside cells,
//       on "повторить", anywhere else in the window and beside it; releases there after a drag;
//       moves; Enter and Space. Nothing lands on "выход", which would end the program; the test
//       runs without a window manager, so there is no close box either. Then it releases every
//       button, parks the pointer outside the window and gives the focus back to the root, so the
//       window is inactive and unhovered again, and waits for the server's answer to a request
//       made after the last event: when it returns, every event has been handed to the program.
//       Prints how many events it sent and how fast.
//   x11_input_flood resources WINDOW_ID
//       Prints what the client that made the window holds in the server: each kind of resource
//       with its count, then the bytes of its pixmaps, one "NAME VALUE" a line, sorted by name.
//
// Window ids are decimal or 0x hexadecimal, as xdotool and xwininfo print them. Exit code 0; 1
// when the display or an extension fails; 2 for a wrong command line.

#include "tests/support/FirstViewReference.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <xcb/res.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace {

struct TFree {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using TReply = std::unique_ptr<T, TFree>;

[[noreturn]] void Fail(const std::string& message) {
    std::cerr << "x11_input_flood: " << message << '\n';
    std::exit(1);
}

[[noreturn]] void Usage() {
    std::cerr << "usage: x11_input_flood send WINDOW_ID EVENTS SEED\n"
                 "       x11_input_flood resources WINDOW_ID\n";
    std::exit(2);
}

unsigned long Number(const char* text, const char* what) {
    char* end = nullptr;
    const unsigned long value = std::strtoul(text, &end, 0);
    if (end == text || *end != '\0') {
        std::cerr << "x11_input_flood: '" << text << "' is no " << what << '\n';
        std::exit(2);
    }
    return value;
}

class TConnection {
public:
    TConnection() : FC(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(FC) != 0) {
            Fail("cannot open the X display");
        }
        FRoot = xcb_setup_roots_iterator(xcb_get_setup(FC)).data->root;
    }
    ~TConnection() { xcb_disconnect(FC); }
    TConnection(const TConnection&) = delete;
    TConnection& operator=(const TConnection&) = delete;

    xcb_connection_t* operator*() const { return FC; }
    xcb_window_t Root() const { return FRoot; }

    // Whether the server has the extension; the version asked for is the one the calls need.
    void Require(xcb_extension_t* extension, const char* name) const {
        const xcb_query_extension_reply_t* data = xcb_get_extension_data(FC, extension);
        if (data == nullptr || data->present == 0) {
            Fail(std::string("the X server has no ") + name + " extension");
        }
    }

private:
    xcb_connection_t* FC;
    xcb_window_t FRoot = 0;
};

// Sends fake input and counts it.
class TInput {
public:
    TInput(const TConnection& c, xcb_window_t window) : FC(c) {
        TReply<xcb_translate_coordinates_reply_t> origin(xcb_translate_coordinates_reply(
            *c, xcb_translate_coordinates(*c, window, c.Root(), 0, 0), nullptr));
        if (!origin) {
            Fail("window " + std::to_string(window) + " does not exist");
        }
        FOriginX = origin->dst_x;
        FOriginY = origin->dst_y;
        TReply<xcb_get_pointer_mapping_reply_t> buttons(
            xcb_get_pointer_mapping_reply(*c, xcb_get_pointer_mapping(*c), nullptr));
        FButtons = buttons ? buttons->map_len : 0;
        if (FButtons == 0) {
            Fail("the pointer has no buttons");
        }
        FReturn = KeyCode(0xFF0D);
        FSpace = KeyCode(0x0020);
    }

    int Buttons() const { return FButtons; }
    long long Sent() const { return FSent; }

    // A point of the client area.
    void MoveTo(TPoint p) {
        Fake(XCB_MOTION_NOTIFY, 0, static_cast<std::int16_t>(FOriginX + p.X),
             static_cast<std::int16_t>(FOriginY + p.Y));
    }
    void MoveToScreen(int x, int y) {
        Fake(XCB_MOTION_NOTIFY, 0, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
    }
    void Press(int button) {
        Fake(XCB_BUTTON_PRESS, static_cast<std::uint8_t>(button));
        FHeld.insert(button);
    }
    void Release(int button) {
        Fake(XCB_BUTTON_RELEASE, static_cast<std::uint8_t>(button));
        FHeld.erase(button);
    }
    bool Held(int button) const { return FHeld.contains(button); }
    bool AnyHeld() const { return !FHeld.empty(); }
    void ReleaseAny() { Release(*FHeld.begin()); }
    void ReleaseAll() {
        while (!FHeld.empty()) {
            Release(*FHeld.begin());
        }
    }
    void Tap(bool enter) {
        const xcb_keycode_t key = enter ? FReturn : FSpace;
        Fake(XCB_KEY_PRESS, key);
        Fake(XCB_KEY_RELEASE, key);
    }

private:
    void Fake(std::uint8_t type, std::uint8_t detail, std::int16_t x = 0, std::int16_t y = 0) {
        xcb_test_fake_input(*FC, type, detail, XCB_CURRENT_TIME, FC.Root(), x, y, XCB_NONE);
        ++FSent;
    }

    xcb_keycode_t KeyCode(xcb_keysym_t keysym) const {
        const xcb_setup_t* setup = xcb_get_setup(*FC);
        const int count = setup->max_keycode - setup->min_keycode + 1;
        TReply<xcb_get_keyboard_mapping_reply_t> map(xcb_get_keyboard_mapping_reply(
            *FC,
            xcb_get_keyboard_mapping(*FC, setup->min_keycode, static_cast<std::uint8_t>(count)),
            nullptr));
        if (!map) {
            Fail("cannot read the keyboard mapping");
        }
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map.get());
        for (int i = 0; i < count; ++i) {
            if (syms[i * map->keysyms_per_keycode] == keysym) {
                return static_cast<xcb_keycode_t>(setup->min_keycode + i);
            }
        }
        Fail("no key gives the keysym " + std::to_string(keysym));
    }

    const TConnection& FC;
    int FOriginX = 0;
    int FOriginY = 0;
    int FButtons = 0;
    xcb_keycode_t FReturn = 0;
    xcb_keycode_t FSpace = 0;
    std::set<int> FHeld;
    long long FSent = 0;
};

// Where the presses go: the places where hit testing has edge cases, never "выход".
class TPlaces {
public:
    explicit TPlaces(std::uint32_t seed) : FRandom(seed) {}

    int Uniform(int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(FRandom);
    }
    bool Chance(int percent) { return Uniform(1, 100) <= percent; }

    TPoint Pick() {
        for (;;) {
            const TPoint p = Candidate();
            if (!ExitButtonBox().Contains(p)) {
                return p;
            }
        }
    }

private:
    // "повторить" and the keys set a new task, which opens every cell again: they come seldom,
    // so that the window is left with cells marked.
    TPoint Candidate() {
        if (Chance(1)) {
            const TRect button = RepeatButtonBox();
            return {Uniform(button.Left, button.Right - 1), Uniform(button.Top, button.Bottom - 1)};
        }
        const TRect cell = CellBox(Uniform(1, 15));
        const int kind = Uniform(0, 19);
        if (kind < 8) {
            return {cell.Left + Uniform(2, cell.Width() - 3),
                    cell.Top + Uniform(2, cell.Height() - 3)};
        }
        if (kind < 11) {
            // A corner pixel: inside the box, outside the rounded outline.
            return {Chance(50) ? cell.Left : cell.Right - 1,
                    Chance(50) ? cell.Top : cell.Bottom - 1};
        }
        if (kind < 14) {
            // A pixel of the gap just beside the box.
            return Chance(50) ? TPoint{Chance(50) ? cell.Left - 1 : cell.Right,
                                       Uniform(cell.Top - 1, cell.Bottom)}
                              : TPoint{Uniform(cell.Left - 1, cell.Right),
                                       Chance(50) ? cell.Top - 1 : cell.Bottom};
        }
        if (kind < 19) {
            return {Uniform(0, FirstViewWidth - 1), Uniform(0, FirstViewHeight - 1)};
        }
        // Beside the window, left of it or below it.
        return Chance(50)
                   ? TPoint{-Uniform(1, 40), Uniform(0, FirstViewHeight - 1)}
                   : TPoint{Uniform(0, FirstViewWidth - 1), FirstViewHeight + Uniform(0, 40)};
    }

    std::mt19937 FRandom;
};

int Send(xcb_window_t window, long long events, std::uint32_t seed) {
    TConnection c;
    c.Require(&xcb_test_id, "XTEST");
    TInput input(c, window);
    TPlaces places(seed);
    xcb_set_input_focus(*c, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);

    const auto started = std::chrono::steady_clock::now();
    while (input.Sent() < events) {
        const int what = places.Uniform(0, 99);
        if (what < 35) {
            input.MoveTo(places.Pick());
        } else if (what < 99) {
            // While a button is held the press is captured and the others go where it went,
            // so held buttons are let go soon: most presses are clicks, and a button held is
            // released at the next press of it or at the next drag's end, elsewhere.
            const int button = places.Uniform(1, input.Buttons());
            input.MoveTo(places.Pick());
            if (input.Held(button)) {
                input.Release(button);
            } else if (input.AnyHeld() && places.Chance(50)) {
                input.ReleaseAny();
            } else {
                input.Press(button);
                if (places.Chance(80)) {
                    input.Release(button);
                }
            }
        } else {
            input.Tap(places.Chance(50));
        }
    }
    input.ReleaseAll();
    input.MoveToScreen(FirstViewWidth + 400, FirstViewHeight + 300);
    xcb_set_input_focus(*c, XCB_INPUT_FOCUS_POINTER_ROOT, XCB_INPUT_FOCUS_POINTER_ROOT,
                        XCB_CURRENT_TIME);
    // The server handles requests in order: once this is answered it has taken every event.
    TReply<xcb_get_input_focus_reply_t> focus(
        xcb_get_input_focus_reply(*c, xcb_get_input_focus(*c), nullptr));
    if (!focus) {
        Fail("the X server stopped answering during the flood");
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    std::cout << "sent " << input.Sent() << " events (seed " << seed << ", buttons 1 to "
              << input.Buttons() << ") in " << took.count()
              << " s: " << static_cast<long long>(static_cast<double>(input.Sent()) / took.count())
              << " events a second\n";
    return 0;
}

std::string AtomName(const TConnection& c, xcb_atom_t atom) {
    TReply<xcb_get_atom_name_reply_t> name(
        xcb_get_atom_name_reply(*c, xcb_get_atom_name(*c, atom), nullptr));
    if (!name) {
        return "atom-" + std::to_string(atom);
    }
    return {xcb_get_atom_name_name(name.get()),
            static_cast<std::size_t>(xcb_get_atom_name_name_length(name.get()))};
}

int Resources(xcb_window_t window) {
    TConnection c;
    c.Require(&xcb_res_id, "X-Resource");
    TReply<xcb_res_query_clients_reply_t> clients(
        xcb_res_query_clients_reply(*c, xcb_res_query_clients(*c), nullptr));
    if (!clients) {
        Fail("cannot list the X server's clients");
    }
    const xcb_res_client_t* list = xcb_res_query_clients_clients(clients.get());
    const xcb_res_client_t* end = list + xcb_res_query_clients_clients_length(clients.get());
    const xcb_res_client_t* owner = std::find_if(list, end, [&](const xcb_res_client_t& client) {
        return (window & ~client.resource_mask) == client.resource_base;
    });
    if (owner == end) {
        Fail("no client of the X server made window " + std::to_string(window));
    }
    std::map<std::string, unsigned long long> held;
    TReply<xcb_res_query_client_resources_reply_t> resources(xcb_res_query_client_resources_reply(
        *c, xcb_res_query_client_resources(*c, owner->resource_base), nullptr));
    TReply<xcb_res_query_client_pixmap_bytes_reply_t> bytes(xcb_res_query_client_pixmap_bytes_reply(
        *c, xcb_res_query_client_pixmap_bytes(*c, owner->resource_base), nullptr));
    if (!resources || !bytes) {
        Fail("the X server would not tell what window " + std::to_string(window) +
             "'s client holds");
    }
    const xcb_res_type_t* types = xcb_res_query_client_resources_types(resources.get());
    for (int i = 0; i < xcb_res_query_client_resources_types_length(resources.get()); ++i) {
        held[AtomName(c, types[i].resource_type)] = types[i].count;
    }
    held["pixmap-bytes"] =
        (static_cast<unsigned long long>(bytes->bytes_overflow) << 32) | bytes->bytes;
    for (const auto& [name, value] : held) {
        std::cout << name << ' ' << value << '\n';
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "send" && argc == 5) {
        return Send(static_cast<xcb_window_t>(Number(argv[2], "window id")),
                    static_cast<long long>(Number(argv[3], "event count")),
                    static_cast<std::uint32_t>(Number(argv[4], "seed")));
    }
    if (command == "resources" && argc == 3) {
        return Resources(static_cast<xcb_window_t>(Number(argv[2], "window id")));
    }
    Usage();
}

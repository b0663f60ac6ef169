// A small XSETTINGS manager for the tests: owns the selection _XSETTINGS_S<screen> of the
// display in DISPLAY, announces itself to the clients with a MANAGER message, and publishes the
// settings it is told on standard input, one command a line:
//
//   int NAME VALUE      sets an integer setting (Xft/DPI is in 1024ths of a dot per inch)
//   string NAME TEXT    sets a string setting; the text is the rest of the line
//   unset NAME          drops a setting
//   publish             writes the settings to _XSETTINGS_SETTINGS, the serial one higher
//   raw HEX             writes these bytes there instead, as they are, for broken values
//
// It prints "ready" once it owns the selection, and "published" once the server has taken each
// write, so that a test knows where it stands. It ends with exit code 0 at the end of its input
// or on "quit", giving up the selection with its window; with 1 and the reason on standard error
// when it cannot start or gets a command it does not know.

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>
#include <xcb/xcb.h>

namespace {

struct TFree {
    void operator()(void* p) const { std::free(p); }
};
template <class T>
using TReply = std::unique_ptr<T, TFree>;

using TValue = std::variant<std::int32_t, std::string>;

// The XSETTINGS value, least significant byte first.
class TWriter {
public:
    void Card8(std::uint8_t value) { FBytes.push_back(value); }
    void Card16(std::uint16_t value) {
        Card8(std::uint8_t(value));
        Card8(std::uint8_t(value >> 8U));
    }
    void Card32(std::uint32_t value) {
        Card16(std::uint16_t(value));
        Card16(std::uint16_t(value >> 16U));
    }
    void Padded(const std::string& text) {
        FBytes.insert(FBytes.end(), text.begin(), text.end());
        FBytes.resize(FBytes.size() + (4 - text.size() % 4) % 4, 0);
    }
    const std::vector<std::uint8_t>& Bytes() const { return FBytes; }

private:
    std::vector<std::uint8_t> FBytes;
};

std::vector<std::uint8_t> Encode(const std::map<std::string, TValue>& settings,
                                 std::uint32_t serial) {
    TWriter out;
    out.Card8(0);
    out.Card8(0);
    out.Card16(0);
    out.Card32(serial);
    out.Card32(std::uint32_t(settings.size()));
    for (const auto& [name, value] : settings) {
        const auto* text = std::get_if<std::string>(&value);
        out.Card8(text != nullptr ? 1 : 0);
        out.Card8(0);
        out.Card16(std::uint16_t(name.size()));
        out.Padded(name);
        out.Card32(serial);
        if (text != nullptr) {
            out.Card32(std::uint32_t(text->size()));
            out.Padded(*text);
        } else {
            out.Card32(std::uint32_t(std::get<std::int32_t>(value)));
        }
    }
    return out.Bytes();
}

std::vector<std::uint8_t> FromHex(const std::string& hex) {
    if (hex.size() % 2 != 0) {
        throw std::runtime_error("raw: an odd number of hex digits");
    }
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        bytes.push_back(std::uint8_t(std::stoul(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

class TManager {
public:
    TManager() {
        int screenNumber = 0;
        FConnection = xcb_connect(nullptr, &screenNumber);
        if (xcb_connection_has_error(FConnection) != 0) {
            throw std::runtime_error("cannot connect to the X display in DISPLAY");
        }
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(FConnection));
        for (int i = 0; i < screenNumber; ++i) {
            xcb_screen_next(&it);
        }
        FRoot = it.data->root;
        FSelection = Atom("_XSETTINGS_S" + std::to_string(screenNumber));
        FProperty = Atom("_XSETTINGS_SETTINGS");
        FWindow = xcb_generate_id(FConnection);
        const std::uint32_t values[] = {1, XCB_EVENT_MASK_PROPERTY_CHANGE};
        xcb_create_window(FConnection, 0, FWindow, FRoot, -1, -1, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
                          XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
        const xcb_timestamp_t time = ServerTime();
        xcb_set_selection_owner(FConnection, FWindow, FSelection, time);
        TReply<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
            FConnection, xcb_get_selection_owner(FConnection, FSelection), nullptr));
        if (!owner || owner->owner != FWindow) {
            throw std::runtime_error("another settings manager owns the selection");
        }
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = FRoot;
        message.type = Atom("MANAGER");
        message.data.data32[0] = time;
        message.data.data32[1] = FSelection;
        message.data.data32[2] = FWindow;
        xcb_send_event(FConnection, 0, FRoot, XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
        RoundTrip();
    }
    ~TManager() {
        xcb_destroy_window(FConnection, FWindow);
        xcb_flush(FConnection);
        xcb_disconnect(FConnection);
    }
    TManager(const TManager&) = delete;
    TManager& operator=(const TManager&) = delete;

    void Publish(const std::vector<std::uint8_t>& bytes) {
        xcb_change_property(FConnection, XCB_PROP_MODE_REPLACE, FWindow, FProperty, FProperty, 8,
                            std::uint32_t(bytes.size()), bytes.data());
        RoundTrip();
    }

private:
    xcb_atom_t Atom(const std::string& name) {
        TReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
            FConnection, xcb_intern_atom(FConnection, 0, std::uint16_t(name.size()), name.c_str()),
            nullptr));
        if (!reply) {
            throw std::runtime_error("cannot intern " + name);
        }
        return reply->atom;
    }

    // The server's time now, from the property change it reports for an empty append, as the
    // selection must be taken at a real time.
    xcb_timestamp_t ServerTime() {
        xcb_change_property(FConnection, XCB_PROP_MODE_APPEND, FWindow, XCB_ATOM_WM_NAME,
                            XCB_ATOM_STRING, 8, 0, nullptr);
        xcb_flush(FConnection);
        for (;;) {
            TReply<xcb_generic_event_t> event(xcb_wait_for_event(FConnection));
            if (!event) {
                throw std::runtime_error("the X display closed the connection");
            }
            if ((event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY) {
                return reinterpret_cast<xcb_property_notify_event_t*>(event.get())->time;
            }
        }
    }

    void RoundTrip() {
        TReply<xcb_get_input_focus_reply_t> reply(
            xcb_get_input_focus_reply(FConnection, xcb_get_input_focus(FConnection), nullptr));
        if (!reply) {
            throw std::runtime_error("the X display closed the connection");
        }
    }

    xcb_connection_t* FConnection = nullptr;
    xcb_window_t FRoot = XCB_WINDOW_NONE;
    xcb_window_t FWindow = XCB_WINDOW_NONE;
    xcb_atom_t FSelection = XCB_ATOM_NONE;
    xcb_atom_t FProperty = XCB_ATOM_NONE;
};

int Run() {
    TManager manager;
    std::cout << "ready" << std::endl;
    std::map<std::string, TValue> settings;
    std::uint32_t serial = 0;
    for (std::string line; std::getline(std::cin, line);) {
        std::istringstream words(line);
        std::string command;
        std::string name;
        words >> command >> name;
        if (command == "int") {
            std::int32_t value = 0;
            if (!(words >> value)) {
                throw std::runtime_error("int " + name + ": no whole number");
            }
            settings[name] = value;
        } else if (command == "string") {
            std::string text;
            std::getline(words >> std::ws, text);
            settings[name] = text;
        } else if (command == "unset") {
            settings.erase(name);
        } else if (command == "publish") {
            manager.Publish(Encode(settings, ++serial));
            std::cout << "published" << std::endl;
        } else if (command == "raw") {
            manager.Publish(FromHex(name));
            std::cout << "published" << std::endl;
        } else if (command == "quit") {
            break;
        } else if (!command.empty()) {
            throw std::runtime_error("unknown command '" + command + "'");
        }
    }
    return 0;
}

} // namespace

int main() {
    try {
        return Run();
    } catch (const std::exception& e) {
        std::cerr << "x11_xsettings_manager: " << e.what() << '\n';
        return 1;
    }
}

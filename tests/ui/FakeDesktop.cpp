/*
 * Registers handlers for the bus's address, the embedding and the key questions on one connection,
 * and calls the program's objects over that same connection. The handlers get the desktop back
 * through sd-bus's userdata pointer and leave what they learn in its public members. Embed has to
 * run first, since it stores the unique name that Call sends to. The reading shorthands go through
 * Call and turn a failure into a plain value instead of throwing, while a failed setup or send
 * throws from Check.
 */
#include "FakeDesktop.h"

#include "toolkit/forms/Application.h"

#include <chrono>
#include <stdexcept>

namespace {

constexpr const char* AccessibleInterface = "org.a11y.atspi.Accessible";

// The pointer is the `this` that the constructor gives with each vtable and signal match, so the
// desktop must stay at one address while its slots live.
TFakeDesktop& DesktopOf(void* userdata) {
    return *static_cast<TFakeDesktop*>(userdata);
}

// Returning 1 without a reply tells sd-bus the call is dealt with, which keeps the caller waiting;
// a negative result would send it an error instead.
int GetAddress(sd_bus_message* m, void* userdata, sd_bus_error*) {
    TFakeDesktop& desktop = DesktopOf(userdata);
    if (!desktop.AnswerAddress) {
        return 1;
    }
    return sd_bus_reply_method_return(m, "s", getenv("DBUS_SESSION_BUS_ADDRESS"));
}

int Embed(sd_bus_message* m, void* userdata, sd_bus_error*) {
    TFakeDesktop& desktop = DesktopOf(userdata);
    const char* name = nullptr;
    const char* path = nullptr;
    if (const int r = sd_bus_message_read(m, "(so)", &name, &path); r < 0) {
        return r;
    }
    // Stored before AnswerEmbed is looked at, so the program's objects can be called even while
    // its embedding is left pending.
    desktop.Program = name;
    if (!desktop.AnswerEmbed) {
        return 1;
    }
    // The reply names the registry by whatever destination the caller wrote, paired with the path
    // where SocketVtable is served.
    return sd_bus_reply_method_return(m, "(so)", sd_bus_message_get_destination(m),
                                      "/org/a11y/atspi/accessible/root");
}

// Records each key it can read before deciding on an answer, so AskedKeys grows even with
// AnswerKeys off. The variables' widths must match the signature: "n" writes 16 bits, and "b"
// writes a whole int.
int NotifyListenersSync(sd_bus_message* m, void* userdata, sd_bus_error*) {
    TFakeDesktop& desktop = DesktopOf(userdata);
    TFakeDesktop::TAskedKey key{};
    std::int16_t code = 0;
    std::int16_t modifiers = 0;
    std::int32_t time = 0;
    const char* text = nullptr;
    int isText = 0;
    if (const int r = sd_bus_message_read(m, "(uinnisb)", &key.Type, &key.Keysym, &code, &modifiers,
                                          &time, &text, &isText);
        r < 0) {
        return r;
    }
    key.Text = text;
    desktop.AskedKeys.push_back(key);
    if (!desktop.AnswerKeys) {
        return 1;
    }
    // A ConsumedKeysym of 0 means no key is consumed, even if keysym 0 is asked about. With 32
    // set, a question about 32 gets true and one about 33 gets false, for press and release alike,
    // as the type is not compared.
    return sd_bus_reply_method_return(
        m, "b",
        int(desktop.ConsumedKeysym != 0 && std::uint32_t(key.Keysym) == desktop.ConsumedKeysym));
}

// sd-bus keeps a pointer to the table instead of copying it, so it needs static storage, as do the
// two below.
const sd_bus_vtable DeviceEventControllerVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("NotifyListenersSync", "(uinnisb)", "b", NotifyListenersSync, 0),
    SD_BUS_VTABLE_END,
};

const sd_bus_vtable BusVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("GetAddress", "", "s", GetAddress, 0),
    SD_BUS_VTABLE_END,
};

const sd_bus_vtable SocketVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("Embed", "(so)", "(so)", Embed, 0),
    SD_BUS_VTABLE_END,
};

// A signal that does not begin with "sii" is dropped. Returning 0 in every case lets other
// handlers on the connection see the signal too.
int Recorded(sd_bus_message* m, void* userdata, sd_bus_error*) {
    TAccessEvent event;
    event.Path = sd_bus_message_get_path(m);
    event.Member = sd_bus_message_get_member(m);
    const char* detail = nullptr;
    std::int32_t detail1 = 0;
    std::int32_t detail2 = 0;
    if (sd_bus_message_read(m, "sii", &detail, &detail1, &detail2) < 0) {
        return 0;
    }
    event.Detail = detail;
    event.Detail1 = detail1;
    const char* text = nullptr;
    // Entering fails when the variant holds something other than a string; the event is still
    // recorded, with Text left empty.
    if (sd_bus_message_enter_container(m, 'v', "s") > 0 && sd_bus_message_read(m, "s", &text) > 0) {
        event.Text = text;
    }
    DesktopOf(userdata).Events.push_back(event);
    return 0;
}

// sd-bus reports failure as a negative number, so zero and positive results pass.
void Check(int r, const char* what) {
    if (r < 0) {
        throw std::runtime_error(std::string("the fake desktop cannot ") + what + ": " +
                                 BusErrorText(r));
    }
}

} // namespace

TFakeDesktop::TFakeDesktop(TApplication& application, const std::string& address)
    : FApplication(application), FBus(TBusConnection::OpenAddress(application, address)),
      FAddress(address) {
    sd_bus* bus = FBus->Get();
    // The test's own setting up may wait: nothing of the program runs yet.
    Check(sd_bus_request_name(bus, "org.a11y.Bus", 0), "own org.a11y.Bus");
    // With flags 0 the request fails if another connection owns the name, so two desktops cannot
    // share a bus.
    Check(sd_bus_request_name(bus, "org.a11y.atspi.Registry", 0), "own the registry's name");
    sd_bus_slot* slot = nullptr;
    Check(sd_bus_add_object_vtable(bus, &slot, "/org/a11y/bus", "org.a11y.Bus", BusVtable, this),
          "serve org.a11y.Bus");
    FSlots.push_back(slot);
    Check(sd_bus_add_object_vtable(bus, &slot, "/org/a11y/atspi/accessible/root",
                                   "org.a11y.atspi.Socket", SocketVtable, this),
          "serve the registry's socket");
    FSlots.push_back(slot);
    Check(sd_bus_add_object_vtable(bus, &slot, "/org/a11y/atspi/registry/deviceeventcontroller",
                                   "org.a11y.atspi.DeviceEventController",
                                   DeviceEventControllerVtable, this),
          "serve the device event controller");
    FSlots.push_back(slot);
    // The null sender and path match events from any object, and the null member takes every event
    // of the interface.
    for (const char* interface : {"org.a11y.atspi.Event.Object", "org.a11y.atspi.Event.Window"}) {
        Check(sd_bus_match_signal(bus, &slot, nullptr, nullptr, interface, nullptr, Recorded, this),
              "listen to the events");
        FSlots.push_back(slot);
    }
}

// Releasing the slots ends the callbacks that carry `this`. The body runs before the members are
// destroyed, so the connection is still there.
TFakeDesktop::~TFakeDesktop() {
    for (sd_bus_slot* slot : FSlots) {
        sd_bus_slot_unref(slot);
    }
}

bool TFakeDesktop::Await(const std::function<bool()>& done, int milliseconds) {
    return FApplication.HandleUntil(done, std::chrono::steady_clock::now() +
                                              std::chrono::milliseconds(milliseconds));
}

// Sends one call to Program, which must already be set, and runs the loop until the callback fills
// the reply or Await gives up. Afterwards either Message is set or Error holds the error's name or
// "no answer".
std::unique_ptr<TReplyHolder> TFakeDesktop::Call(const std::string& path, const char* interface,
                                                 const char* member,
                                                 const std::function<int(sd_bus_message*)>& fill) {
    auto reply = std::make_unique<TReplyHolder>();
    sd_bus_message* call = nullptr;
    Check(sd_bus_message_new_method_call(FBus->Get(), &call, Program.c_str(), path.c_str(),
                                         interface, member),
          "make a call");
    if (fill) {
        Check(fill(call), "write a call's arguments");
    }
    bool answered = false;
    struct TWait {
        TReplyHolder* Reply;
        bool* Answered;
    } wait{reply.get(), &answered};
    sd_bus_slot* slot = nullptr;
    const int sent = sd_bus_call_async(
        FBus->Get(), &slot, call,
        [](sd_bus_message* m, void* userdata, sd_bus_error*) {
            auto* w = static_cast<TWait*>(userdata);
            if (sd_bus_message_is_method_error(m, nullptr)) {
                w->Reply->Error = sd_bus_message_get_error(m)->name;
            } else {
                // sd-bus drops its own reference after the callback, so the holder takes one and
                // releases it in its destructor.
                w->Reply->Message = sd_bus_message_ref(m);
            }
            *w->Answered = true;
            return 1;
        },
        &wait, 0);
    // Released before the result is checked, so a failed send does not leak the message when Check
    // throws.
    sd_bus_message_unref(call);
    Check(sent, "send a call");
    Await([&] { return answered; });
    // This must come before returning: it cancels the callback, and a late reply would otherwise
    // write through pointers to `wait` and `answered`, which are gone by then.
    sd_bus_slot_unref(slot);
    if (!answered) {
        reply->Error = "no answer";
    }
    return reply;
}

// A failure comes back in parentheses, such as "(no answer)", so a failed comparison in a test
// shows the reason. The text points into the reply and is copied into the result before the reply
// is released.
std::string TFakeDesktop::String(const std::string& path, const char* interface,
                                 const char* member) {
    const auto reply = Call(path, interface, member);
    const char* text = nullptr;
    if (reply->Message == nullptr || sd_bus_message_read(reply->Message, "s", &text) < 0) {
        return "(" + reply->Error + ")";
    }
    return text;
}

// The value arrives inside a variant, hence "v" followed by "s"; a property of another type gives
// the parenthesised form.
std::string TFakeDesktop::Property(const std::string& path, const char* property) {
    const auto reply = Call(path, "org.freedesktop.DBus.Properties", "Get", [&](sd_bus_message* m) {
        return sd_bus_message_append(m, "ss", AccessibleInterface, property);
    });
    const char* text = nullptr;
    if (reply->Message == nullptr || sd_bus_message_read(reply->Message, "v", "s", &text) < 0) {
        return "(" + reply->Error + ")";
    }
    return text;
}

// Gives 0 when there is no reply to read.
std::uint32_t TFakeDesktop::Role(const std::string& path) {
    const auto reply = Call(path, AccessibleInterface, "GetRole");
    std::uint32_t role = 0;
    if (reply->Message != nullptr) {
        sd_bus_message_read(reply->Message, "u", &role);
    }
    return role;
}

// The states arrive as two 32-bit words, low word first, and are joined so that state n is bit n.
// Low 2 and high 1 give 4294967298, that is bits 1 and 32. The cast comes before the shift because
// a 32-bit value cannot be shifted by 32.
std::uint64_t TFakeDesktop::States(const std::string& path) {
    const auto reply = Call(path, AccessibleInterface, "GetState");
    std::uint32_t low = 0;
    std::uint32_t high = 0;
    if (reply->Message != nullptr) {
        sd_bus_message_read(reply->Message, "au", 2, &low, &high);
    }
    return std::uint64_t(high) << 32U | low;
}

// Keeps the object paths and drops the bus names. An empty list can mean no children or a failed
// call.
std::vector<std::string> TFakeDesktop::Children(const std::string& path) {
    const auto reply = Call(path, AccessibleInterface, "GetChildren");
    std::vector<std::string> paths;
    if (reply->Message == nullptr ||
        sd_bus_message_enter_container(reply->Message, 'a', "(so)") < 0) {
        return paths;
    }
    const char* name = nullptr;
    const char* child = nullptr;
    // The read gives 0 at the array's end and a negative number on an error; both end the loop.
    while (sd_bus_message_read(reply->Message, "(so)", &name, &child) > 0) {
        paths.emplace_back(child);
    }
    return paths;
}

// A failed call leaves the box all zeros.
TFakeDesktop::TBox TFakeDesktop::Extents(const std::string& path, std::uint32_t coordinates) {
    const auto reply = Call(path, "org.a11y.atspi.Component", "GetExtents", [&](sd_bus_message* m) {
        return sd_bus_message_append(m, "u", coordinates);
    });
    TBox box{};
    if (reply->Message != nullptr) {
        sd_bus_message_read(reply->Message, "(iiii)", &box.X, &box.Y, &box.Width, &box.Height);
    }
    return box;
}

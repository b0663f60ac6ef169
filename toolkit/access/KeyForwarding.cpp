#include "toolkit/access/KeyForwarding.h"

#include "toolkit/access/AtspiCodes.h"
#include "toolkit/access/SdBusLibrary.h"
#include "toolkit/forms/Application.h"

namespace {

constexpr const char* DeviceEventControllerPath = "/org/a11y/atspi/registry/deviceeventcontroller";
constexpr const char* DeviceEventControllerInterface = "org.a11y.atspi.DeviceEventController";
constexpr std::uint32_t KeyPressed = 0;
constexpr std::uint32_t KeyReleased = 1;

void AppendUtf8(std::string& text, std::uint32_t c) {
    if (c < 0x80) {
        text += char(c);
    } else if (c < 0x800) {
        text += char(0xC0 | (c >> 6U));
        text += char(0x80 | (c & 0x3FU));
    } else if (c < 0x10000) {
        text += char(0xE0 | (c >> 12U));
        text += char(0x80 | ((c >> 6U) & 0x3FU));
        text += char(0x80 | (c & 0x3FU));
    } else {
        text += char(0xF0 | (c >> 18U));
        text += char(0x80 | ((c >> 12U) & 0x3FU));
        text += char(0x80 | ((c >> 6U) & 0x3FU));
        text += char(0x80 | (c & 0x3FU));
    }
}

} // namespace

std::string TKeyForwarder::TextOfKeysym(std::uint32_t keysym) {
    std::string text;
    // Latin-1 keysyms are their characters; Unicode ones are the character plus 0x01000000.
    if ((keysym >= 0x20 && keysym <= 0x7E) || (keysym >= 0xA0 && keysym <= 0xFF)) {
        AppendUtf8(text, keysym);
    } else if (keysym >= 0x01000100 && keysym <= 0x0110FFFF) {
        AppendUtf8(text, keysym - 0x01000000);
    }
    return text;
}

TKeyForwarder::TKeyForwarder(TApplication& application, sd_bus* bus)
    : FApplication(application), FBus(SdBus().Ref(bus)) {
    FApplication.SetKeyFilter([this](const TInputEvent& key) { return Hold(key); });
}

TKeyForwarder::~TKeyForwarder() {
    SdBus().SlotUnref(FPending);
    if (FReleaseTimer != 0) {
        FApplication.CancelTimer(FReleaseTimer);
    }
    FApplication.SetKeyFilter(nullptr);
    SdBus().Unref(FBus);
}

bool TKeyForwarder::Hold(const TInputEvent& key) {
    const std::string text = TextOfKeysym(key.KeySymbol);
    sd_bus_message* call = nullptr;
    int r = SdBus().MessageNewMethodCall(FBus, &call, atspi::Registry, DeviceEventControllerPath,
                                         DeviceEventControllerInterface, "NotifyListenersSync");
    if (r >= 0) {
        // The registry reads the hardware code and the modifiers as 16-bit numbers.
        r = SdBus().MessageAppend(call, "(uinnisb)",
                                  key.Kind == TInputEvent::KeyDown ? KeyPressed : KeyReleased,
                                  std::int32_t(key.KeySymbol), std::int16_t(key.KeyScancode),
                                  std::int16_t(key.KeyModifiers), std::int32_t(key.Time),
                                  text.c_str(), int(!text.empty()));
    }
    if (r >= 0) {
        r = SdBus().CallAsync(
            FBus, &FPending, call,
            [](sd_bus_message* reply, void* userdata, sd_bus_error*) {
                static_cast<TKeyForwarder*>(userdata)->Answered(reply);
                return 1;
            },
            this, std::chrono::microseconds(Patience).count());
    }
    SdBus().MessageUnref(call);
    // A key that cannot be asked about goes on at once.
    return r >= 0;
}

void TKeyForwarder::Answered(sd_bus_message* reply) {
    FPending = SdBus().SlotUnref(FPending);
    int consumed = 0;
    if (!SdBus().MessageIsMethodError(reply, nullptr) &&
        SdBus().MessageRead(reply, "b", &consumed) < 0) {
        consumed = 0;
    }
    // From the loop, not from inside the bus's processing: the key's handler may open a box
    // with a loop of its own, or ask the bus again.
    FReleaseTimer = FApplication.SetTimer(TDeadline{}, [this, consumed] {
        FReleaseTimer = 0;
        FApplication.ReleaseHeldKey(consumed != 0);
    });
}

#include "toolkit/access/PortalSettings.h"

#include "toolkit/access/BusConnection.h"
#include "toolkit/access/SdBusLibrary.h"
#include "toolkit/forms/Application.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <limits>
#include <type_traits>
#include <utility>

namespace {

constexpr const char* PortalName = "org.freedesktop.portal.Desktop";
constexpr const char* PortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* SettingsInterface = "org.freedesktop.portal.Settings";

// A whole number of the D-Bus type type (of T) at the message's position.
template <typename T>
bool ReadWholeNumber(sd_bus_message* m, const char* type, TPortalValue& value) {
    T number = 0;
    if (SdBus().MessageRead(m, type, &number) <= 0) {
        return false;
    }
    if constexpr (std::is_signed_v<T>) {
        value.Integer = std::int64_t(number);
    } else {
        value.Integer = std::int64_t(std::min<std::uint64_t>(
            number, std::uint64_t(std::numeric_limits<std::int64_t>::max())));
    }
    return true;
}

// The basic value inside the variant just entered, where it is a whole number or text; false
// when it cannot be read. A value of another type is skipped, with only its type kept.
bool ReadVariantContents(sd_bus_message* m, const char* contents, TPortalValue& value) {
    switch (value.Type.size() == 1 ? value.Type[0] : '\0') {
    case 'y':
        return ReadWholeNumber<std::uint8_t>(m, "y", value);
    case 'n':
        return ReadWholeNumber<std::int16_t>(m, "n", value);
    case 'q':
        return ReadWholeNumber<std::uint16_t>(m, "q", value);
    case 'i':
        return ReadWholeNumber<std::int32_t>(m, "i", value);
    case 'u':
        return ReadWholeNumber<std::uint32_t>(m, "u", value);
    case 'x':
        return ReadWholeNumber<std::int64_t>(m, "x", value);
    case 't':
        return ReadWholeNumber<std::uint64_t>(m, "t", value);
    case 's': {
        const char* text = nullptr;
        if (SdBus().MessageRead(m, "s", &text) <= 0 || text == nullptr) {
            return false;
        }
        value.Text = text;
        return true;
    }
    default:
        return SdBus().MessageSkip(m, contents) >= 0;
    }
}

// The variant at the message's position, as the portal gives a value; false when the message
// holds none there.
bool ReadVariant(sd_bus_message* m, TPortalValue& value) {
    char type = 0;
    const char* contents = nullptr;
    if (SdBus().MessagePeekType(m, &type, &contents) <= 0 || type != 'v' || contents == nullptr) {
        return false;
    }
    value = TPortalValue{contents, std::nullopt, std::nullopt};
    if (SdBus().MessageEnterContainer(m, 'v', contents) <= 0) {
        return false;
    }
    if (!ReadVariantContents(m, contents, value)) {
        return false;
    }
    return SdBus().MessageExitContainer(m) >= 0;
}

// The a{sv} of one namespace, keeping the values of the keys read; false when it cannot be read.
bool ReadNamespace(sd_bus_message* m, const char* space,
                   std::map<TPortalKey, TPortalValue>& values) {
    if (SdBus().MessageEnterContainer(m, 'a', "{sv}") <= 0) {
        return false;
    }
    int r = 0;
    while ((r = SdBus().MessageEnterContainer(m, 'e', "sv")) > 0) {
        const char* name = nullptr;
        if (SdBus().MessageRead(m, "s", &name) <= 0) {
            return false;
        }
        const TPortalKey* key = FindPortalKeyRead(space, name);
        const bool read =
            key != nullptr ? ReadVariant(m, values[*key]) : SdBus().MessageSkip(m, "v") >= 0;
        if (!read || SdBus().MessageExitContainer(m) < 0) {
            return false;
        }
    }
    return r == 0 && SdBus().MessageExitContainer(m) >= 0;
}

// ReadAll's answer, a{sa{sv}}; false when it is not one.
bool ReadAllValues(sd_bus_message* m, std::map<TPortalKey, TPortalValue>& values) {
    if (SdBus().MessageEnterContainer(m, 'a', "{sa{sv}}") <= 0) {
        return false;
    }
    int r = 0;
    while ((r = SdBus().MessageEnterContainer(m, 'e', "sa{sv}")) > 0) {
        const char* space = nullptr;
        if (SdBus().MessageRead(m, "s", &space) <= 0 || !ReadNamespace(m, space, values) ||
            SdBus().MessageExitContainer(m) < 0) {
            return false;
        }
    }
    return r == 0 && SdBus().MessageExitContainer(m) >= 0;
}

template <void (TPortalSettings::*Step)(sd_bus_message*)>
int Handle(sd_bus_message* message, void* userdata, sd_bus_error* /*error*/) {
    (static_cast<TPortalSettings*>(userdata)->*Step)(message);
    return 1;
}

} // namespace

TPortalSettings::TPortalSettings(TApplication& application)
    : OnReport([](const std::string& line) {
          std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, line.c_str());
      }),
      Library(SdBusLibraryName), FApplication(application) {}

TPortalSettings::~TPortalSettings() {
    if (FPublishTimer != 0) {
        FApplication.CancelTimer(FPublishTimer);
    }
    if (FStage != TStage::Idle && FStage != TStage::NotAsked) {
        SdBus().SlotUnref(FPendingCall);
        SdBus().SlotUnref(FChangeMatch);
    }
}

void TPortalSettings::Start() {
    if (FStage != TStage::Idle) {
        return;
    }
    FStage = TStage::NotAsked;
    try {
        if (!FApplication.Display().TakesServiceSettings()) {
            return;
        }
    } catch (const EDisplayError&) {
        // The display's own trouble is the loop's to report.
        return;
    }
    try {
        LoadSdBus(Library.c_str());
        FSession = TBusConnection::OpenSession(FApplication);
    } catch (const ESdBusUnavailable&) {
        // Without the library there is no portal to ask; the accessibility bridge, which loads
        // the same one, tells why.
        return;
    } catch (const EBusError&) {
        // No session bus: no desktop session that could have a portal.
        return;
    }
    FStage = TStage::Reading;
    FSession->OnLost = [this](const std::string& /*reason*/) { FStage = TStage::GivenUp; };
    // Listening first, then reading, so that no change falls between: the bus delivers the
    // match before the call, and the portal's answer reflects every change it signalled before.
    int r = SdBus().MatchSignalAsync(FSession->Get(), &FChangeMatch, PortalName, PortalPath,
                                     SettingsInterface, "SettingChanged",
                                     Handle<&TPortalSettings::ValueChanged>, nullptr, this);
    if (r >= 0) {
        r = SdBus().CallMethodAsync(FSession->Get(), &FPendingCall, PortalName, PortalPath,
                                    SettingsInterface, "ReadAll",
                                    Handle<&TPortalSettings::ValuesReply>, this, "as", 2,
                                    std::string(GnomeDoubleClickKey.Namespace).c_str(),
                                    std::string(KdeDoubleClickKey.Namespace).c_str());
    }
    if (r < 0) {
        FStage = TStage::GivenUp;
        OnReport("cannot ask the desktop's settings portal: " + BusErrorText(r));
    }
}

void TPortalSettings::ValuesReply(sd_bus_message* reply) {
    FPendingCall = SdBus().SlotUnref(FPendingCall);
    if (SdBus().MessageIsMethodError(reply, nullptr)) {
        // No portal, or one without settings: the desktop names none here.
        FStage = TStage::GivenUp;
        return;
    }
    std::map<TPortalKey, TPortalValue> values;
    if (!ReadAllValues(reply, values)) {
        FStage = TStage::GivenUp;
        OnReport("the desktop's settings portal answered ReadAll with something other than "
                 "namespaces of values (a{sa{sv}}); its settings are left out");
        return;
    }
    FStage = TStage::Following;
    FValues = std::move(values);
    PublishSoon();
}

void TPortalSettings::ValueChanged(sd_bus_message* signal) {
    const char* space = nullptr;
    const char* name = nullptr;
    if (SdBus().MessageRead(signal, "ss", &space, &name) <= 0) {
        return;
    }
    const TPortalKey* key = FindPortalKeyRead(space, name);
    if (key == nullptr) {
        return;
    }
    if (!ReadVariant(signal, FValues[*key])) {
        FValues.erase(*key);
        OnReport("the desktop's settings portal told a change of " + std::string(space) + " " +
                 name + " without a value in a variant; it is left out");
    }
    PublishSoon();
}

void TPortalSettings::PublishSoon() {
    if (FPublishTimer == 0) {
        FPublishTimer = FApplication.SetTimer(TDeadline{}, [this] {
            FPublishTimer = 0;
            Publish();
        });
    }
}

void TPortalSettings::Publish() {
    TPortalReading reading = ReadPortalSettings(FValues);
    for (const std::string& problem : reading.Problems) {
        if (std::find(FProblems.begin(), FProblems.end(), problem) == FProblems.end()) {
            OnReport(problem);
        }
    }
    FProblems = std::move(reading.Problems);
    FApplication.Display().SetServiceSettings(reading.Settings);
}

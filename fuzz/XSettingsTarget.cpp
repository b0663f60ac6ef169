#include "fuzz/FuzzTargets.h"
#include "toolkit/backend/x11/X11DesktopSettings.h"
#include "toolkit/backend/x11/X11XSettings.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

[[noreturn]] void Fault(const std::string& what) {
    std::fprintf(stderr, "XSETTINGS target: %s\n", what.c_str());
    std::abort();
}

// The fewest bytes a setting takes: its header, its serial and a value of 4 bytes.
constexpr std::size_t SmallestSetting = 12;
constexpr std::size_t HeaderBytes = 12;

} // namespace

bool FuzzXSettings(std::span<const std::byte> bytes) {
    TXSettings settings;
    try {
        settings =
            ParseXSettings({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    } catch (const EXSettingsFormat& error) {
        const std::string reason = error.what();
        if (reason.empty() || reason.find('\n') != std::string::npos) {
            Fault("a refusal without a reason, or of more than one line");
        }
        return false;
    }
    if (bytes.size() < HeaderBytes + SmallestSetting * settings.Values.size()) {
        Fault("more settings read than the bytes can hold");
    }
    std::size_t stringBytes = 0;
    for (const auto& [name, value] : settings.Values) {
        stringBytes += name.size();
        if (const auto* text = std::get_if<std::string>(&value)) {
            stringBytes += text->size();
        }
    }
    if (stringBytes > bytes.size()) {
        Fault("more text read than the bytes hold");
    }
    // Whatever the manager sets, the settings composed from it are usable: every problem is
    // told in words on one line, and the density is one a window can be drawn for.
    const TX11SettingsReading reading =
        ReadDesktopSettings(TX11ResourceDatabase(), "evens", "Evens", &settings);
    for (const std::string& problem : reading.Problems) {
        if (problem.empty() || problem.find('\n') != std::string::npos) {
            Fault("a problem without words, or of more than one line");
        }
    }
    if (!(reading.Settings.Density > 0) || reading.Settings.CursorSize < 0 ||
        reading.Settings.CursorSize > MaxCursorSize || reading.Settings.DoubleClickTime == 0) {
        Fault("settings composed out of their ranges");
    }
    return true;
}

#ifdef DRILL_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzXSettings(std::as_bytes(std::span(data, size)));
    return 0;
}
#endif

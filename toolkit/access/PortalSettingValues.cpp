#include "toolkit/access/PortalSettingValues.h"

#include <charconv>

namespace {

// Text holding a whole number and nothing else, as KDE's portal gives a kdeglobals entry.
std::optional<std::int64_t> WholeNumberIn(std::string_view text) {
    std::int64_t number = 0;
    const char* end = text.data() + text.size();
    const auto [rest, error] = std::from_chars(text.data(), end, number);
    if (text.empty() || error != std::errc() || rest != end) {
        return std::nullopt;
    }
    return number;
}

std::string KeyName(const TPortalKey& key) {
    return std::string(key.Namespace) + " " + std::string(key.Name);
}

// A double-click time from key's value; nothing, with a problem told, when it cannot be used.
std::optional<std::uint32_t> DoubleClickTime(const TPortalKey& key, const TPortalValue& value,
                                             std::vector<std::string>& problems) {
    const std::string range = "1 to " + std::to_string(MaxDoubleClickTime) + " milliseconds";
    std::optional<std::int64_t> number = value.Integer;
    std::string why;
    if (!number && value.Text) {
        number = WholeNumberIn(*value.Text);
        if (!number) {
            why = "is text that holds no whole number";
        }
    } else if (!number) {
        why = "is of the D-Bus type '" + value.Type + "', not a whole number";
    }
    if (number && (*number < 1 || *number > std::int64_t(MaxDoubleClickTime))) {
        why = "is " + std::to_string(*number) + ", not " + range;
    }
    if (!why.empty()) {
        problems.push_back("the desktop's settings portal sets " + KeyName(key) + ", which " + why +
                           "; it is left out");
        return std::nullopt;
    }
    return std::uint32_t(*number);
}

} // namespace

const TPortalKey* FindPortalKeyRead(std::string_view space, std::string_view name) {
    for (const TPortalKey& key : PortalKeysRead) {
        if (key.Namespace == space && key.Name == name) {
            return &key;
        }
    }
    return nullptr;
}

TPortalReading ReadPortalSettings(const std::map<TPortalKey, TPortalValue>& values) {
    TPortalReading reading;
    for (const TPortalKey& key : PortalKeysRead) {
        const auto found = values.find(key);
        if (found == values.end()) {
            continue;
        }
        if (const std::optional<std::uint32_t> time =
                DoubleClickTime(key, found->second, reading.Problems)) {
            reading.Settings.DoubleClickTime = time;
        }
    }
    return reading;
}

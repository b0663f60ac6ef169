/*
 * Reads a resource's value as a boolean by trimming its blanks and comparing the rest, ASCII case
 * aside, with two fixed word lists.
 */
#include "toolkit/backend/x11/X11ResourceBoolean.h"

#include <algorithm>
#include <array>

// The result must stay a view into value's own characters, even when empty:
// TX11ResourceDatabase::AddLine subtracts the data pointers to count the leading blanks.
std::string_view TrimResourceBlanks(std::string_view value) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!value.empty() && blank(value.front())) {
        value.remove_prefix(1);
    }
    while (!value.empty() && blank(value.back())) {
        value.remove_suffix(1);
    }
    return value;
}

bool IsResourceWord(std::string_view value, std::string_view name) {
    value = TrimResourceBlanks(value);
    // Not std::tolower, whose answer depends on the locale.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    // With both ends given, the lengths must match too: "on" does not equal "only".
    return std::equal(value.begin(), value.end(), name.begin(), name.end(),
                      [&](char left, char right) { return lower(left) == lower(right); });
}

std::optional<bool> ResourceBoolean(std::string_view value) {
    static constexpr std::array<std::string_view, 4> yes{"true", "yes", "on", "1"};
    static constexpr std::array<std::string_view, 4> no{"false", "no", "off", "0"};
    const auto isValue = [&](std::string_view name) { return IsResourceWord(value, name); };
    if (std::any_of(yes.begin(), yes.end(), isValue)) {
        return true;
    }
    if (std::any_of(no.begin(), no.end(), isValue)) {
        return false;
    }
    // A value of blanks alone trims to nothing and ends here, not as false.
    return std::nullopt;
}

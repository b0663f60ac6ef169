/*
 * Lowers the case of the trimmed value and looks for it as a whole word in two lists, so that "On
 * " gives true while "yes please" and an empty value give nothing.
 */
#include "toolkit/backend/x11/X11ResourceBoolean.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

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

std::optional<bool> ResourceBoolean(std::string_view value) {
    std::string word(TrimResourceBlanks(value));
    // tolower is defined only for unsigned char values and EOF, and a plain char may be negative.
    std::transform(word.begin(), word.end(), word.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    static constexpr std::array<std::string_view, 4> yes{"true", "yes", "on", "1"};
    static constexpr std::array<std::string_view, 4> no{"false", "no", "off", "0"};
    if (std::find(yes.begin(), yes.end(), word) != yes.end()) {
        return true;
    }
    if (std::find(no.begin(), no.end(), word) != no.end()) {
        return false;
    }
    return std::nullopt;
}

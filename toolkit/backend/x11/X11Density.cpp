#include "toolkit/backend/x11/X11Density.h"

#include <charconv>
#include <cmath>

std::optional<double> ParseScreenDensity(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    double dpi = 0;
    const char* end = text.data() + text.size();
    // Fixed notation only: "inf", "nan" and exponents are no density anyone writes.
    const auto [rest, error] = std::from_chars(text.data(), end, dpi, std::chars_format::fixed);
    if (text.empty() || error != std::errc() || rest != end || !std::isfinite(dpi) || dpi <= 0) {
        return std::nullopt;
    }
    return dpi;
}

#include "toolkit/backend/x11/X11Density.h"

#include "toolkit/backend/x11/X11ResourceBoolean.h"

#include <charconv>
#include <cmath>

std::optional<double> ParseScreenDensity(std::string_view text) {
    text = TrimResourceBlanks(text);
    double dpi = 0;
    const char* end = text.data() + text.size();
    // Fixed notation only: "inf", "nan" and exponents are no density anyone writes.
    const auto [rest, error] = std::from_chars(text.data(), end, dpi, std::chars_format::fixed);
    if (text.empty() || error != std::errc() || rest != end || !std::isfinite(dpi) || dpi <= 0) {
        return std::nullopt;
    }
    return dpi;
}

#include "general/Conversion.h"

#include <charconv>

std::int32_t StrToInt(std::string_view text) {
    std::string_view digits = text;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        digits.remove_prefix(1);
    }
    // from_chars alone would accept "-" without digits being checked the same way as "+", and
    // it never accepts "+": check the shape here, then let it convert the value with its sign.
    bool wellFormed = !digits.empty();
    for (char c : digits) {
        wellFormed = wellFormed && c >= '0' && c <= '9';
    }
    std::int32_t value = 0;
    if (wellFormed) {
        std::string_view number = text.front() == '+' ? text.substr(1) : text;
        auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
        wellFormed = error == std::errc() && end == number.data() + number.size();
    }
    if (!wellFormed) {
        throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
    }
    return value;
}

std::string IntToStr(std::int64_t value) {
    return std::to_string(value);
}

/*
 * Turns a definition's text into integers, booleans, colours and pixel counts. Text that does not
 * fit is refused through RefusedValue, which words the error from the text and a phrase for what
 * was expected.
 */
#include "toolkit/forms/PropertyValues.h"

#include "general/Conversion.h"

#include <charconv>
#include <cstdint>

namespace {

constexpr TValueName<bool> BooleanNames[] = {{"True", true}, {"False", false}};

constexpr TValueName<TColor> ColorNames[] = {
    {"clBlack", clBlack},     {"clWhite", clWhite},           {"clGray", clGray},
    {"clSilver", clSilver},   {"clMoneyGreen", clMoneyGreen}, {"clWindowText", clWindowText},
    {"clBtnFace", clBtnFace},
};

constexpr const char* ColorForm = "a colour of the form #RRGGBB";

} // namespace

EDefinitionError RefusedValue(const std::string& text, const std::string& expected) {
    if (text.empty()) {
        return EDefinitionError("no value is given; it must be " + expected);
    }
    return EDefinitionError("'" + text + "' is not " + expected);
}

std::string ReadText(const std::string& text) {
    return text;
}

// StrToInt's EConvertError is turned into EDefinitionError, so callers have one error type to
// handle.
int ReadInteger(const std::string& text) {
    try {
        return StrToInt(text);
    } catch (const EConvertError&) {
        throw RefusedValue(text, "a valid integer value");
    }
}

bool ReadBoolean(const std::string& text) {
    return ReadName<bool>(text, BooleanNames);
}

TColor ReadColor(const std::string& text) {
    if (text.starts_with('#')) {
        std::uint32_t packed = 0;
        const char* digits = text.data() + 1;
        const char* end = text.data() + text.size();
        auto [stop, error] = std::from_chars(digits, end, packed, 16);
        // The length check refuses "#FFF", which parses completely as hexadecimal; the stop check
        // refuses "#12G456", where parsing ends at the G.
        if (text.size() != 7 || error != std::errc() || stop != end) {
            throw RefusedValue(text, ColorForm);
        }
        return TColor::FromPacked(packed);
    }
    // Names match exactly, case included, so "clwhite" is refused.
    if (const TColor* color = FindName<TColor>(text, ColorNames)) {
        return *color;
    }
    throw RefusedValue(text, "one of " + ListNames<TColor>(ColorNames) + ", or " + ColorForm);
}

TValueReader<int> PixelsFrom(int min, int max, const std::string& what) {
    std::string expected = what + " from " + IntToStr(min) + " to " + IntToStr(max) + " pixels";
    // The lambda captures copies because the reader outlives this call. Both limits are allowed:
    // with 1 to 100, "100" passes and "101" is refused, while "abc" gets ReadInteger's error
    // instead.
    return [min, max, expected](const std::string& text) {
        int value = ReadInteger(text);
        if (value < min || value > max) {
            throw RefusedValue(text, expected);
        }
        return value;
    };
}

#pragma once

// Conversion between whole numbers and decimal text.
//
// Error policy: a text that does not read as a whole number raises EConvertError, whose message
// names the refused text; nothing else is thrown.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

// Raised when a text cannot be converted to the requested value.
class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads a signed 32-bit decimal integer: an optional "-" or "+" followed by one or more ASCII
// digits, nothing before and nothing after. Anything else, and any value outside the 32-bit
// range, raises EConvertError("'<text>' is not a valid integer value").
std::int32_t StrToInt(std::string_view text);

// Writes a value in decimal with ASCII digits, a "-" for negative values and no leading zeros.
std::string IntToStr(std::int64_t value);

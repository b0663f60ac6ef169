#pragma once

// The settings that a desktop's settings manager publishes over XSETTINGS: the value of the
// property _XSETTINGS_SETTINGS on the window that owns the selection _XSETTINGS_S<screen>.
// Pure, so that it is tested on made-up bytes without a server.
//
// The value is, in the byte order its first byte names (0 least significant byte first, 1 most
// significant first): that byte and 3 unused ones, a CARD32 serial, a CARD32 count, then that
// many settings. Each setting is a type byte (0 integer, 1 string, 2 colour), an unused byte, a
// CARD16 name length, the name padded with unused bytes to a multiple of 4, a CARD32 serial of
// its last change, then its value: an INT32; a CARD32 length and that many bytes, padded to a
// multiple of 4; or four CARD16 in the order red, green, blue, alpha, as the managers and
// their clients write and read them.
//
// The bytes come from another program: every length is checked against what is left of the
// value before anything is read by it, so a value that lies about its lengths is refused, and
// nothing is allocated for a count before the bytes for it are there. A value refused is
// refused whole, with the reason: settings read halfway could mix a manager's old and new
// values. Bytes after the last setting are left alone, as the managers' own clients do.

#include <compare>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

class EXSettingsFormat : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TXSettingColor {
    std::uint16_t Red = 0;
    std::uint16_t Green = 0;
    std::uint16_t Blue = 0;
    std::uint16_t Alpha = 0;
    auto operator<=>(const TXSettingColor&) const = default;
};

using TXSettingValue = std::variant<std::int32_t, std::string, TXSettingColor>;

struct TXSettings {
    std::uint32_t Serial = 0;
    // By name ("Xft/DPI", "Net/DoubleClickTime").
    std::map<std::string, TXSettingValue, std::less<>> Values;
    bool operator==(const TXSettings&) const = default;
};

// Raises EXSettingsFormat, saying what is wrong and where, for bytes that are no XSETTINGS
// value: cut short, a byte order or a type that does not exist, or one name twice.
TXSettings ParseXSettings(std::span<const std::uint8_t> bytes);

// The name of a setting's type, for messages: "an integer", "a string", "a colour".
std::string_view XSettingTypeName(const TXSettingValue& value);

// A name or a value from a manager in quotes, for a message of one line (QuotedText): past
// MaxQuotedBytes bytes cut, at a character's start, with "..." after the quotes.
inline constexpr std::size_t MaxQuotedBytes = 64;
std::string QuotedXSetting(std::string_view text);

/*
 * Decodes the bytes of an XSETTINGS property into a TXSettings, or throws at the first thing that
 * does not fit. ParseXSettings drives one cursor from front to back through the header and then
 * setting after setting, with ReadValue choosing the decoder by type. Reads go through Take, which
 * keeps the bounds check and the advance of the offset in one place. The byte order has to be set
 * before the first number of more than one byte.
 */
#include "toolkit/backend/x11/X11XSettings.h"

#include "toolkit/backend/x11/X11QuotedText.h"

#include <cstddef>
#include <cstdio>

namespace {

constexpr std::uint8_t LsbFirst = 0;
constexpr std::uint8_t MsbFirst = 1;

constexpr std::uint8_t TypeInteger = 0;
constexpr std::uint8_t TypeString = 1;
constexpr std::uint8_t TypeColor = 2;

// Reads the value front to back; each read first checks that its bytes are there.
class TXSettingsCursor {
public:
    explicit TXSettingsCursor(std::span<const std::uint8_t> bytes) : FBytes(bytes) {}

    void SetMsbFirst(bool msbFirst) { FMsbFirst = msbFirst; }
    std::size_t Offset() const { return FOffset; }

    std::span<const std::uint8_t> Take(std::size_t count, const char* what) {
        // FOffset never passes the size, so this subtraction cannot wrap, while FOffset + count
        // could where std::size_t has 32 bits.
        if (count > FBytes.size() - FOffset) {
            throw EXSettingsFormat("it ends at byte " + std::to_string(FBytes.size()) +
                                   ", inside " + what + " at byte " + std::to_string(FOffset) +
                                   " that needs " + std::to_string(count));
        }
        const std::span<const std::uint8_t> taken = FBytes.subspan(FOffset, count);
        FOffset += count;
        return taken;
    }
    std::uint8_t Card8(const char* what) { return Take(1, what)[0]; }
    std::uint16_t Card16(const char* what) { return std::uint16_t(Number(Take(2, what))); }
    std::uint32_t Card32(const char* what) { return Number(Take(4, what)); }
    // Text of count bytes, then the unused bytes up to the next multiple of 4.
    std::string PaddedText(std::size_t count, const char* what) {
        const std::span<const std::uint8_t> text = Take(count, what);
        // The outer % 4 turns a full 4 into 0: a text of 5 bytes skips 3, one of 8 skips none.
        // Padding cut off at the end is refused too.
        Take((4 - count % 4) % 4, what);
        return {text.begin(), text.end()};
    }

private:
    std::uint32_t Number(std::span<const std::uint8_t> bytes) const {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            // Takes the most significant byte first in either order: 34 12 (hex), least
            // significant first, is read from the back and gives 0x1234.
            const std::uint8_t byte = FMsbFirst ? bytes[i] : bytes[bytes.size() - 1 - i];
            value = (value << 8U) | byte;
        }
        return value;
    }

    std::span<const std::uint8_t> FBytes;
    std::size_t FOffset = 0;
    bool FMsbFirst = false;
};

TXSettingValue ReadValue(TXSettingsCursor& cursor, std::uint8_t type, const std::string& name) {
    switch (type) {
    case TypeInteger:
        return std::int32_t(cursor.Card32("an integer"));
    case TypeString:
        return cursor.PaddedText(cursor.Card32("a string's length"), "a string");
    case TypeColor: {
        TXSettingColor color;
        color.Red = cursor.Card16("a colour");
        color.Green = cursor.Card16("a colour");
        color.Blue = cursor.Card16("a colour");
        color.Alpha = cursor.Card16("a colour");
        return color;
    }
    default:
        // Without knowing the type there is no telling how long the value is, so the next setting
        // could not be found.
        throw EXSettingsFormat("the setting " + QuotedXSetting(name) + " is of type " +
                               std::to_string(type) + ", which does not exist");
    }
}

} // namespace

TXSettings ParseXSettings(std::span<const std::uint8_t> bytes) {
    TXSettingsCursor cursor(bytes);
    const std::uint8_t order = cursor.Card8("the byte order");
    if (order != LsbFirst && order != MsbFirst) {
        throw EXSettingsFormat("its first byte is " + std::to_string(order) +
                               ", which names no byte order");
    }
    cursor.SetMsbFirst(order == MsbFirst);
    cursor.Take(3, "the header");
    TXSettings settings;
    settings.Serial = cursor.Card32("the serial");
    const std::uint32_t count = cursor.Card32("the number of settings");
    // An inflated count cannot loop for long: a setting takes at least 12 bytes, 8 before its
    // value and 4 or more for it, so the bytes run out and Take throws.
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t type = cursor.Card8("a setting's type");
        cursor.Take(1, "a setting's header");
        std::string name = cursor.PaddedText(cursor.Card16("a name's length"), "a name");
        cursor.Card32("a setting's serial");
        TXSettingValue value = ReadValue(cursor, type, name);
        // Looked up first because emplace would silently keep the earlier value; the name is moved
        // from only after the message can no longer need it.
        if (settings.Values.contains(name)) {
            throw EXSettingsFormat("it names the setting " + QuotedXSetting(name) + " twice");
        }
        settings.Values.emplace(std::move(name), std::move(value));
    }
    return settings;
}

std::string_view XSettingTypeName(const TXSettingValue& value) {
    // The cases follow the order of the alternatives in TXSettingValue and must change with it.
    switch (value.index()) {
    case 0:
        return "an integer";
    case 1:
        return "a string";
    default:
        return "a colour";
    }
}

std::string QuotedXSetting(std::string_view text) {
    return QuotedText(text, MaxQuotedBytes);
}

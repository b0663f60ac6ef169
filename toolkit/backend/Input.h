#pragma once

// Input as the toolkit hands it to controls: mouse buttons, the shift state and key codes.

#include <cstdint>

enum TMouseButton { mbLeft, mbRight, mbMiddle };

enum TShiftStateFlag : std::uint16_t {
    ssShift = 1U << 0U,
    ssAlt = 1U << 1U,
    ssCtrl = 1U << 2U,
    ssLeft = 1U << 3U,
    ssRight = 1U << 4U,
    ssMiddle = 1U << 5U,
    // The second press of a double click.
    ssDouble = 1U << 6U,
};

// A set of TShiftStateFlag.
class TShiftState {
public:
    constexpr TShiftState() = default;
    constexpr TShiftState(TShiftStateFlag flag) : Bits(flag) {}
    constexpr static TShiftState FromBits(std::uint16_t bits) {
        TShiftState s;
        s.Bits = bits;
        return s;
    }
    constexpr bool Contains(TShiftStateFlag flag) const { return (Bits & flag) != 0; }
    constexpr TShiftState operator|(TShiftState other) const { return FromBits(Bits | other.Bits); }
    constexpr TShiftState& operator|=(TShiftState other) {
        Bits |= other.Bits;
        return *this;
    }
    constexpr TShiftState Without(TShiftStateFlag flag) const {
        return FromBits(Bits & static_cast<std::uint16_t>(~flag));
    }
    constexpr std::uint16_t ToBits() const { return Bits; }
    constexpr bool operator==(const TShiftState&) const = default;
    // Shift, Alt or Ctrl held.
    constexpr bool HasModifier() const { return (Bits & (ssShift | ssAlt | ssCtrl)) != 0; }

private:
    std::uint16_t Bits = 0;
};

// The flag of the shift state that says a button is held.
constexpr TShiftStateFlag ButtonFlag(TMouseButton button) {
    switch (button) {
    case mbRight:
        return ssRight;
    case mbMiddle:
        return ssMiddle;
    case mbLeft:
        break;
    }
    return ssLeft;
}

constexpr TShiftState operator|(TShiftStateFlag a, TShiftStateFlag b) {
    return TShiftState(a) | TShiftState(b);
}

// Key codes of the keys the toolkit reacts to; any other key arrives as vkOther.
enum TKeyCode : std::uint16_t {
    vkOther = 0,
    vkTab = 9,
    vkReturn = 13,
    vkEscape = 27,
    vkSpace = 32,
    vkLeft = 37,
    vkUp = 38,
    vkRight = 39,
    vkDown = 40,
};

/*
 * Maps the raw numbers of X input events to the toolkit's own flags, buttons and key codes, and
 * lowers the case of an application title. The functions are independent and keep no state. Input
 * they do not recognise is no error: unlisted state bits are dropped, other buttons come back as
 * Ignored and other keysyms as vkOther.
 */
#include "toolkit/backend/x11/X11Translate.h"

namespace {

// Masks of the X protocol's key and button state.
constexpr std::uint16_t ShiftMask = 1U << 0U;
constexpr std::uint16_t ControlMask = 1U << 2U;
constexpr std::uint16_t Mod1Mask = 1U << 3U;
constexpr std::uint16_t Button1Mask = 1U << 8U;
constexpr std::uint16_t Button2Mask = 1U << 9U;
constexpr std::uint16_t Button3Mask = 1U << 10U;

// Keysym values from the X protocol's keysym table.
constexpr std::uint32_t KsSpace = 0x0020;
constexpr std::uint32_t KsIsoLeftTab = 0xFE20;
constexpr std::uint32_t KsTab = 0xFF09;
constexpr std::uint32_t KsReturn = 0xFF0D;
constexpr std::uint32_t KsEscape = 0xFF1B;
constexpr std::uint32_t KsLeft = 0xFF51;
constexpr std::uint32_t KsUp = 0xFF52;
constexpr std::uint32_t KsRight = 0xFF53;
constexpr std::uint32_t KsDown = 0xFF54;
constexpr std::uint32_t KsKpSpace = 0xFF80;
constexpr std::uint32_t KsKpTab = 0xFF89;
constexpr std::uint32_t KsKpEnter = 0xFF8D;
constexpr std::uint32_t KsKpLeft = 0xFF96;
constexpr std::uint32_t KsKpUp = 0xFF97;
constexpr std::uint32_t KsKpRight = 0xFF98;
constexpr std::uint32_t KsKpDown = 0xFF99;

} // namespace

// Each bit is tested by itself, so combinations add up: 0x0105 gives ssShift, ssCtrl and ssLeft.
// Caps Lock and Num Lock bits have no entry and leave the result unchanged. X reports the state
// from just before the event, so a press of button 1 does not yet carry ssLeft.
TShiftState ShiftStateFromX(std::uint16_t state) {
    struct TPair {
        std::uint16_t Mask;
        TShiftStateFlag Flag;
    };
    static constexpr TPair Pairs[] = {
        {ShiftMask, ssShift},  {ControlMask, ssCtrl},   {Mod1Mask, ssAlt},
        {Button1Mask, ssLeft}, {Button2Mask, ssMiddle}, {Button3Mask, ssRight},
    };
    TShiftState shift;
    for (const TPair& pair : Pairs) {
        if ((state & pair.Mask) != 0) {
            shift |= pair.Flag;
        }
    }
    return shift;
}

TX11Button ButtonFromX(std::uint8_t detail) {
    switch (detail) {
    case 1:
        return {TX11Button::Press, mbLeft};
    case 2:
        return {TX11Button::Press, mbMiddle};
    case 3:
        return {TX11Button::Press, mbRight};
    case 4:
    case 5:
    case 6:
    case 7:
        // The button is only a filler here, so Role has to be checked first. The direction is not
        // in the result; it remains in detail.
        return {TX11Button::WheelStep, mbLeft};
    default:
        return {};
    }
}

TKeyCode KeyCodeFromKeysym(std::uint32_t keysym) {
    switch (keysym) {
    case KsReturn:
    case KsKpEnter:
        return vkReturn;
    case KsSpace:
    case KsKpSpace:
        return vkSpace;
    case KsTab:
    case KsKpTab:
    // Shift+Tab usually arrives as this keysym; it becomes the same vkTab, leaving Shift to be
    // read from the state.
    case KsIsoLeftTab:
        return vkTab;
    case KsEscape:
        return vkEscape;
    case KsLeft:
    case KsKpLeft:
        return vkLeft;
    case KsUp:
    case KsKpUp:
        return vkUp;
    case KsRight:
    case KsKpRight:
        return vkRight;
    case KsDown:
    case KsKpDown:
        return vkDown;
    default:
        return vkOther;
    }
}

std::string InstanceNameOf(std::string_view applicationTitle) {
    std::string name(applicationTitle);
    for (char& c : name) {
        // Bytes of multi-byte UTF-8 characters are all 0x80 or above, so this range cannot match
        // inside one. Spaces and length are kept: "My App" becomes "my app".
        if (c >= 'A' && c <= 'Z') {
            c = char(c - 'A' + 'a');
        }
    }
    return name;
}

/*
 * Maps raw X input values to the toolkit's types and lowers the case of the application title, in
 * functions that keep no state.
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

} // namespace

TShiftState ShiftStateFromX(std::uint16_t state) {
    struct TPair {
        std::uint16_t Mask;
        TShiftStateFlag Flag;
    };
    // Bits without a row here, such as Lock, are dropped: a state of 0x7 (Shift, Lock, Control)
    // gives ssShift and ssCtrl.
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
        // The direction is not in the result, so a caller that needs it must look at detail again;
        // mbLeft only fills the field.
        return {TX11Button::WheelStep, mbLeft};
    default:
        return {};
    }
}

std::string InstanceNameOf(std::string_view applicationTitle) {
    std::string name(applicationTitle);
    for (char& c : name) {
        // A plain range test, unlike tolower, does not depend on the locale.
        if (c >= 'A' && c <= 'Z') {
            c = char(c - 'A' + 'a');
        }
    }
    return name;
}

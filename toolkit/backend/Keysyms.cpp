/*
 * Maps keysyms to the toolkit's few key codes with one switch, which keeps no state. Main and
 * keypad variants of a key share a result, so callers cannot tell them apart: 0xFF0D and 0xFF8D
 * both give vkReturn, 13.
 */
#include "toolkit/backend/Keysyms.h"

namespace {

// Keysym values from the X protocol's keysym table, which XKB keeps.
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
    // Shift+Tab commonly arrives as this keysym instead of KsTab; without the case it would be
    // vkOther.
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
    // Printable characters other than space end here too, such as 0x0061 for the letter a.
    default:
        return vkOther;
    }
}

#pragma once

// The variable parts of X replies that the backend reads, checked against each reply's own
// length. xcb allocates a reply as long as its length field says, while the number of items in
// it comes from other fields of the same reply (keycodes per modifier, keysyms per keycode, a
// property's value length); a server that contradicts itself would make a read by those
// numbers run past the end. Each function returns nothing for such a reply. Pure, so that it
// is tested on made-up replies without a server.

#include <cstdint>
#include <optional>
#include <span>
#include <xcb/xcb.h>

// Whether the part after the 32 fixed bytes of a reply whose length field is lengthField
// (counted in units of 4 bytes, as the protocol does) holds count items of itemBytes each.
bool ReplyHolds(std::uint32_t lengthField, std::uint64_t count, std::uint64_t itemBytes);

// The 8 rows of keycodes_per_modifier keycodes of a GetModifierMapping reply, Shift first.
std::optional<std::span<const xcb_keycode_t>>
ModifierMapKeycodes(const xcb_get_modifier_mapping_reply_t& reply);

// The keysyms of a GetKeyboardMapping reply that asked for keycodeCount keycodes:
// keysyms_per_keycode of them for each keycode in turn.
std::optional<std::span<const xcb_keysym_t>>
KeyboardMapKeysyms(const xcb_get_keyboard_mapping_reply_t& reply, int keycodeCount);

// The value of a GetProperty reply, value_len items of its format (8, 16 or 32 bits) as bytes;
// empty when the property is not set.
std::optional<std::span<const std::uint8_t>>
PropertyValueBytes(const xcb_get_property_reply_t& reply);

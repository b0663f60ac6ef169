/*
 * Compares the item count a reply states with the bytes its length field allows, through
 * ReplyHolds, before handing out a span over the items; the spans point into the reply, so the
 * caller must keep it alive while using them.
 */
#include "toolkit/backend/x11/X11ReplyData.h"

bool ReplyHolds(std::uint32_t lengthField, std::uint64_t count, std::uint64_t itemBytes) {
    const std::uint64_t available = std::uint64_t(lengthField) * 4U;
    // Dividing keeps a huge count from overflowing a product: a length field of 3 gives 12 bytes,
    // so 3 items of 4 bytes pass and 4 do not.
    return itemBytes == 0 || count <= available / itemBytes;
}

std::optional<std::span<const xcb_keycode_t>>
ModifierMapKeycodes(const xcb_get_modifier_mapping_reply_t& reply) {
    const std::size_t count = 8U * std::size_t(reply.keycodes_per_modifier);
    if (!ReplyHolds(reply.length, count, sizeof(xcb_keycode_t))) {
        return std::nullopt;
    }
    return std::span(xcb_get_modifier_mapping_keycodes(&reply), count);
}

std::optional<std::span<const xcb_keysym_t>>
KeyboardMapKeysyms(const xcb_get_keyboard_mapping_reply_t& reply, int keycodeCount) {
    // A negative count would become a huge one in the cast to size_t.
    if (keycodeCount < 0) {
        return std::nullopt;
    }
    const std::size_t count = std::size_t(keycodeCount) * std::size_t(reply.keysyms_per_keycode);
    if (!ReplyHolds(reply.length, count, sizeof(xcb_keysym_t))) {
        return std::nullopt;
    }
    return std::span(xcb_get_keyboard_mapping_keysyms(&reply), count);
}

std::optional<std::span<const std::uint8_t>>
PropertyValueBytes(const xcb_get_property_reply_t& reply) {
    if (reply.format != 0 && reply.format != 8 && reply.format != 16 && reply.format != 32) {
        return std::nullopt;
    }
    if (reply.format == 0) {
        // Not set: the value must be empty too.
        return reply.value_len == 0 ? std::optional(std::span<const std::uint8_t>()) : std::nullopt;
    }
    // 8, 16 or 32 bits give 1, 2 or 4 bytes.
    const std::uint64_t itemBytes = reply.format / 8U;
    if (!ReplyHolds(reply.length, reply.value_len, itemBytes)) {
        return std::nullopt;
    }
    return std::span(static_cast<const std::uint8_t*>(xcb_get_property_value(&reply)),
                     std::size_t(reply.value_len * itemBytes));
}

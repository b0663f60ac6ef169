/*
 * Checks that the variable part of an X reply is read only when the reply's length field, counted
 * in units of 4 bytes, covers what its other fields claim. ReplyHolds is tried on the bare
 * arithmetic. The other tests fill in the fixed part of a reply, let TMadeUpReply append as many
 * patterned bytes as the length says, and expect a reader to return either nothing or exactly the
 * bytes claimed.
 */
#include "toolkit/backend/x11/X11ReplyData.h"

#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {

// A reply as xcb hands it over: the fixed 32 bytes, then exactly as many bytes as its length
// field says, filled with a pattern so that a read of the wrong bytes shows.
class TMadeUpReply {
public:
    template <typename T>
    explicit TMadeUpReply(const T& fixed) : FWords(8 + fixed.length) {
        // The pattern starts at word 8, so a struct of another size would leave a gap before it or
        // be partly overwritten by it.
        static_assert(sizeof(T) == 32);
        std::memcpy(FWords.data(), &fixed, sizeof fixed);
        auto* extra = reinterpret_cast<std::uint8_t*>(FWords.data() + 8);
        for (std::size_t i = 0; i < std::size_t(fixed.length) * 4U; ++i) {
            // Counting starts at 1, so the first byte differs from the zeros the vector starts
            // with. The value wraps after 255, and the tests compare with the same cast.
            extra[i] = std::uint8_t(i + 1);
        }
    }
    template <typename T>
    const T& As() const {
        // The reference points into FWords, so it is good only as long as this object lives.
        return *reinterpret_cast<const T*>(FWords.data());
    }

private:
    // Words rather than bytes, so that the start is aligned for the 32-bit fields of the reply
    // structs.
    std::vector<std::uint32_t> FWords;
};

TEST(X11ReplyData, ReplyHoldsWhatItsLengthFieldCovers) {
    // The items fit when Count * ItemBytes is at most Length * 4: 5 bytes do not fit in length 1.
    // In the first overflow case 2^63 * 4 wraps to 0 in 64 bits and would seem to fit. In the last
    // both sides are equal, yet too large for 32 bits, so the length must be widened before it is
    // multiplied.
    struct TCase {
        std::uint32_t Length;
        std::uint64_t Count, ItemBytes;
        bool Holds;
    } const cases[] = {
        {0, 0, 4, true},
        {0, 1, 1, false},
        {1, 4, 1, true},
        {1, 5, 1, false},
        {2, 2, 4, true},
        {2, 3, 4, false},
        // Products that would overflow 64 bits are no reason to say yes.
        {0xFFFFFFFFU, 0x8000000000000000U, 4, false},
        {0xFFFFFFFFU, 0xFFFFFFFFU, 4, true},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(ReplyHolds(c.Length, c.Count, c.ItemBytes), c.Holds)
            << c.Count << " items of " << c.ItemBytes << " bytes in length " << c.Length;
    }
}

TEST(X11ReplyData, ModifierMapIsReadOnlyWhenTheReplyHoldsEightRows) {
    // Eight rows of one-byte keycodes need 8 * PerModifier bytes: 255 a modifier makes 2040, which
    // length 510 covers exactly and 509 misses by 4. No keycodes at all is a good, empty map.
    struct TCase {
        std::uint32_t Length;
        std::uint8_t PerModifier;
        bool Read;
    } const cases[] = {
        {0, 0, true},  {2, 1, true},  {8, 4, true},    {9, 4, true},      {510, 255, true},
        {1, 1, false}, {7, 4, false}, {0, 255, false}, {509, 255, false},
    };
    for (const TCase& c : cases) {
        xcb_get_modifier_mapping_reply_t fixed{};
        fixed.length = c.Length;
        fixed.keycodes_per_modifier = c.PerModifier;
        const TMadeUpReply reply(fixed);
        const auto keycodes = ModifierMapKeycodes(reply.As<xcb_get_modifier_mapping_reply_t>());
        ASSERT_EQ(keycodes.has_value(), c.Read)
            << "length " << c.Length << ", " << int(c.PerModifier) << " a modifier";
        if (keycodes) {
            // With length 9 and 4 a modifier the reply carries 36 bytes, but only the 32 of the
            // map may come back.
            ASSERT_EQ(keycodes->size(), 8U * c.PerModifier);
            for (std::size_t i = 0; i < keycodes->size(); ++i) {
                EXPECT_EQ((*keycodes)[i], std::uint8_t(i + 1)) << "keycode " << i;
            }
        }
    }
}

TEST(X11ReplyData, KeyboardMapIsReadOnlyWhenTheReplyHoldsEveryKeycode) {
    // A keysym takes 4 bytes, so Length must reach Keycodes * PerKeycode: 3 * 2 needs 6. A
    // negative keycode count has to be refused, not turned into a huge unsigned one.
    struct TCase {
        std::uint32_t Length;
        std::uint8_t PerKeycode;
        int Keycodes;
        bool Read;
    } const cases[] = {
        {6, 2, 3, true},    {248 * 7, 7, 248, true}, {5, 2, 3, false},
        {0, 7, 248, false}, {6, 2, -1, false},
    };
    for (const TCase& c : cases) {
        xcb_get_keyboard_mapping_reply_t fixed{};
        fixed.length = c.Length;
        fixed.keysyms_per_keycode = c.PerKeycode;
        const TMadeUpReply reply(fixed);
        const auto keysyms =
            KeyboardMapKeysyms(reply.As<xcb_get_keyboard_mapping_reply_t>(), c.Keycodes);
        ASSERT_EQ(keysyms.has_value(), c.Read)
            << "length " << c.Length << ", " << c.Keycodes << " keycodes of " << int(c.PerKeycode);
        if (keysyms) {
            EXPECT_EQ(keysyms->size(), std::size_t(c.Keycodes) * c.PerKeycode);
            // Pattern bytes 1, 2, 3, 4 read as one little-endian word, which shows that reading
            // starts right after the fixed part.
            EXPECT_EQ(keysyms->front(), 0x04030201U);
        }
    }
}

TEST(X11ReplyData, PropertyValueIsReadOnlyWhenTheReplyHoldsIt) {
    // ValueLength counts items of Format bits, while Length counts 4-byte units with padding: 3
    // items of 16 bits are 6 bytes in 2 units, and the 2 padding bytes are left out. A property
    // that is not set reads as an empty value, which differs from a refused reply.
    struct TCase {
        const char* Name;
        std::uint8_t Format;
        std::uint32_t ValueLength, Length;
        bool Read;
        std::size_t Bytes;
    } const cases[] = {
        {"not set", 0, 0, 0, true, 0},
        {"text padded to 4 bytes", 8, 5, 2, true, 5},
        {"pairs of 16 bits", 16, 3, 2, true, 6},
        {"four cardinals", 32, 4, 4, true, 16},
        {"text longer than the reply", 8, 9, 2, false, 0},
        {"cardinals longer than the reply", 32, 4, 3, false, 0},
        {"a huge count in an empty reply", 32, 0xFFFFFFFFU, 0, false, 0},
        {"not set, yet with a value", 0, 1, 1, false, 0},
        {"no such format", 24, 1, 1, false, 0},
    };
    for (const TCase& c : cases) {
        xcb_get_property_reply_t fixed{};
        fixed.format = c.Format;
        fixed.value_len = c.ValueLength;
        fixed.length = c.Length;
        const TMadeUpReply reply(fixed);
        const auto value = PropertyValueBytes(reply.As<xcb_get_property_reply_t>());
        ASSERT_EQ(value.has_value(), c.Read) << c.Name;
        if (value) {
            ASSERT_EQ(value->size(), c.Bytes) << c.Name;
            for (std::size_t i = 0; i < value->size(); ++i) {
                EXPECT_EQ((*value)[i], std::uint8_t(i + 1)) << c.Name << ", byte " << i;
            }
        }
    }
}

} // namespace

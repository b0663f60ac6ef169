/*
 * Decodes in two steps: the lead byte gives the length and the smallest value that length may
 * carry, then continuation bytes fill in the rest, and pos skips the whole sequence only after
 * every check passes.
 */
#include "toolkit/text/Utf8.h"

namespace {

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0U) == 0x80U;
}

} // namespace

char32_t NextCodePoint(std::string_view text, std::size_t& pos) {
    auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80U) {
        ++pos;
        return lead;
    }
    std::size_t length = 0;
    char32_t value = 0;
    char32_t smallest = 0;
    if ((lead & 0xE0U) == 0xC0U) {
        length = 2;
        value = lead & 0x1FU;
        smallest = 0x80;
    } else if ((lead & 0xF0U) == 0xE0U) {
        length = 3;
        value = lead & 0x0FU;
        smallest = 0x800;
    } else if ((lead & 0xF8U) == 0xF0U) {
        length = 4;
        value = lead & 0x07U;
        smallest = 0x10000;
    } else {
        ++pos;
        return ReplacementCharacter;
    }
    // Must precede the loop, which indexes up to pos + length - 1.
    if (text.size() - pos < length) {
        ++pos;
        return ReplacementCharacter;
    }
    for (std::size_t i = 1; i < length; ++i) {
        auto byte = static_cast<unsigned char>(text[pos + i]);
        if (!IsContinuation(byte)) {
            ++pos;
            return ReplacementCharacter;
        }
        // Six bits per byte: C3 A9 starts as 3 and becomes 3 * 64 + 0x29 = 0xE9.
        value = (value << 6U) | (byte & 0x3FU);
    }
    bool surrogate = value >= 0xD800 && value <= 0xDFFF;
    // C0 80 yields 0, below 0x80, so it is refused here.
    if (value < smallest || value > 0x10FFFF || surrogate) {
        ++pos;
        return ReplacementCharacter;
    }
    pos += length;
    return value;
}

#include "toolkit/backend/x11/X11QuotedText.h"

#include <algorithm>
#include <cstdio>

namespace {

void AppendEscapedByte(std::string& out, unsigned char byte) {
    char escaped[5];
    std::snprintf(escaped, sizeof escaped, "\\x%02X", unsigned(byte));
    out += escaped;
}

} // namespace

std::size_t Utf8SequenceLength(std::string_view text) {
    if (text.empty()) {
        return 0;
    }
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = at(0);
    if (lead < 0x80U) {
        return 1;
    }
    // C0 and C1 would be overlong forms of ASCII; E0 80-9F and F0 80-8F overlong forms of
    // shorter sequences; ED A0-BF surrogates; F4 90-BF and F5-FF past U+10FFFF.
    std::size_t length = 0;
    unsigned char low = 0x80U;
    unsigned char high = 0xBFU;
    if (lead >= 0xC2U && lead <= 0xDFU) {
        length = 2;
    } else if (lead >= 0xE0U && lead <= 0xEFU) {
        length = 3;
        low = lead == 0xE0U ? 0xA0U : low;
        high = lead == 0xEDU ? 0x9FU : high;
    } else if (lead >= 0xF0U && lead <= 0xF4U) {
        length = 4;
        low = lead == 0xF0U ? 0x90U : low;
        high = lead == 0xF4U ? 0x8FU : high;
    } else {
        return 0;
    }
    if (text.size() < length || at(1) < low || at(1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if ((at(i) & 0xC0U) != 0x80U) {
            return 0;
        }
    }
    return length;
}

std::size_t FirstNonUtf8Byte(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t length = Utf8SequenceLength(text.substr(pos));
        if (length == 0) {
            return pos;
        }
        pos += length;
    }
    return std::string_view::npos;
}

std::string QuotedText(std::string_view text, std::size_t maxBytes) {
    std::string quoted = "\"";
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t length = Utf8SequenceLength(text.substr(pos));
        // A byte that starts no character is one byte of its own.
        const std::size_t taken = std::max<std::size_t>(length, 1);
        if (pos + taken > maxBytes) {
            break;
        }
        const auto lead = static_cast<unsigned char>(text[pos]);
        // C0 controls and DEL; C1 controls are U+0080 to U+009F, C2 80 to C2 9F.
        const bool control =
            lead < 0x20U || lead == 0x7FU ||
            (length == 2 && lead == 0xC2U && static_cast<unsigned char>(text[pos + 1]) < 0xA0U);
        if (length == 0 || control) {
            for (std::size_t i = 0; i < taken; ++i) {
                AppendEscapedByte(quoted, static_cast<unsigned char>(text[pos + i]));
            }
        } else if (lead == '"' || lead == '\\') {
            quoted += '\\';
            quoted += char(lead);
        } else {
            quoted.append(text.substr(pos, length));
        }
        pos += taken;
    }
    quoted += '"';
    if (pos < text.size()) {
        quoted += "...";
    }
    return quoted;
}

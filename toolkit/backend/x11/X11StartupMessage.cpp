#include "toolkit/backend/x11/X11StartupMessage.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace {

// The bytes of the id that its warning quotes, at most.
constexpr std::size_t QuotedPrefixBytes = 32;

// The length of the well-formed UTF-8 sequence that text starts with, 0 when it starts with
// none: the byte ranges of the Unicode standard's table of well-formed sequences, which leave
// out overlong forms (C0, C1, E0 80-9F, F0 80-8F), surrogates (ED A0-BF) and values past
// U+10FFFF (F4 90-BF, F5-FF). text is not empty.
std::size_t SequenceLength(std::string_view text) {
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = at(0);
    if (lead < 0x80U) {
        return 1;
    }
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

// The offset of the first byte that starts no well-formed sequence, or npos.
std::size_t FirstInvalidByte(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t length = SequenceLength(text.substr(pos));
        if (length == 0) {
            return pos;
        }
        pos += length;
    }
    return std::string_view::npos;
}

void AppendEscapedByte(std::string& out, unsigned char byte) {
    char escaped[5];
    std::snprintf(escaped, sizeof escaped, "\\x%02X", unsigned(byte));
    out += escaped;
}

// The start of the id in double quotes, an ellipsis after them when there is more. Printable
// characters stay as they are; a character is never cut in two.
std::string QuotedPrefix(std::string_view id) {
    std::string quoted = "\"";
    std::size_t pos = 0;
    while (pos < id.size()) {
        const std::size_t length = SequenceLength(id.substr(pos));
        if (pos + std::max<std::size_t>(length, 1) > QuotedPrefixBytes) {
            break;
        }
        const auto lead = static_cast<unsigned char>(id[pos]);
        // C0 controls and DEL; C1 controls are U+0080 to U+009F, C2 80 to C2 9F.
        const bool control =
            lead < 0x20U || lead == 0x7FU ||
            (length == 2 && lead == 0xC2U && static_cast<unsigned char>(id[pos + 1]) < 0xA0U);
        if (length == 0 || control) {
            for (std::size_t i = 0; i < std::max<std::size_t>(length, 1); ++i) {
                AppendEscapedByte(quoted, static_cast<unsigned char>(id[pos + i]));
            }
        } else if (lead == '"' || lead == '\\') {
            quoted += '\\';
            quoted += char(lead);
        } else {
            quoted.append(id.substr(pos, length));
        }
        pos += std::max<std::size_t>(length, 1);
    }
    quoted += '"';
    if (pos < id.size()) {
        quoted += "...";
    }
    return quoted;
}

} // namespace

std::optional<std::string> StartupIdRefusal(std::string_view startupId) {
    std::string reason;
    if (startupId.size() > StartupIdMaxBytes) {
        reason = "is longer than the " + std::to_string(StartupIdMaxBytes) + " bytes sent";
    } else if (const std::size_t bad = FirstInvalidByte(startupId); bad != std::string_view::npos) {
        reason = "is not UTF-8 from byte " + std::to_string(bad + 1) + " on";
    } else if (startupId.find('\0') != std::string_view::npos) {
        reason = "holds a NUL byte";
    } else {
        return std::nullopt;
    }
    return "the launcher's startup id " + QuotedPrefix(startupId) + " (" +
           std::to_string(startupId.size()) + " bytes) " + reason +
           "; it is left out, and the launcher shows the launch as under way until it stops "
           "waiting";
}

std::string StartupRemoveMessage(std::string_view startupId) {
    std::string message = "remove: ID=\"";
    for (const char c : startupId) {
        // Inside quotes only these two are special to the receiver's parser; a backslash
        // before any other byte would be dropped by it, so none is added.
        if (c == '"' || c == '\\') {
            message += '\\';
        }
        message += c;
    }
    message += '"';
    return message;
}

std::vector<TStartupMessagePiece> StartupMessagePieces(std::string_view text) {
    if (text.find('\0') != std::string_view::npos) {
        throw std::invalid_argument("a startup notification message cannot hold a NUL byte");
    }
    // Value-initialised pieces: the NUL after the text and the padding come free.
    std::vector<TStartupMessagePiece> pieces(text.size() / StartupMessagePieceSize + 1);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const std::string_view part = text.substr(
            std::min(text.size(), i * StartupMessagePieceSize), StartupMessagePieceSize);
        std::copy(part.begin(), part.end(), pieces[i].begin());
    }
    return pieces;
}

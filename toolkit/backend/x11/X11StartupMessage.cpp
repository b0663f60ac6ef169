#include "toolkit/backend/x11/X11StartupMessage.h"

#include "toolkit/backend/x11/X11QuotedText.h"

#include <algorithm>
#include <stdexcept>

namespace {

// The bytes of the id that its warning quotes, at most.
constexpr std::size_t QuotedPrefixBytes = 32;

} // namespace

std::optional<std::string> StartupIdRefusal(std::string_view startupId) {
    std::string reason;
    if (startupId.size() > StartupIdMaxBytes) {
        reason = "is longer than the " + std::to_string(StartupIdMaxBytes) + " bytes sent";
    } else if (const std::size_t bad = FirstNonUtf8Byte(startupId); bad != std::string_view::npos) {
        reason = "is not UTF-8 from byte " + std::to_string(bad + 1) + " on";
    } else if (startupId.find('\0') != std::string_view::npos) {
        reason = "holds a NUL byte";
    } else {
        return std::nullopt;
    }
    return "the launcher's startup id " + QuotedText(startupId, QuotedPrefixBytes) + " (" +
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

#include "toolkit/backend/x11/X11StartupMessage.h"

#include <algorithm>
#include <stdexcept>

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

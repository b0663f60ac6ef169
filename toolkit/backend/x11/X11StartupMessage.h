#pragma once

// The pure part of startup notification: the text that ends a launch's startup sequence, and
// how a text is cut into the pieces that X client messages of format 8 carry. Kept apart from
// the sending so that it is tested without a server.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The bytes of text one client message of format 8 holds.
inline constexpr std::size_t StartupMessagePieceSize = 20;
using TStartupMessagePiece = std::array<char, StartupMessagePieceSize>;

// `remove: ID="<id>"`: the message that tells the launcher its launch is complete. The id is
// quoted, so its spaces stay part of it, and a backslash goes before every '"' and '\'.
std::string StartupRemoveMessage(std::string_view startupId);

// The text with its terminating NUL, cut into pieces of 20 bytes, the last filled up with NULs:
// the first piece travels as _NET_STARTUP_INFO_BEGIN, the others as _NET_STARTUP_INFO, and the
// receiver knows the end by the NUL. A NUL inside the text would end it early, so such a text
// raises std::invalid_argument.
std::vector<TStartupMessagePiece> StartupMessagePieces(std::string_view text);

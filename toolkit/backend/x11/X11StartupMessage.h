#pragma once

// The pure part of startup notification: which launcher's ids are sent at all, the text that
// ends a launch's startup sequence, and how a text is cut into the pieces that X client messages
// of format 8 carry. Kept apart from the sending so that it is tested without a server.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The longest startup id sent, in bytes. Its message travels in pieces of 20 bytes, one client
// message each, and listeners take messages of about this size: an id of 100 KB would be 5,000
// messages to every client that watches the root window, for a message no one reads.
inline constexpr std::size_t StartupIdMaxBytes = 4096;

// Why the launcher's startup id is not sent, as a sentence for the warning, or nothing when it
// is fine. It must be well-formed UTF-8, since it goes into a UTF8_STRING property and into a
// message that listeners read as UTF-8; hold no NUL, which would end the message early; and be
// at most StartupIdMaxBytes long. The sentence quotes a short prefix of the id, with control
// characters, '"', '\' and bytes that are not UTF-8 escaped, so that whatever the id holds
// reaches the terminal as one line of text.
std::optional<std::string> StartupIdRefusal(std::string_view startupId);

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

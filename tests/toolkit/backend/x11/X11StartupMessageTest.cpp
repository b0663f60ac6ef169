#include "toolkit/backend/x11/X11StartupMessage.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Reads a message back from its pieces as a listener does: bytes up to the first NUL.
std::string Reassembled(const std::vector<TStartupMessagePiece>& pieces) {
    std::string text;
    for (const TStartupMessagePiece& piece : pieces) {
        text.append(piece.data(), piece.size());
    }
    return text.substr(0, text.find('\0'));
}

struct TRemoveCase {
    const char* Name;
    std::string Id;
    std::string Message;
    std::size_t Pieces;
};

TEST(X11StartupMessage, QuotesTheIdAndCutsTheMessageIntoPieces) {
    // `remove: ID=""` is 13 bytes: with the NUL, an id of 6 bytes fills one piece exactly.
    const TRemoveCase cases[] = {
        {"plain id", "e_TIME1", "remove: ID=\"e_TIME1\"", 2},
        {"fills one piece with its NUL", "abcdef", "remove: ID=\"abcdef\"", 1},
        {"one byte more needs a piece for the NUL alone", "abcdefg", "remove: ID=\"abcdefg\"", 2},
        {"quotes", "say \"hi\"", "remove: ID=\"say \\\"hi\\\"\"", 2},
        {"backslashes, not doubled otherwise", "C:\\d\\n", "remove: ID=\"C:\\\\d\\\\n\"", 2},
        {"spaces stay inside the quotes", "a b  c", "remove: ID=\"a b  c\"", 1},
        {"empty", "", "remove: ID=\"\"", 1},
        {"UTF-8 as it is", "запуск_TIME7", "remove: ID=\"запуск_TIME7\"", 2},
        {"long id over several pieces", "host.example.org/evens/4711-0-host_TIME123456789",
         "remove: ID=\"host.example.org/evens/4711-0-host_TIME123456789\"", 4},
    };
    for (const TRemoveCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string message = StartupRemoveMessage(c.Id);
        EXPECT_EQ(message, c.Message);
        const std::vector<TStartupMessagePiece> pieces = StartupMessagePieces(message);
        EXPECT_EQ(pieces.size(), c.Pieces);
        EXPECT_EQ(Reassembled(pieces), message);
        // Everything after the text is NUL, up to the end of the last piece.
        const std::size_t total = pieces.size() * StartupMessagePieceSize;
        for (std::size_t i = message.size(); i < total; ++i) {
            EXPECT_EQ(pieces[i / StartupMessagePieceSize][i % StartupMessagePieceSize], '\0')
                << "byte " << i;
        }
    }
}

TEST(X11StartupMessage, RefusesATextWithANulInside) {
    using namespace std::string_literals;
    EXPECT_THROW(StartupMessagePieces("remove: ID=\"a\0b\""s), std::invalid_argument);
}

} // namespace

/*
 * Checks how a startup id becomes the bytes of a "remove:" message and which ids are refused. One
 * path quotes an id with StartupRemoveMessage, cuts the result with StartupMessagePieces and joins
 * the pieces again to compare them with the text that went in. The other gives raw ids to
 * StartupIdRefusal, where no value means the id may be sent and a string tells why not. The cases
 * are tables walked in a loop under SCOPED_TRACE, so a failed expectation names its row and the
 * later rows still run.
 */
#include "toolkit/backend/x11/X11StartupMessage.h"

#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Reads a message back from its pieces as a listener does: bytes up to the first NUL.
std::string Reassembled(const std::vector<TStartupMessagePiece>& pieces) {
    std::string text;
    for (const TStartupMessagePiece& piece : pieces) {
        // The size is passed along because a piece full of text holds no NUL at which a plain C
        // string copy would stop.
        text.append(piece.data(), piece.size());
    }
    // Without a NUL, find gives npos and substr keeps the whole text, so a missing terminator does
    // not show here; for a text of exactly 20 bytes the expected piece count shows it.
    return text.substr(0, text.find('\0'));
}

struct TRemoveCase {
    const char* Name;
    std::string Id;
    std::string Message;
    // Counts the NUL as well: the 48-byte id gives 13 + 48 + 1 = 62 bytes, which take four pieces
    // of 20.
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
        // With "abcdefg" the text is 20 bytes and total is 40, so i runs from 20 to 39: piece 1,
        // bytes 0 to 19. Since total comes from the pieces returned and not from c.Pieces, a wrong
        // count cannot lead the index out of range.
        for (std::size_t i = message.size(); i < total; ++i) {
            EXPECT_EQ(pieces[i / StartupMessagePieceSize][i % StartupMessagePieceSize], '\0')
                << "byte " << i;
        }
    }
}

TEST(X11StartupMessage, RefusesATextWithANulInside) {
    using namespace std::string_literals;
    // The s suffix keeps the NUL and what follows it; as a plain literal the text would end after
    // the a and there would be nothing to refuse.
    EXPECT_THROW(StartupMessagePieces("remove: ID=\"a\0b\""s), std::invalid_argument);
}

struct TIdCase {
    const char* Name;
    std::string Id;
    // What the refusal must say, or empty when the id is sent.
    std::string Reason;
};

TEST(X11StartupMessage, SendsOnlyIdsOfWellFormedUtf8UpToTheLimit) {
    using namespace std::string_literals;
    const std::string longest(StartupIdMaxBytes, 'a');
    std::string longestWide;
    // The limit is in bytes, not characters: 4096 bytes are 1024 of these four-byte characters.
    // The loop lands exactly on the limit only while that is a multiple of 4.
    while (longestWide.size() < StartupIdMaxBytes) {
        longestWide += "\U0001F600";
    }
    // Positions in the reasons count from 1 and name the first byte of the bad sequence, not the
    // byte that breaks it: F0 9F 98 61 fails at its fourth byte but is reported from byte 1.
    const TIdCase cases[] = {
        {"empty", "", ""},
        {"ASCII", "host/drill/4711-0-host_TIME123", ""},
        {"two, three and four bytes", "\u00E9\u20AC\U0001F600_TIME1", ""},
        {"the ends of the ranges", "\u0080\u07FF\u0800\uD7FF\uE000\uFFFD\U00010000\U0010FFFF", ""},
        {"exactly the limit", longest, ""},
        {"exactly the limit in four-byte characters", longestWide, ""},
        {"one byte past the limit", longest + "a", "is longer than the 4096 bytes sent"},
        {"far past the limit", std::string(120 * 1024, 'x'), "is longer than the 4096 bytes sent"},
        {"a stray continuation byte", "ab\x80", "is not UTF-8 from byte 3 on"},
        {"a lead byte before ASCII 'A'", "\xC3\x41", "is not UTF-8 from byte 1 on"},
        {"a two-byte sequence cut at the end", "id\xC3", "is not UTF-8 from byte 3 on"},
        {"a three-byte sequence cut at the end", "\xE2\x82", "is not UTF-8 from byte 1 on"},
        {"a four-byte sequence cut short by 'a'", "\xF0\x9F\x98\x61",
         "is not UTF-8 from byte 1 on"},
        {"overlong '/' in two bytes (C0)", "\xC0\xAF", "is not UTF-8 from byte 1 on"},
        {"overlong in two bytes (C1)", "\xC1\xBF", "is not UTF-8 from byte 1 on"},
        {"overlong '/' in three bytes", "\xE0\x80\xAF", "is not UTF-8 from byte 1 on"},
        {"overlong U+07FF in three bytes", "\xE0\x9F\xBF", "is not UTF-8 from byte 1 on"},
        {"overlong '/' in four bytes", "\xF0\x80\x80\xAF", "is not UTF-8 from byte 1 on"},
        {"overlong U+FFFF in four bytes", "\xF0\x8F\xBF\xBF", "is not UTF-8 from byte 1 on"},
        {"the first surrogate", "a\xED\xA0\x80", "is not UTF-8 from byte 2 on"},
        {"the last surrogate", "\xED\xBF\xBF", "is not UTF-8 from byte 1 on"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", "is not UTF-8 from byte 1 on"},
        {"a lead byte of no sequence (F5)", "\xF5\x80\x80\x80", "is not UTF-8 from byte 1 on"},
        {"FE and FF", "\xFE\xFF", "is not UTF-8 from byte 1 on"},
        {"Latin-1, not UTF-8", "caf\xE9_TIME1", "is not UTF-8 from byte 4 on"},
        {"a NUL inside", "a\0b"s, "holds a NUL byte"},
    };
    for (const TIdCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::optional<std::string> refusal = StartupIdRefusal(c.Id);
        EXPECT_EQ(refusal.has_value(), !c.Reason.empty()) << refusal.value_or("sent");
        if (refusal && !c.Reason.empty()) {
            // The ") " before and the ";" after pin both ends of the reason, so a longer reason
            // that merely contains the expected words does not pass.
            EXPECT_NE(refusal->find(") " + c.Reason + ";"), std::string::npos) << *refusal;
        }
    }
}

struct TQuoteCase {
    const char* Name;
    std::string Id;
    // The id as the refusal quotes it, up to the byte count.
    std::string Quoted;
};

TEST(X11StartupMessage, TheRefusalQuotesAShortPrefixWithControlsAndBadBytesEscaped) {
    const std::string wide = "\u0437\u0430\u043F\u0443\u0441\u043A"; // 12 bytes
    // Each id here must be one that is refused, by a byte FF or by its length, or there is no text
    // to look at. The count in parentheses is of the raw id, not of its escaped form: the first id
    // has 11 bytes, with U+0085 counting as two.
    const TQuoteCase cases[] = {
        {"bad bytes and controls escaped", "\xFF\n\x1B[31m\x7F\u0085\t",
         "\"\\xFF\\x0A\\x1B[31m\\x7F\\xC2\\x85\\x09\" (11 bytes)"},
        {"quote and backslash escaped, letters as they are", "\"" + wide + "\\\xFF",
         "\"\\\"" + wide + "\\\\\\xFF\" (15 bytes)"},
        {"a long id cut to its first 32 bytes", std::string(100000, 'y'),
         "\"" + std::string(32, 'y') + "\"... (100000 bytes)"},
        // 30 bytes, then a character of 4 that would end past 32: it is left out whole.
        {"no character cut in two", std::string(30, 'z') + "\U0001F600\xFF",
         "\"" + std::string(30, 'z') + "\"... (35 bytes)"},
    };
    for (const TQuoteCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // An id that is not refused gives an empty string, so the search below fails with a
        // message instead of reading an empty optional.
        const std::string refusal = StartupIdRefusal(c.Id).value_or("");
        EXPECT_NE(refusal.find("startup id " + c.Quoted), std::string::npos) << refusal;
        EXPECT_EQ(refusal.find('\n'), std::string::npos) << refusal;
        // Bounds the whole text even for the id of 100000 bytes, so the refusal cannot grow with
        // the id.
        EXPECT_LT(refusal.size(), 300U) << refusal;
    }
}

} // namespace

// The link's reading of an X connection: which silences of the client count as waits for an
// answer, the framing that finds the replies among events, errors and long requests, and the
// first drawing into a mapped window. Each case is a conversation written byte by byte and fed
// whole and again one byte at a time, which must read the same.

#include "tests/support/X11LinkWatch.h"

#include <cctype>
#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using TBytes = std::vector<std::uint8_t>;

// Writes the protocol's words in either byte order.
struct TWriter {
    bool MostSignificantFirst = false;

    void Word16(TBytes& out, std::uint32_t value) const {
        const auto high = std::uint8_t(value >> 8U);
        const auto low = std::uint8_t(value);
        out.push_back(MostSignificantFirst ? high : low);
        out.push_back(MostSignificantFirst ? low : high);
    }
    void Word32(TBytes& out, std::uint32_t value) const {
        Word16(out, MostSignificantFirst ? value >> 16U : value & 0xFFFFU);
        Word16(out, MostSignificantFirst ? value & 0xFFFFU : value >> 16U);
    }

    // The setup with an authorization of name "MIT-MAGIC-COOKIE-1" and 16 bytes of data.
    TBytes Setup() const {
        TBytes out{std::uint8_t(MostSignificantFirst ? 'B' : 'l'), 0};
        Word16(out, 11);
        Word16(out, 0);
        Word16(out, 18);
        Word16(out, 16);
        Word16(out, 0);
        out.resize(out.size() + 20 + 16, 'x'); // the name padded to 20, then the data
        return out;
    }
    // The server's answer to the setup, with 8 more bytes.
    TBytes SetupAnswer() const {
        TBytes out{1, 0};
        Word16(out, 11);
        Word16(out, 0);
        Word16(out, 2);
        out.resize(out.size() + 8, 1); // bytes that look like a reply's type
        return out;
    }
    // A request of the opcode with its first field and words more of payload (of 1s, which
    // look like replies where the framing slips).
    TBytes Request(std::uint8_t opcode, std::uint32_t field, std::uint32_t moreWords = 0) const {
        TBytes out{opcode, 0};
        Word16(out, 2 + moreWords);
        Word32(out, field);
        out.resize(out.size() + 4 * moreWords, 1);
        return out;
    }
    // The same with a BIG-REQUESTS length.
    TBytes BigRequest(std::uint8_t opcode, std::uint32_t field, std::uint32_t moreWords) const {
        TBytes out{opcode, 0};
        Word16(out, 0);
        Word32(out, 3 + moreWords);
        Word32(out, field);
        out.resize(out.size() + 4 * moreWords, 1);
        return out;
    }
    // A 32-byte unit of the type (1 reply, 0 error, 35 generic event, others events) for the
    // sequence number, with extra words after it.
    TBytes Unit(std::uint8_t type, std::uint16_t sequence, std::uint32_t extraWords = 0) const {
        TBytes out{type, 0};
        Word16(out, sequence);
        Word32(out, extraWords);
        out.resize(32 + 4 * extraWords, 1);
        return out;
    }
};

TBytes operator+(TBytes a, const TBytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

constexpr std::uint8_t InternAtom = 16;
constexpr std::uint8_t GetProperty = 20;
constexpr std::uint8_t MapWindow = 8;
constexpr std::uint8_t PutImage = 72;
constexpr std::uint8_t CreateWindow = 1;
constexpr std::uint32_t Window = 0x200001;

// One write of the client, or bytes handed to the client.
struct TStep {
    bool FromClient;
    TBytes Bytes;
};

struct TCase {
    const char* Name;
    bool MostSignificantFirst;
    std::vector<TStep> (*Conversation)(const TWriter&);
    std::vector<std::vector<std::uint8_t>> Waits; // the requests answered in each wait
    std::optional<std::size_t> WaitsBeforeFirstDraw;
};

// Sent request by request, the client's sequence numbers run from 1.
const TCase Cases[] = {
    {"the setup and a batch answered together are two waits",
     false,
     [](const TWriter& w) {
         return std::vector<TStep>{{true, w.Setup()},
                                   {false, w.SetupAnswer()},
                                   {true, w.Request(InternAtom, 0) + w.Request(InternAtom, 0) +
                                              w.Request(GetProperty, 0)},
                                   {false, w.Unit(1, 1) + w.Unit(1, 2)},
                                   {false, w.Unit(1, 3, 5)},
                                   {true, w.Request(MapWindow, Window)}};
     },
     {{0}, {InternAtom, InternAtom, GetProperty}},
     std::nullopt},
    {"events and errors in a silence end no wait",
     false,
     [](const TWriter& w) {
         return std::vector<TStep>{{true, w.Setup()},
                                   {false, w.SetupAnswer()},
                                   {true, w.Request(MapWindow, Window)},
                                   {false, w.Unit(12, 1) + w.Unit(0, 1)},
                                   {true, w.Request(PutImage, Window, 10)}};
     },
     {{0}},
     1},
    {"a generic event's and a reply's extra bytes are no units",
     true,
     [](const TWriter& w) {
         return std::vector<TStep>{{true, w.Setup()},
                                   {false, w.SetupAnswer()},
                                   {true, w.Request(GetProperty, 0)},
                                   {false, w.Unit(35, 1, 16)},
                                   {true, w.Request(InternAtom, 0)},
                                   {false, w.Unit(1, 1, 16) + w.Unit(12, 2)},
                                   {true, w.Request(InternAtom, 0)}};
     },
     {{0}, {GetProperty}},
     std::nullopt},
    {"a big request's length keeps the sequence numbers and fields in step",
     false,
     [](const TWriter& w) {
         return std::vector<TStep>{{true, w.Setup()},
                                   {false, w.SetupAnswer()},
                                   {true, w.Request(MapWindow, Window) +
                                              w.BigRequest(PutImage, Window, 70000) +
                                              w.Request(GetProperty, 0)},
                                   {false, w.Unit(1, 3)},
                                   {true, w.Request(InternAtom, 0)}};
     },
     {{0}, {GetProperty}},
     1},
    {"drawing before the map or into another window is no first frame",
     false,
     [](const TWriter& w) {
         return std::vector<TStep>{
             {true, w.Setup()},
             {false, w.SetupAnswer()},
             {true, w.Request(CreateWindow, Window, 6) + w.Request(PutImage, Window, 4) +
                        w.Request(MapWindow, Window + 1) + w.Request(PutImage, Window, 4)},
             {false, w.Unit(12, 4)},
             {true, w.Request(MapWindow, Window)},
             {true, w.Request(InternAtom, 0)},
             {false, w.Unit(1, 6)},
             {true, w.Request(PutImage, Window, 4)}};
     },
     {{0}, {InternAtom}},
     2},
};

class X11LinkWatchTest : public testing::TestWithParam<TCase> {};

void Check(const TCase& c, bool byteByByte) {
    const auto opened = TLinkClock::now();
    TX11LinkWatch watch(opened);
    std::uint64_t up = 0;
    std::uint64_t down = 0;
    for (const TStep& step : c.Conversation(TWriter{c.MostSignificantFirst})) {
        const std::size_t piece = byteByByte ? 1 : step.Bytes.size();
        for (std::size_t at = 0; at < step.Bytes.size(); at += piece) {
            if (step.FromClient) {
                watch.FromClient(step.Bytes.data() + at, piece, opened);
            } else {
                watch.ToClient(step.Bytes.data() + at, piece, opened);
            }
        }
        (step.FromClient ? up : down) += step.Bytes.size();
    }
    std::vector<std::vector<std::uint8_t>> waits;
    for (const TLinkWait& wait : watch.Waits()) {
        waits.push_back(wait.Opcodes);
    }
    EXPECT_EQ(waits, c.Waits);
    EXPECT_EQ(watch.WaitsBeforeFirstDraw(), c.WaitsBeforeFirstDraw);
    EXPECT_EQ(watch.FirstDrawMilliseconds().has_value(), c.WaitsBeforeFirstDraw.has_value());
    EXPECT_EQ(watch.BytesUp(), up);
    EXPECT_EQ(watch.BytesDown(), down);
}

TEST_P(X11LinkWatchTest, ReadsTheConversationWhole) {
    Check(GetParam(), false);
}

TEST_P(X11LinkWatchTest, ReadsTheSameOneByteAtATime) {
    Check(GetParam(), true);
}

INSTANTIATE_TEST_SUITE_P(Conversations, X11LinkWatchTest, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<TCase>& info) {
                             std::string name;
                             for (const char* p = info.param.Name; *p != '\0'; ++p) {
                                 if (std::isalnum(static_cast<unsigned char>(*p)) != 0) {
                                     name += *p;
                                 }
                             }
                             return name;
                         });

} // namespace

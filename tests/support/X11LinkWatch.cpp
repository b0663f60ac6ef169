/*
 * Turns the two byte streams of an X connection into byte counts, waits and the time of the first
 * draw. FromClient and ToClient each run Frame over their own saved header and skip count, so a
 * write may be cut at any byte. ClientHeader numbers the requests and files their opcodes by
 * sequence number; ServerHeader looks up each reply there and notes its opcode, and the client's
 * next write turns the noted ones into a wait. Bytes must therefore be fed in the order they pass,
 * the client's setup first, as it sets the byte order for both sides.
 */
#include "tests/support/X11LinkWatch.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

constexpr std::size_t RequestHeaderBytes = 4;
// Enough of a request to read the drawables of the drawing requests watched.
constexpr std::size_t RequestFieldBytes = 16;
constexpr std::size_t SetupRequestBytes = 12;
constexpr std::size_t SetupAnswerBytes = 8;
constexpr std::size_t ServerUnitBytes = 32;

constexpr std::uint8_t ReplyType = 1;
constexpr std::uint8_t GenericEventType = 35;

constexpr std::uint8_t MapWindow = 8;
constexpr std::uint8_t CopyArea = 62;
constexpr std::uint8_t PolyFillRectangle = 70;
constexpr std::uint8_t PutImage = 72;

// For example 18 gives 21 / 4 * 4 = 20, while 16 stays 16.
constexpr std::uint64_t PaddedToFour(std::uint64_t bytes) {
    return (bytes + 3U) / 4U * 4U;
}

// Takes what is wanted of a header from the stream, then passes over the rest of its unit; calls
// complete whenever the header has all the bytes wanted, which may ask for more.
template <class TComplete>
void Frame(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& header,
           std::size_t& wanted, std::uint64_t& skip, TComplete complete) {
    while (size > 0) {
        // What one call cannot pass over stays in skip for the next: with 36 to skip and 10 bytes
        // at hand, 26 remain.
        if (skip > 0) {
            const std::size_t passed = std::size_t(std::min<std::uint64_t>(skip, size));
            skip -= passed;
            data += passed;
            size -= passed;
            continue;
        }
        const std::size_t taken = std::min(wanted - header.size(), size);
        header.insert(header.end(), data, data + taken);
        data += taken;
        size -= taken;
        // complete must clear the header or raise wanted; otherwise the next turn would take 0
        // bytes and the loop would never end.
        if (header.size() == wanted) {
            complete();
        }
    }
}

} // namespace

std::uint16_t TX11LinkWatch::Word16(const std::vector<std::uint8_t>& bytes, std::size_t at) const {
    return FMostSignificantFirst ? std::uint16_t((bytes[at] << 8U) | bytes[at + 1])
                                 : std::uint16_t((bytes[at + 1] << 8U) | bytes[at]);
}

// The halves swap places with the byte order too: 01 00 20 00, least significant first, reads as
// 0x0001 and 0x0020 and gives 0x00200001.
std::uint32_t TX11LinkWatch::Word32(const std::vector<std::uint8_t>& bytes, std::size_t at) const {
    const std::uint32_t high = FMostSignificantFirst ? Word16(bytes, at) : Word16(bytes, at + 2);
    const std::uint32_t low = FMostSignificantFirst ? Word16(bytes, at + 2) : Word16(bytes, at);
    return (high << 16U) | low;
}

double TX11LinkWatch::Since(TLinkClock::time_point when) const {
    return std::chrono::duration<double, std::milli>(when - FOpened).count();
}

void TX11LinkWatch::FromClient(const std::uint8_t* data, std::size_t size,
                               TLinkClock::time_point when) {
    if (size == 0) {
        return;
    }
    // Done before the bytes are parsed, so that a first draw in this very write already counts the
    // wait it ended. The exchange empties the list, which keeps one silence to one wait.
    if (!FAnsweredInSilence.empty()) {
        FWaits.push_back({std::exchange(FAnsweredInSilence, {}), Since(when)});
    }
    FBytesUp += size;
    Frame(data, size, FClientHeader, FClientHeaderWanted, FClientSkip, [&] { ClientHeader(when); });
}

void TX11LinkWatch::ToClient(const std::uint8_t* data, std::size_t size,
                             TLinkClock::time_point when) {
    FBytesDown += size;
    Frame(data, size, FServerHeader, FServerHeaderWanted, FServerSkip, [&] { ServerHeader(when); });
}

void TX11LinkWatch::ClientHeader(TLinkClock::time_point when) {
    std::vector<std::uint8_t>& h = FClientHeader;
    if (!FClientSetupDone) {
        // The byte order, the protocol's version, then the lengths of the authorization's name
        // and data, each padded to four bytes.
        FMostSignificantFirst = h[0] == 'B';
        FClientSkip = PaddedToFour(Word16(h, 6)) + PaddedToFour(Word16(h, 8));
        FClientSetupDone = true;
        h.clear();
        FClientHeaderWanted = RequestHeaderBytes;
        return;
    }
    // A length of 0 says that a BIG-REQUESTS length of 32 bits follows the header.
    const bool big = Word16(h, 2) == 0;
    // Returning with the header kept makes Frame call again once it has grown, and the method
    // starts over; nothing may be counted before the last of these returns.
    if (big && h.size() < RequestHeaderBytes + 4) {
        FClientHeaderWanted = RequestHeaderBytes + 4;
        return;
    }
    const std::uint64_t total = 4U * std::uint64_t(big ? Word32(h, 4) : Word16(h, 2));
    // A request of 8 bytes asks for 8, one of 40 for 16. The max keeps a stated length shorter
    // than what is already collected from asking for less.
    const std::size_t fields = std::size_t(
        std::min<std::uint64_t>(std::max<std::uint64_t>(total, h.size()), RequestFieldBytes));
    if (h.size() < fields) {
        FClientHeaderWanted = fields;
        return;
    }
    const std::uint8_t opcode = h[0];
    // Wraps from 65535 to 0 as the protocol's 16-bit numbers do; the first request after the setup
    // is 1.
    ++FSequence;
    FOpcodes[FSequence] = opcode;
    // The fields after the header move by the extra length word of a big request.
    const std::size_t first = big ? 8 : 4;
    // Empty when the request is too short for the field. In a big request the second field ends at
    // 8 + 4 + 4 = 16, just within RequestFieldBytes.
    const auto field = [&](std::size_t at) {
        return first + at + 4 <= h.size() ? std::optional(Word32(h, first + at)) : std::nullopt;
    };
    if (opcode == MapWindow) {
        if (const auto window = field(0)) {
            FMappedWindows.insert(*window);
        }
    }
    std::optional<std::uint32_t> drawnInto;
    if (opcode == PutImage || opcode == PolyFillRectangle) {
        drawnInto = field(0);
    } else if (opcode == CopyArea) {
        // CopyArea names its source first, then the destination.
        drawnInto = field(4);
    }
    if (!FFirstDrawMs && drawnInto && FMappedWindows.contains(*drawnInto)) {
        FFirstDrawMs = Since(when);
        FWaitsBeforeFirstDraw = FWaits.size();
    }
    // The total includes the header: of 40 bytes with 16 collected, 24 are left to skip.
    FClientSkip = total > h.size() ? total - h.size() : 0;
    h.clear();
    FClientHeaderWanted = RequestHeaderBytes;
}

void TX11LinkWatch::ServerHeader(TLinkClock::time_point /*when*/) {
    std::vector<std::uint8_t>& h = FServerHeader;
    if (!FServerSetupDone) {
        // Whatever the answer to the setup says, the client waited for it.
        FServerSkip = 4U * std::uint64_t(Word16(h, 6));
        FServerSetupDone = true;
        FAnsweredInSilence.push_back(0);
        h.clear();
        FServerHeaderWanted = ServerUnitBytes;
        return;
    }
    // The top bit only marks an event sent by another client.
    const std::uint8_t type = h[0] & 0x7FU;
    FServerSkip = 0;
    if (type == ReplyType) {
        // Needs the request to have been read already.
        FAnsweredInSilence.push_back(FOpcodes[Word16(h, 2)]);
        FServerSkip = 4U * std::uint64_t(Word32(h, 4));
    } else if (type == GenericEventType) {
        FServerSkip = 4U * std::uint64_t(Word32(h, 4));
    }
    h.clear();
}

std::string RequestName(std::uint8_t opcode) {
    static const std::array<std::pair<std::uint8_t, const char*>, 16> Names{{
        {0, "connection setup"},
        {3, "GetWindowAttributes"},
        {14, "GetGeometry"},
        {15, "QueryTree"},
        {16, "InternAtom"},
        {17, "GetAtomName"},
        {20, "GetProperty"},
        {23, "GetSelectionOwner"},
        {38, "QueryPointer"},
        {40, "TranslateCoordinates"},
        {43, "GetInputFocus"},
        {47, "QueryFont"},
        {73, "GetImage"},
        {98, "QueryExtension"},
        {101, "GetKeyboardMapping"},
        {119, "GetModifierMapping"},
    }};
    for (const auto& [code, name] : Names) {
        if (code == opcode) {
            return name;
        }
    }
    return (opcode >= 128 ? "extension request " : "request ") + std::to_string(opcode);
}

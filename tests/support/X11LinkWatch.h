#pragma once

// What one X connection says, read from its two byte streams as a link between client and
// server sees them: bytes each way, blocking round trips, and the moment of the first drawing
// into a mapped window.
//
// A blocking round trip is the client waiting for an answer. The link cannot see the client
// wait, only that it falls silent, so the rule is: a silence of the client (from one of its
// writes to the next) counts once when a reply, or the answer to the connection's setup,
// reaches the client during it and the client's next write follows that reply. A client that
// sends a batch and then collects several replies in turn, sending nothing in between, waited
// once for the lot and counts once. A reply that lands while the client is busy with work of
// its own counts too, so the figure never flatters: a program that wants a low count sends
// what it needs to ask early and collects the answers late. Events and errors end no wait: a
// program waiting for an Expose waits for the server's good time, not for an answer.
//
// The streams are parsed only as far as their framing: the setup, then the requests' four-byte
// headers (with BIG-REQUESTS lengths) on the client's side, and on the server's side the
// 32-byte units with the extra length of replies and generic events. Nothing else is trusted.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

using TLinkClock = std::chrono::steady_clock;

// One wait of the client: the requests whose replies reached it meanwhile, and when it ended.
struct TLinkWait {
    std::vector<std::uint8_t> Opcodes; // 0 for the connection's setup
    double MillisecondsIn = 0.0;       // since the connection opened
};

class TX11LinkWatch {
public:
    explicit TX11LinkWatch(TLinkClock::time_point opened) : FOpened(opened) {}

    // Bytes the client wrote, as the link reads them.
    void FromClient(const std::uint8_t* data, std::size_t size, TLinkClock::time_point when);
    // Bytes of the server as they are handed to the client.
    void ToClient(const std::uint8_t* data, std::size_t size, TLinkClock::time_point when);

    std::uint64_t BytesUp() const { return FBytesUp; }
    std::uint64_t BytesDown() const { return FBytesDown; }
    const std::vector<TLinkWait>& Waits() const { return FWaits; }
    // The round trips before the first drawing into a window the client has mapped, and when
    // that drawing came; empty while there has been none.
    std::optional<std::size_t> WaitsBeforeFirstDraw() const { return FWaitsBeforeFirstDraw; }
    std::optional<double> FirstDrawMilliseconds() const { return FFirstDrawMs; }

private:
    void ClientHeader(TLinkClock::time_point when);
    void ServerHeader(TLinkClock::time_point when);
    std::uint16_t Word16(const std::vector<std::uint8_t>& bytes, std::size_t at) const;
    std::uint32_t Word32(const std::vector<std::uint8_t>& bytes, std::size_t at) const;
    double Since(TLinkClock::time_point when) const;

    TLinkClock::time_point FOpened;
    bool FMostSignificantFirst = false;
    std::uint64_t FBytesUp = 0;
    std::uint64_t FBytesDown = 0;

    // The client's side: the header being collected (the setup's, then each request's) and
    // how many bytes of the present unit remain to be passed over.
    bool FClientSetupDone = false;
    std::vector<std::uint8_t> FClientHeader;
    std::size_t FClientHeaderWanted = 12;
    std::uint64_t FClientSkip = 0;
    std::uint16_t FSequence = 0;
    std::vector<std::uint8_t> FOpcodes = std::vector<std::uint8_t>(65536, 0);
    std::set<std::uint32_t> FMappedWindows;

    // The server's side, the same way.
    bool FServerSetupDone = false;
    std::vector<std::uint8_t> FServerHeader;
    std::size_t FServerHeaderWanted = 8;
    std::uint64_t FServerSkip = 0;

    // The replies that have reached the client since its last write, by their requests.
    std::vector<std::uint8_t> FAnsweredInSilence;
    std::vector<TLinkWait> FWaits;
    std::optional<std::size_t> FWaitsBeforeFirstDraw;
    std::optional<double> FFirstDrawMs;
};

// The name of a core request for reports, or "extension N" above the core's opcodes.
std::string RequestName(std::uint8_t opcode);

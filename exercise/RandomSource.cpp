#include "exercise/RandomSource.h"

#include <chrono>

std::uint32_t HighResolutionClockReading() {
    auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    return static_cast<std::uint32_t>(ticks);
}

TClockSeededRandom::TClockSeededRandom(TClock clock) : Clock(std::move(clock)) {}

namespace {
constexpr std::uint64_t PcgMultiplier = 6364136223846793005ULL;
constexpr std::uint64_t PcgIncrement = 1442695040888963407ULL;
} // namespace

void TClockSeededRandom::Randomize() {
    // The seeding sequence of the PCG reference: advance once, add the seed, advance again, so
    // that neighbouring clock readings start far apart.
    State = 0;
    Next();
    State += Clock();
    Next();
}

std::uint32_t TClockSeededRandom::Next() {
    std::uint64_t old = State;
    State = old * PcgMultiplier + PcgIncrement;
    auto xorShifted = static_cast<std::uint32_t>(((old >> 18U) ^ old) >> 27U);
    auto rotation = static_cast<std::uint32_t>(old >> 59U);
    return (xorShifted >> rotation) | (xorShifted << ((32U - rotation) & 31U));
}

std::uint32_t TClockSeededRandom::Draw(std::uint32_t bound) {
    // Taking Next() % bound would favour the low values; rejecting the top partial block of
    // 2^32 keeps every value equally likely.
    std::uint32_t threshold = (0U - bound) % bound; // 2^32 mod bound
    for (;;) {
        std::uint32_t value = Next();
        if (value >= threshold) {
            return value % bound;
        }
    }
}

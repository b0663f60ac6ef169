#pragma once

#include <cstdint>
#include <functional>

// Where a task's randomness comes from. NewTask reseeds the source from the clock once and then
// draws from it; tests put a source of their own in its place.
class TRandomSource {
public:
    virtual ~TRandomSource() = default;
    // Reseeds from a reading of the clock taken now.
    virtual void Randomize() = 0;
    // A whole number from 0 to bound - 1, every value equally likely. bound is at least 1.
    virtual std::uint32_t Draw(std::uint32_t bound) = 0;
};

// The low 32 bits of the system's high-resolution counter.
std::uint32_t HighResolutionClockReading();

// A PCG32 generator seeded from a clock reading, with unbiased bounded draws.
class TClockSeededRandom final : public TRandomSource {
public:
    using TClock = std::function<std::uint32_t()>;
    explicit TClockSeededRandom(TClock clock = HighResolutionClockReading);

    void Randomize() override;
    std::uint32_t Draw(std::uint32_t bound) override;

private:
    std::uint32_t Next();

    TClock Clock;
    std::uint64_t State = 0;
};

#include "exercise/RandomSource.h"

#include <gtest/gtest.h>
#include <vector>

TEST(ClockSeededRandom, DrawsStayBelowTheBound) {
    TClockSeededRandom random([] { return 42U; });
    random.Randomize();
    for (std::uint32_t bound : {1U, 2U, 3U, 900U, 0x80000001U, 0xFFFFFFFFU}) {
        for (int i = 0; i < 1000; ++i) {
            ASSERT_LT(random.Draw(bound), bound) << bound;
        }
    }
}

TEST(ClockSeededRandom, DrawsEveryValueAboutEquallyOften) {
    // A fixed seed makes this deterministic; the chi-square bound is loose enough for any sound
    // generator and far too tight for a biased one (e.g. one that never draws the top value).
    TClockSeededRandom random([] { return 2024U; });
    random.Randomize();
    constexpr std::uint32_t bound = 900;
    constexpr int perValue = 200;
    std::vector<int> counts(bound);
    for (std::uint32_t i = 0; i < bound * perValue; ++i) {
        ++counts[random.Draw(bound)];
    }
    double chiSquare = 0;
    for (int count : counts) {
        double diff = count - perValue;
        chiSquare += diff * diff / perValue;
    }
    // 899 degrees of freedom: mean 899, standard deviation about 42.
    EXPECT_LT(chiSquare, 899 + 6 * 42);
    for (std::uint32_t v = 0; v < bound; ++v) {
        EXPECT_GT(counts[v], 0) << v;
    }
}

TEST(ClockSeededRandom, ReseedingFromTheSameReadingRepeatsTheSequence) {
    std::uint32_t reading = 7;
    TClockSeededRandom random([&reading] { return reading; });
    random.Randomize();
    std::vector<std::uint32_t> first;
    for (int i = 0; i < 20; ++i) {
        first.push_back(random.Draw(900));
    }
    reading = 8;
    random.Randomize();
    std::vector<std::uint32_t> other;
    for (int i = 0; i < 20; ++i) {
        other.push_back(random.Draw(900));
    }
    EXPECT_NE(first, other);
    reading = 7;
    random.Randomize();
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(random.Draw(900), first[i]);
    }
}

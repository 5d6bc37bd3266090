/*
 * Checks the game's random numbers: the raw 64-bit draws, and the whole numbers, fractions,
 * indices and list picks made from them. The generator is one state shared by all callers, so each
 * test seeds it first and does not depend on the order in which tests run. Apart from the test of
 * system seeds the seeds are fixed, so a test gives the same result on every run. Some tests pin
 * exact values, while others check ranges, evenness and edge cases.
 */
#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <climits>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/Random.h"

using engine::Random;

namespace {

// The draws of a seed are part of the game's behaviour (a seeded test run, a replay): these
// values come from the published xoshiro256** and splitmix64 algorithms and must never change.
TEST(Random, OneSeedGivesTheSameKnownDraws) {
    Random::Seed(42);
    EXPECT_EQ(Random::Next(), 0x15780b2e0c2ec716ull);
    EXPECT_EQ(Random::Next(), 0x6104d9866d113a7eull);
    EXPECT_EQ(Random::Next(), 0xae17533239e499a1ull);
    EXPECT_EQ(Random::Next(), 0xecb8ad4703b360a1ull);

    // Seeding again makes the dice start from the same first draw as above, and likewise the
    // numbers below 100.
    Random::Seed(42);
    std::vector<int> dice;
    for (int i = 0; i < 10; ++i) dice.push_back(Random::Int(1, 6));
    EXPECT_EQ(dice, (std::vector<int>{1, 1, 6, 6, 5, 1, 5, 4, 5, 6}));

    Random::Seed(42);
    std::vector<int> below;
    for (int i = 0; i < 10; ++i) below.push_back(Random::Below(100));
    // The first raw draw, 0x15780b2e0c2ec716, ends in 42 when written in decimal and the second in
    // 02, which are the first two numbers here. Another mapping from draws to ranges would change
    // this list even with the generator untouched.
    EXPECT_EQ(below, (std::vector<int>{42, 2, 9, 93, 76, 84, 54, 7, 58, 85}));

    Random::Seed(2026);
    EXPECT_FLOAT_EQ(Random::Float(0.0f, 1.0f), 0.573731541633606f);
    EXPECT_FLOAT_EQ(Random::Float(0.0f, 1.0f), 0.28367945551872253f);
    EXPECT_FLOAT_EQ(Random::Float(0.0f, 1.0f), 0.8125094771385193f);
}

TEST(Random, ReseedingRestartsTheSequence) {
    Random::Seed(7);
    std::vector<uint64_t> first;
    for (int i = 0; i < 5; ++i) first.push_back(Random::Next());
    Random::Seed(7);
    std::vector<uint64_t> again;
    for (int i = 0; i < 5; ++i) again.push_back(Random::Next());
    EXPECT_EQ(first, again);
    Random::Seed(8);
    EXPECT_NE(Random::Next(), first[0]);
}

TEST(Random, SystemSeedsDiffer) {
    Random::SeedFromSystem();
    const uint64_t a = Random::Next();
    Random::SeedFromSystem();
    // Two seeds taken one right after the other must still differ; a seed from a coarse clock
    // could repeat here.
    EXPECT_NE(Random::Next(), a);
}

struct IntRange {
    int lo;
    int hi;
};

TEST(Random, IntStaysInItsInclusiveRangeAndReachesBothEnds) {
    Random::Seed(1);
    for (const IntRange r : {IntRange{1, 6}, IntRange{-3, 3}, IntRange{0, 1}, IntRange{1, 9}, IntRange{-10, -7}}) {
        SCOPED_TRACE(std::to_string(r.lo) + ".." + std::to_string(r.hi));
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int v = Random::Int(r.lo, r.hi);
            ASSERT_GE(v, r.lo);
            ASSERT_LE(v, r.hi);
            seen.insert(v);
        }
        // The values are already known to lie in the range, so this count proves that each of them
        // came up. For -10..-7 it is -7 + 10 + 1 = 4.
        EXPECT_EQ(static_cast<int>(seen.size()), r.hi - r.lo + 1);
    }
}

TEST(Random, BelowStaysUnderNAndReachesNMinusOne) {
    Random::Seed(2);
    for (const int n : {1, 2, 3, 7, 10}) {
        SCOPED_TRACE(n);
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int v = Random::Below(n);
            ASSERT_GE(v, 0);
            ASSERT_LT(v, n);
            seen.insert(v);
        }
        // Every n values from 0 to n - 1 must appear; for n = 1 that is 0 alone.
        EXPECT_EQ(static_cast<int>(seen.size()), n);
    }
}

TEST(Random, DrawsAreNotSkewed) {
    // A fixed seed, so this is a deterministic check against a gross mapping fault (a modulo
    // bias of a third, a lost end), not a statistical gamble.
    Random::Seed(3);
    constexpr int kDraws = 60000;
    std::array<int, 6> counts{};
    for (int i = 0; i < kDraws; ++i) ++counts[static_cast<size_t>(Random::Int(0, 5))];
    // Each face is expected 10000 times, give or take 1000. Chance alone spreads the counts by
    // about 91, so a miss points to the mapping.
    for (const int count : counts) EXPECT_NEAR(count, kDraws / 6, kDraws / 60);
    double sum = 0;
    for (int i = 0; i < kDraws; ++i) sum += Random::Float(-1.0f, 3.0f);
    // The middle of -1..3 is 1. A shifted or shortened range would move the mean away from it.
    EXPECT_NEAR(sum / kDraws, 1.0, 0.02);
}

TEST(Random, DegenerateRanges) {
    Random::Seed(4);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(Random::Int(5, 5), 5);
        EXPECT_EQ(Random::Int(INT_MIN, INT_MIN), INT_MIN);
        // With no valid result to give, Below() and Index() return 0. For an empty list that is
        // not a usable index, so callers have to check the size themselves.
        EXPECT_EQ(Random::Below(0), 0);
        EXPECT_EQ(Random::Below(-5), 0);
        EXPECT_EQ(Random::Below(1), 0);
        EXPECT_EQ(Random::Index(0), 0u);
        EXPECT_EQ(Random::Float(2.5f, 2.5f), 2.5f);
        // Ends in either order.
        const int swapped = Random::Int(7, 3);
        EXPECT_GE(swapped, 3);
        EXPECT_LE(swapped, 7);
        const float f = Random::Float(3.0f, 1.0f);
        EXPECT_GE(f, 1.0f);
        EXPECT_LE(f, 3.0f);
        // The widest spans neither overflow nor leave their range.
        const float wide = Random::Float(-FLT_MAX, FLT_MAX);
        // The distance between these ends is twice FLT_MAX, which is infinite as a float, so the
        // span cannot simply be taken as high minus low in float.
        EXPECT_TRUE(std::isfinite(wide));
        const float tiny = Random::Float(0.1f, 0.3f);
        EXPECT_GE(tiny, 0.1f);
        EXPECT_LE(tiny, 0.3f);
    }
    std::set<int> extremes;
    // The full int range holds 2^32 values, one more than 32 bits can count. Each draw is reduced
    // to its sign, and both signs must turn up.
    for (int i = 0; i < 200; ++i) extremes.insert(Random::Int(INT_MIN, INT_MAX) < 0 ? -1 : 1);
    EXPECT_EQ(extremes.size(), 2u);
}

TEST(Random, PickChoosesEveryElementAndNothingFromAnEmptyList) {
    Random::Seed(5);
    const std::vector<std::string> colours{"Blue", "Red", "Green"};
    std::set<std::string> seen;
    for (int i = 0; i < 300; ++i) {
        const std::string* pick = Random::Pick(colours);
        ASSERT_NE(pick, nullptr);
        // The pick points into the list itself and is not a copy, so it is valid for as long as
        // the list's elements stay in place.
        ASSERT_GE(pick, colours.data());
        ASSERT_LT(pick, colours.data() + colours.size());
        seen.insert(*pick);
    }
    EXPECT_EQ(seen.size(), 3u);

    std::vector<int> empty;
    EXPECT_EQ(Random::Pick(empty), nullptr);

    // A writable list gives a writable element.
    std::array<int, 1> one{9};
    *Random::Pick(one) = 4;
    EXPECT_EQ(one[0], 4);
}

}  // namespace

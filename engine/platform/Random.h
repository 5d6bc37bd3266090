#pragma once
// The game's one random source: xoshiro256** seeded through splitmix64, with our own mapping to
// ranges, so one seed gives the same draws with any standard library. Seeded from the system on
// first use; tests pin it with Seed.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <ranges>

namespace engine {

class Random {
public:
    static void Seed(uint64_t seed);
    static void SeedFromSystem();

    // The raw 64-bit draw.
    static uint64_t Next();
    // Uniform in [lo, hi], both ends included; the ends may come in either order.
    static int Int(int lo, int hi);
    // Uniform in [0, n); 0 when n <= 0.
    static int Below(int n);
    // Uniform in [0, count); 0 when count is 0.
    static size_t Index(size_t count);
    // Uniform in [a, b], both ends included (24 bits of draw); the ends may come in either order.
    static float Float(float a, float b);

    // A uniformly chosen element, or nullptr for an empty list (lvalues only, so the pointer
    // cannot outlive the list in the same expression).
    template <std::ranges::random_access_range R>
    static auto Pick(R& items) -> decltype(std::addressof(*std::ranges::begin(items))) {
        const auto count = static_cast<size_t>(std::ranges::size(items));
        if (count == 0) return nullptr;
        return std::addressof(std::ranges::begin(items)[static_cast<std::ptrdiff_t>(Index(count))]);
    }
};

}  // namespace engine

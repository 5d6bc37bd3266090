#include "engine/platform/Random.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <random>
#include <thread>

namespace engine {

namespace {

uint64_t SplitMix64(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

// Draws come in bursts from the main thread (a big fall takes four per bubble) and seldom from
// anywhere else, so the lock is a flag that spins only when two threads meet.
class SpinLock {
public:
    void lock() {
        while (held_.exchange(true, std::memory_order_acquire))
            while (held_.load(std::memory_order_relaxed)) std::this_thread::yield();
    }
    void unlock() { held_.store(false, std::memory_order_release); }

private:
    std::atomic<bool> held_{false};
};

struct Generator {
    SpinLock guard;
    bool seeded = false;
    uint64_t s[4] = {};

    void SeedLocked(uint64_t seed) {
        // splitmix64 never yields four zero words, the one state xoshiro must avoid.
        for (uint64_t& word : s) word = SplitMix64(seed);
        seeded = true;
    }

    uint64_t NextLocked() {
        if (!seeded) SeedLocked(SystemSeed());
        const uint64_t result = Rotl(s[1] * 5, 7) * 9;
        const uint64_t t = s[1] << 17;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = Rotl(s[3], 45);
        return result;
    }

    // Uniform in [0, n) for n >= 1, without the bias of a plain modulo: draws below 2^64 mod n
    // are thrown back.
    uint64_t BelowLocked(uint64_t n) {
        const uint64_t threshold = (0 - n) % n;
        for (;;) {
            const uint64_t r = NextLocked();
            if (r >= threshold) return r % n;
        }
    }

    static uint64_t SystemSeed() {
        try {
            std::random_device device;
            return (static_cast<uint64_t>(device()) << 32) ^ device();
        } catch (...) {
            // No entropy source: the clock still differs between runs.
            return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                   static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
        }
    }
};

Generator& G() {
    static Generator g;
    return g;
}

}  // namespace

void Random::Seed(uint64_t seed) {
    Generator& g = G();
    std::lock_guard lock(g.guard);
    g.SeedLocked(seed);
}

void Random::SeedFromSystem() {
    Generator& g = G();
    std::lock_guard lock(g.guard);
    g.SeedLocked(Generator::SystemSeed());
}

uint64_t Random::Next() {
    Generator& g = G();
    std::lock_guard lock(g.guard);
    return g.NextLocked();
}

int Random::Int(int lo, int hi) {
    if (lo > hi) std::swap(lo, hi);
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
    Generator& g = G();
    std::lock_guard lock(g.guard);
    return static_cast<int>(static_cast<int64_t>(lo) + static_cast<int64_t>(g.BelowLocked(span)));
}

int Random::Below(int n) {
    if (n <= 0) return 0;
    Generator& g = G();
    std::lock_guard lock(g.guard);
    return static_cast<int>(g.BelowLocked(static_cast<uint64_t>(n)));
}

size_t Random::Index(size_t count) {
    if (count == 0) return 0;
    Generator& g = G();
    std::lock_guard lock(g.guard);
    return static_cast<size_t>(g.BelowLocked(count));
}

float Random::Float(float a, float b) {
    const float lo = std::min(a, b), hi = std::max(a, b);
    uint64_t draw;
    {
        Generator& g = G();
        std::lock_guard lock(g.guard);
        draw = g.NextLocked();
    }
    // The top 24 bits over 2^24 - 1 reach both ends exactly; double keeps hi - lo finite.
    constexpr double kTop = static_cast<double>((uint64_t{1} << 24) - 1);
    const double t = static_cast<double>(draw >> 40) / kTop;
    const double value = static_cast<double>(lo) + (static_cast<double>(hi) - lo) * t;
    return std::clamp(static_cast<float>(value), lo, hi);
}

}  // namespace engine

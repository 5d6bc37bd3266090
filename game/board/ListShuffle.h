#pragma once
// Shuffles lists in place (Fisher-Yates) with one generator shared by every caller.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/platform/Random.h"

namespace Vorrendal {

class ListShuffle {
public:
    // The project's random source: seeded from the system once per process; tests seed it.
    struct Generator {
        // Uniform in [0, n], both ends included.
        int UpTo(int n) const { return engine::Random::Int(0, n); }
        void Seed(uint64_t seed) const { engine::Random::Seed(seed); }
    };
    static constexpr Generator Rng{};

    template <class T> static void Shuffle(std::vector<T>& list) {
        for (size_t i = list.size(); i-- > 1;) {
            const auto k = static_cast<size_t>(Rng.UpTo(static_cast<int>(i)));
            std::swap(list[k], list[i]);
        }
    }
};

}  // namespace Vorrendal

#pragma once
// What every fuzz target shares: log lines go nowhere (a fuzzer runs millions of inputs), and a
// broken promise stops the run as a crash does, so the fuzzer keeps the input.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "engine/core/Log.h"

namespace fuzz_support {

inline void QuietLog() {
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
}

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

[[noreturn]] inline void Broken(const char* promise) {
    std::fprintf(stderr, "broken: %s\n", promise);
    __builtin_trap();
}

inline void Expect(bool holds, const char* promise) {
    if (!holds) Broken(promise);
}

}  // namespace fuzz_support

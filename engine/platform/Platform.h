#pragma once
// Platform facts the game reads as constants.

namespace engine {

// The debug-build flag: debug-only tools are compiled in only when it is set (a CMake option,
// on by default in Debug builds).
#if MARROWICK_DEBUG_BUILD
inline constexpr bool kDebugBuild = true;
#else
inline constexpr bool kDebugBuild = false;
#endif

}  // namespace engine

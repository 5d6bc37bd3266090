#pragma once

namespace Vorrendal {

// The scene the program opens first.
inline constexpr const char* kHomeSceneName = "HomeScreen";

// Builds the home scene; the bootstrap is its first object.
void BuildHomeScene();

}  // namespace Vorrendal

#pragma once
// The player's data folder: MARROWICK_DATA_DIR when set, else $XDG_DATA_HOME/marrowick (an
// absolute XDG_DATA_HOME only), else ~/.local/share/marrowick. Tests and smoke runs always set
// the variable, so they never touch the player's own data.

#include <filesystem>
#include <optional>

namespace engine {

class DataFolder {
public:
    static constexpr const char* kEnvVar = "MARROWICK_DATA_DIR";

    // Where the folder is, without making it; empty when there is no home to put it in.
    static std::filesystem::path Location();
    // The folder, made with mode 0700 (missing parents too) when it does not exist yet; an
    // existing folder keeps its mode. Nothing, with an error line, when it cannot be made.
    static std::optional<std::filesystem::path> Ensure();
};

}  // namespace engine

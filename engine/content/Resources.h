#pragma once
// The designers' data shipped with the game: the resources folder and reading one file of it.
// The folder is MARROWICK_RESOURCES_DIR when set, else "resources" beside the program, where the
// build copies the repository's resources/.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A resource's text, or why there is none. Nothing is logged; the caller knows what the file
// was for and what it falls back to.
struct ResourceText {
    std::optional<std::string> text;
    std::string error;

    explicit operator bool() const { return text.has_value(); }
};

class Resources {
public:
    static constexpr const char* kEnvVar = "MARROWICK_RESOURCES_DIR";

    static std::filesystem::path Folder();

    // The bytes of the file at `relativePath` ("GameConfiguration.json", "Chapters/1.json").
    // Refused: an empty path, an absolute one, one with a ".." part, and one that leads out of
    // the folder through a link.
    static ResourceText ReadText(std::string_view relativePath);
    // The same, refusing a file larger than maxBytes before reading it.
    static ResourceText ReadText(std::string_view relativePath, std::size_t maxBytes);
};

}  // namespace engine

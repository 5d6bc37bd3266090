#pragma once
// The UI's two faces (DejaVu Sans regular and bold), opened once per pixel size and kept. Both the
// headless and the window back end measure through here, so layout is the same in either.
// Main thread only.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Image.h"

namespace engine::ui::Fonts {

// Where DejaVuSans.ttf and DejaVuSans-Bold.ttf live. Changing it closes every open face and lets a
// missing font be reported again.
void SetFolder(const std::filesystem::path& folder);
const std::filesystem::path& Folder();

// False (with one log line naming the package) when a face cannot be opened.
bool Available(int pixelSize, bool bold);
// Advance width of one line of valid UTF-8; 0 when the font is missing.
int MeasureWidth(std::string_view utf8, int pixelSize, bool bold);
// Height of one line of glyphs and the distance between baselines; 0 when the font is missing.
int Height(int pixelSize);
int LineSkip(int pixelSize);
bool HasGlyph(uint32_t codepoint, int pixelSize, bool bold);
// One line rendered anti-aliased in `color`; nothing when the font is missing or the text is empty.
std::optional<engine::Image> Render(std::string_view utf8, int pixelSize, bool bold, Color color);

}  // namespace engine::ui::Fonts

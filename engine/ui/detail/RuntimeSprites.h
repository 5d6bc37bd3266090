#pragma once
// Names for sprites the UI paints at run time (text rasters, cut-out holes). A released name is
// handed out again, so the sprite registry does not grow with every widget ever made.

#include <string>

namespace engine::ui::detail {

std::string AcquireRuntimeSprite();
// Frees the pixels too when the name was given any.
void ReleaseRuntimeSprite(std::string name, bool painted);

}  // namespace engine::ui::detail

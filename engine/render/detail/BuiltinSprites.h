#pragma once
// The procedural look of every sprite name the game uses without art files.

#include <functional>
#include <string>

#include "engine/render/Sprites.h"

namespace engine::detail {

using RegisterSprite = std::function<void(std::string, Sprites::Painter, SpriteBorder)>;
void RegisterBuiltinSprites(const RegisterSprite& add);

}  // namespace engine::detail

#pragma once
// The game's painted sprites on their way to the engine's sprite registry. Each painter is kept
// by name as it goes in, so a screen can name the same picture twice.

#include <map>
#include <string>
#include <utility>

#include "engine/render/Sprites.h"

namespace Vorrendal {

class ArtCatalogue {
public:
    void Add(std::string name, engine::Sprites::Painter painter, engine::SpriteBorder border = {});
    // `name` draws what `of` draws; `of` is added first.
    void Alias(const std::string& name, const std::string& of);

private:
    std::map<std::string, std::pair<engine::Sprites::Painter, engine::SpriteBorder>> painted_;
};

}  // namespace Vorrendal

/*
 * Registers each painter with the engine and keeps a copy by name, so that Alias can register the
 * same painter and border again under a second name.
 */
#include "game/art/ArtCatalogue.h"

#include "engine/core/Log.h"

namespace Vorrendal {

namespace {

const engine::LogArea kLog("Art: ");

}  // namespace

void ArtCatalogue::Add(std::string name, engine::Sprites::Painter painter, engine::SpriteBorder border) {
    // The copy is taken before the moves below, which may leave name and painter empty.
    painted_[name] = {painter, border};
    engine::Sprites::Register(std::move(name), std::move(painter), border);
}

void ArtCatalogue::Alias(const std::string& name, const std::string& of) {
    const auto found = painted_.find(of);
    if (found == painted_.end()) {
        kLog.Error(name + " is to draw as " + of + ", which is not painted; it draws a placeholder");
        return;
    }
    const auto& [painter, border] = found->second;
    painted_[name] = {painter, border};
    engine::Sprites::Register(name, painter, border);
}

}  // namespace Vorrendal

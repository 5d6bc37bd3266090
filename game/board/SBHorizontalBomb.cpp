/*
 * Takes the other bubbles stored in this bubble's row, visible or not, and plays its own explosion
 * sound.
 */
#include "game/board/SBHorizontalBomb.h"

#include "engine/core/Templates.h"
#include "game/board/Level.h"
#include "game/frame/SoundPlayer.h"

namespace Vorrendal {

void SBHorizontalBomb::playExplosionSound() { SoundPlayer::PlaySoundFx("HorizontalBomb", 1); }

// The whole stored row, appended rows and their full width included.
std::vector<Bubble*> SBHorizontalBomb::Resolve(Level& level, Bubble* /*shotBubble*/) {
    isResolved = true;
    std::vector<Bubble*> taken;
    // A bubble without a place in the grid takes nothing, though it already counts as resolved.
    if (Row < 0 || static_cast<size_t>(Row) >= level.Tiles.size()) return taken;
    // Empty cells are skipped, and the bomb leaves itself out of the list.
    for (const auto& cell : level.Tiles[static_cast<size_t>(Row)])
        if (Bubble* b = cell.Get(); b && b != this) taken.push_back(b);
    return taken;
}

ENGINE_REGISTER_TEMPLATE("Board/Bubbles/Special/HorizontalBomb",
                         [] { return BuildSpecialTemplate<SBHorizontalBomb>(SpecialBubbleType::HorizontalBomb)->GetGameObject(); });

}  // namespace Vorrendal

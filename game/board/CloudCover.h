#pragma once
// A cloud over a colour bubble. Its look may change while it sits on the board, so it takes
// back its sprite and drawing order when put away.

#include <string>

#include "engine/core/Object.h"
#include "game/board/BubbleCover.h"

namespace engine {
class SpriteRenderer;
}

namespace Vorrendal {

class ObjectPool;

class CloudCover : public BubbleCover {
public:
    engine::Ref<ObjectPool> destructionFxPool;  // scene data; the game never reads it
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    std::string originalSprite;

protected:
    void OnCreated() override;
    void OnDeactivated() override;
};

}  // namespace Vorrendal

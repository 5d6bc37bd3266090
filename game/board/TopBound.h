#pragma once
// The line the grid hangs from; its world height is the reference of every cell position.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Vorrendal {

class GameScreen;

class TopBound : public engine::Component {
public:
    engine::Ref<GameScreen> gameScreen;  // set in the scene, not read
    std::string refSpriteBranch;         // shown on bird-escape levels

    // Bird-escape levels hang the grid from a branch instead of the plain line.
    void setupAsBranch();

protected:
    void OnDestroyed() override;
};

}  // namespace Vorrendal

#pragma once
// A colour bubble that changes colour after every turn. It starts with its template's colour;
// nothing that hands it out sets one, and its colour stays with it in the pool.

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/board/ColorBubble.h"
#include "game/board/EventRecords.h"
#include "game/frame/EventManager.h"

namespace Vorrendal {

class BlockerChameleonBubble : public ColorBubble, public IEventListener<ETurnCompletedEvent> {
public:
    std::vector<std::string> bubbleSprites;  // by ColorBubbleType
    engine::Ref<engine::SpriteRenderer> bubbleSpriteRenderer;

    // Takes another of the level's colours, drawn uniformly.
    void HandleEvent(ETurnCompletedEvent evt) override;

protected:
    // Shows the colour it has: its renderer got the template's sprite back when it went away.
    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;

private:
    void ShowColour();
    void Unregister();
    bool registered_ = false;
};

}  // namespace Vorrendal

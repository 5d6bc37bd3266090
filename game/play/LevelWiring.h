#pragma once
// The links of a level's turn: the turn resolver, the screen, the scroller, the launcher queue
// and shooter, the factory and pools, the score display, the chef and the HUD goals. The scene,
// the board test fixtures and the benchmarks build their own parts and link them here, so a link
// added later is added once.

namespace engine {
class GameObject;
}

namespace Vorrendal {

class BubbleFactory;
class BubblePool;
class Chef;
class FxPool;
class GameLogic;
class GameScreen;
class GameScroll;
class GameUi;
class HUDGoals;
class ObjectPool;
class PlayerBubbles;
class Shooter;
struct GameConfiguration;

// What a level has of the turn's parts; null for a part it goes without.
struct LevelParts {
    const GameConfiguration* config = nullptr;
    GameLogic* logic = nullptr;
    GameScreen* screen = nullptr;
    GameScroll* scroll = nullptr;
    PlayerBubbles* queue = nullptr;
    Shooter* shooter = nullptr;
    BubbleFactory* factory = nullptr;
    BubblePool* bubblePool = nullptr;
    FxPool* fxPool = nullptr;
    ObjectPool* scoreTextPool = nullptr;
    GameUi* ui = nullptr;
    Chef* chef = nullptr;
    HUDGoals* hudGoals = nullptr;
    engine::GameObject* grid = nullptr;
};

// Links every pair of the given parts that the turn uses; a link with a missing end is left as
// it was.
void WireLevel(const LevelParts& parts);

}  // namespace Vorrendal

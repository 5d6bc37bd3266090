/*
 * Connects the parts of a level by writing each given pointer into the parts that use it. One
 * block per receiving part runs only if that part is present, and inside it each link is made only
 * if its other end is present. The assignments read nothing but the argument, so the order of the
 * blocks does not matter.
 */
#include "game/play/LevelWiring.h"

#include "game/board/BubbleFactory.h"
#include "game/board/BubblePool.h"
#include "game/board/FxPool.h"
#include "game/board/GameLogic.h"
#include "game/board/ObjectPool.h"
#include "game/play/Chef.h"
#include "game/play/GameScreen.h"
#include "game/play/GameScroll.h"
#include "game/play/GameUi.h"
#include "game/play/HUDGoals.h"
#include "game/play/PlayerBubbles.h"
#include "game/play/Shooter.h"

namespace Vorrendal {

void WireLevel(const LevelParts& p) {
    // With only logic and queue given, this block sets playerBubbles, the queue's block sets
    // gameLogic, and the other links of both keep their earlier values.
    if (GameLogic* logic = p.logic) {
        if (p.config) logic->gameConfig = p.config;
        if (p.screen) logic->gameScreen = p.screen;
        if (p.scroll) logic->gameScroll = p.scroll;
        if (p.queue) logic->playerBubbles = p.queue;
        if (p.factory) logic->bubbleFactory = p.factory;
        if (p.ui) logic->gameUi = p.ui;
        if (p.fxPool) logic->fxPool = p.fxPool;
        if (p.scoreTextPool) logic->scoreTextPool = p.scoreTextPool;
        if (p.chef) logic->chef = p.chef;
        if (p.hudGoals) logic->hudGoals = p.hudGoals;
    }
    if (BubbleFactory* factory = p.factory) {
        if (p.logic) factory->GameLogic = p.logic;
        if (p.bubblePool) factory->BubblePool = p.bubblePool;
    }
    if (GameScroll* scroll = p.scroll) {
        // A grid given without a scroller is linked to nothing.
        if (p.screen) scroll->gameScreen = p.screen;
        if (p.grid) scroll->bubbleGrid = p.grid;
    }
    if (Shooter* shooter = p.shooter) {
        if (p.screen) shooter->GameScreen = p.screen;
        if (p.queue) shooter->PlayerBubbles = p.queue;
        if (p.chef) shooter->Chef = p.chef;
    }
    if (PlayerBubbles* queue = p.queue) {
        if (p.config) queue->GameConfig = p.config;
        if (p.screen) queue->GameScreen = p.screen;
        if (p.logic) queue->gameLogic = p.logic;
        if (p.bubblePool) queue->BubblePool = p.bubblePool;
        if (p.factory) queue->BubbleFactory = p.factory;
        if (p.shooter) queue->Shooter = p.shooter;
        if (p.chef) queue->chef = p.chef;
    }
}

}  // namespace Vorrendal

#pragma once
// A level scene's board services, headless: the scene's pools built from their template and
// initialised, a turn resolver, and a factory bound to both, over a fresh key-value store.

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/core/Templates.h"
#include "engine/platform/Random.h"
#include "engine/platform/Screen.h"
#include "engine/storage/PrefsStore.h"
#include "game/board/Bubble.h"
#include "game/board/BubbleFactory.h"
#include "game/board/BubblePool.h"
#include "game/board/FxPool.h"
#include "game/board/GameLogic.h"
#include "game/board/Level.h"
#include "game/board/LevelInfo.h"
#include "game/board/ObjectPool.h"
#include "game/play/GameScreen.h"
#include "game/play/LevelWiring.h"
#include "tests/support/TestRig.h"

namespace bubbles_tests {

class BubblesFixture : public ::testing::Test {
protected:
    BubblesFixture() {
        // Process-wide state a previous case in the same process may have moved.
        engine::PrefsStore::Install(nullptr);
        engine::Screen::ResetSize();
        engine::Random::Seed(20240611);
        Vorrendal::GameLogic::burstBubbleCount = 0;
        Vorrendal::GameScreen::baseOrthographicSize = 0;

        pools = engine::Templates::Load(Vorrendal::BubblePool::kPoolsTemplate).Instantiate();
        for (Vorrendal::ObjectPool* pool : pools->GetComponentsInChildren<Vorrendal::ObjectPool>(true))
            pool->Initialize();
        bubblePool = pools->GetComponentInChildren<Vorrendal::BubblePool>();
        fxPool = pools->GetComponentInChildren<Vorrendal::FxPool>();

        engine::GameObject* screen = rig.World().CreateObject("GameScreen");
        logic = screen->AddComponent<Vorrendal::GameLogic>();
        factory = screen->AddComponent<Vorrendal::BubbleFactory>();
        Vorrendal::WireLevel({.logic = logic, .factory = factory, .bubblePool = bubblePool, .fxPool = fxPool});
    }

    static std::shared_ptr<Vorrendal::LevelInfo> Record(std::initializer_list<Vorrendal::ColorBubbleType> colors,
                                                        int rows = 3, int columns = 11) {
        auto info = std::make_shared<Vorrendal::LevelInfo>();
        info->Number = 7;
        info->Rows = rows;
        info->Columns = columns;
        info->AvailableColors = colors;
        return info;
    }

    // A grid handed to the turn resolver, so bubbles can find their cells.
    std::shared_ptr<Vorrendal::Level> Grid(int rows = 3, int columns = 11) {
        auto level = std::make_shared<Vorrendal::Level>(rows, columns);
        logic->SetGameInfo(level, Record({Vorrendal::ColorBubbleType::Red}, rows, columns), 0.536f, 0.464f,
                           0.536f * static_cast<float>(columns), 1.5f, {}, nullptr);
        return level;
    }

    // Stores the bubble in its cell, as the level screen does.
    static void Place(Vorrendal::Level& level, Vorrendal::Bubble* bubble, int row, int column) {
        bubble->Row = row;
        bubble->Column = column;
        level.Tiles[static_cast<size_t>(row)][static_cast<size_t>(column)] = bubble;
    }

    template <class T> static T* As(engine::GameObject* object) { return object ? object->GetComponent<T>() : nullptr; }

    testing_support::TestRig rig;
    engine::GameObject* pools = nullptr;
    Vorrendal::BubblePool* bubblePool = nullptr;
    Vorrendal::FxPool* fxPool = nullptr;
    Vorrendal::GameLogic* logic = nullptr;
    Vorrendal::BubbleFactory* factory = nullptr;
};

}  // namespace bubbles_tests

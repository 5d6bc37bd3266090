// Bubbles through their pooled lives: what every activation resets, what deactivation gives
// back and to whom, the visibility tests, the shot's flight time, and the templates' shape.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "game/board/BlockerFlyingBubble.h"
#include "game/board/BlockerSpiderWeb.h"
#include "game/board/BubbleCover.h"
#include "game/board/CloudCover.h"
#include "game/board/ColorBubble.h"
#include "game/board/PooledObject.h"
#include "tests/game/board/BubblesFixture.h"

namespace {

using bubbles_tests::BubblesFixture;
using engine::GameObject;
using Vorrendal::Bubble;
using Vorrendal::ColorBubble;
using Vorrendal::ColorBubbleType;
using Vorrendal::CoverType;

using BubbleTest = BubblesFixture;

// Bubbles come through the factory, so they are pooled objects and going back and coming out again
// can be tested on them.
ColorBubble* Red(Vorrendal::BubbleFactory* factory) {
    return factory->CreateBubbleWithColor(ColorBubbleType::Red)->GetComponent<ColorBubble>();
}

// The bubble's own picture is child 0; covers and webs are added after it, so this index stays
// right on a dressed bubble.
engine::SpriteRenderer* SpriteOf(Bubble* b) {
    return b->GetGameObject()->GetChild(0)->GetComponent<engine::SpriteRenderer>();
}

// Both ways back are used, the pool's ReturnObject and the static ReturnToPool. The cell named by
// Row and Column is emptied when it holds this very bubble, and left alone otherwise.
TEST_F(BubbleTest, DeactivationEmptiesOnlyACellThatStillHoldsTheBubble) {
    auto level = Grid();
    ColorBubble* leaving = Red(factory);
    ColorBubble* kept = Red(factory);
    ColorBubble* other = Red(factory);
    Place(*level, leaving, 1, 4);
    Place(*level, kept, 2, 4);
    Place(*level, other, 0, 0);
    // Row and Column now name (0, 0) while the grid still stores the bubble at (1, 4). Clearing by
    // coordinates without comparing the occupant would wipe out `other`.
    leaving->Row = 0;  // its cell was taken over by `other` meanwhile
    leaving->Column = 0;
    leaving->GetGameObject()->GetComponent<Vorrendal::PooledObject>()->Pool->ReturnObject(leaving->GetGameObject());
    EXPECT_EQ(level->Tiles[0][0].Get(), other);
    EXPECT_EQ(level->Tiles[1][4].Get(), leaving);  // not named by its Row and Column any more

    Vorrendal::PooledObject::ReturnToPool(kept->GetGameObject());
    // Here the coordinates and the stored bubble agree, so the cell is freed.
    EXPECT_EQ(level->Tiles[2][4].Get(), nullptr);
}

TEST_F(BubbleTest, AQueuedBubbleLeavesTheGridAloneAndGetsItsSpriteBack) {
    auto level = Grid();
    ColorBubble* placed = Red(factory);
    Place(*level, placed, 0, 0);
    ColorBubble* queued = Red(factory);  // Row and Column -1
    // Changes what the renderer shows but not originalSprite, which is what the return restores
    // from.
    SpriteOf(queued)->SetSprite("bubble/Red/cracked");
    // With Row and Column at -1 there is no cell to empty, so the return must not index the grid
    // with them.
    Vorrendal::PooledObject::ReturnToPool(queued->GetGameObject());
    EXPECT_EQ(SpriteOf(queued)->Sprite(), "bubble/Red");
    EXPECT_EQ(level->Tiles[0][0].Get(), placed);
    EXPECT_EQ(queued->originalSprite, "bubble/Red");
}

// Covers, webs and wings go back to their own pools, and the bubble's flags with them, so
// a launcher bubble never comes out iced.
TEST_F(BubbleTest, ARecycledBubbleComesBackBare) {
    // A cover of None means no cover is added. The last case wears all three kinds at once, to
    // show that giving back one overlay does not make the return miss another.
    struct Case {
        const char* name;
        CoverType cover;
        bool web;
        bool wings;
    };
    const Case cases[] = {
        {"ice", CoverType::Ice, false, false},
        {"cloud", CoverType::Cloud, false, false},
        {"web", CoverType::None, true, false},
        {"wings", CoverType::None, false, true},
        {"all", CoverType::Ice, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ColorBubble* b = Red(factory);
        if (c.cover != CoverType::None) factory->AddCover(b, c.cover);
        if (c.web) factory->AddSpiderWeb(b);
        if (c.wings) factory->AddFlyingWings(b);
        // The flags are set by hand so that finding them false afterwards proves the return
        // cleared them.
        b->hasSpiderWeb = c.web;
        b->isFlyingBubble = c.wings;
        std::vector<GameObject*> overlays;
        // Collected before the return, while they are still children of the bubble. Counting
        // starts at 1 to leave out the bubble's own sprite.
        for (int i = 1; i < b->GetGameObject()->ChildCount(); ++i) overlays.push_back(b->GetGameObject()->GetChild(i));

        Vorrendal::PooledObject::ReturnToPool(b->GetGameObject());
        // The one child left is the sprite.
        EXPECT_EQ(b->GetGameObject()->ChildCount(), 1);
        EXPECT_EQ(b->CoverType, CoverType::None);
        EXPECT_FALSE(b->hasSpiderWeb);
        EXPECT_FALSE(b->isFlyingBubble);
        for (GameObject* o : overlays) {
            auto* pooled = o->GetComponent<Vorrendal::PooledObject>();
            ASSERT_NE(pooled, nullptr);
            // Each overlay must hang under the object of the pool it names itself, not merely be
            // detached from the bubble.
            EXPECT_EQ(o->Parent(), pooled->Pool->GetGameObject());
            // ActiveSelf asks for the overlay's own flag, so an overlay that is merely hidden by
            // an inactive parent does not pass.
            EXPECT_FALSE(o->ActiveSelf());
        }
        // The same object handed out again, now bare.
        ColorBubble* again = Red(factory);
        // Getting the same object back gives the next checks their meaning, since a bubble that
        // never wore anything would be bare anyway.
        EXPECT_EQ(again, b);
        EXPECT_EQ(again->CoverType, CoverType::None);
        EXPECT_EQ(again->GetGameObject()->ChildCount(), 1);
        // Puts the bubble back so the next case starts with it in the pool.
        Vorrendal::PooledObject::ReturnToPool(again->GetGameObject());
    }
}

// Dirties the state a bubble gathers in play, returns it, and takes it out again. The sprite's
// scale is checked while the bubble is in the pool, the other fields after the next activation.
TEST_F(BubbleTest, EveryActivationStartsFromACleanState) {
    ColorBubble* b = Red(factory);
    b->score = 120;
    b->CollidingWithAnotherBubble = true;
    b->IsBeingDestroyed = true;
    b->playColorBubbleSFX = false;
    b->accTime = 3;
    // Explode switches the collider off, as the check below confirms; without that, finding it on
    // after reuse would prove nothing.
    b->Explode();
    b->GetGameObject()->GetChild(0)->SetLocalScale({1.5f, 1.5f, 1});
    EXPECT_FALSE(b->circleCollider->Enabled());
    Vorrendal::PooledObject::ReturnToPool(b->GetGameObject());
    EXPECT_EQ(b->GetGameObject()->GetChild(0)->LocalScale(), engine::Vec3::One());

    ColorBubble* again = Red(factory);
    // The remaining checks read through b, which is right only if the pool handed out the same
    // object.
    ASSERT_EQ(again, b);
    EXPECT_EQ(b->score, 0);  // a removal that assigns no points must not count the last use's
    EXPECT_FALSE(b->CollidingWithAnotherBubble);
    EXPECT_FALSE(b->IsBeingDestroyed);
    EXPECT_TRUE(b->playColorBubbleSFX);
    EXPECT_EQ(b->accTime, 0);
    EXPECT_TRUE(b->circleCollider->Enabled());
}

TEST_F(BubbleTest, ReturningABubbleStopsItsTweens) {
    ColorBubble* b = Red(factory);
    engine::Tween::Move(b->GetGameObject(), {5, 5, 0}, 1.0f);
    rig.Step(6);
    Vorrendal::PooledObject::ReturnToPool(b->GetGameObject());
    // Read after the return, so that whatever the return itself does to the position is not
    // mistaken for a tween still running.
    const engine::Vec3 at = b->GetGameObject()->Position();
    rig.Step(60);
    EXPECT_EQ(b->GetGameObject()->Position(), at);
    // The unchanged position could hide a tween that lives on without moving the bubble, so the
    // tween count is checked as well.
    EXPECT_EQ(engine::Tween::ActiveCount(), 0);
}

TEST_F(BubbleTest, PresentInGridMeansInItsOwnCellAndAboveTheLowerThird) {
    // 160 pixels per unit: world y -2 is screen y 640, a third of 1920.
    GameObject* cam = rig.World().CreateObject("Main Camera");
    cam->SetTag(engine::Camera::kMainCameraTag);
    cam->SetPosition({0, 0, -10});
    // An orthographic size of 6 shows 12 units of height, and 1920 / 12 gives the 160 pixels per
    // unit.
    cam->AddComponent<engine::Camera>()->SetOrthographicSize(6);
    auto level = Grid();
    ColorBubble* b = Red(factory);
    Place(*level, b, 1, 3);

    struct Case {
        float y;
        bool present;
    };
    // The bound is strict: y -2 gives (-2 + 6) * 160 = 640 and is out, while -1.99 gives 641.6 and
    // is in. The bubble's cell does not change in these cases, so height alone decides.
    for (const Case& c : {Case{-2.0f, false}, Case{-1.99f, true}, Case{3.0f, true}, Case{-3.0f, false}}) {
        b->GetGameObject()->SetPosition({0, c.y, 0});
        EXPECT_EQ(b->isPresentInGrid(), c.present) << "y " << c.y;
    }
    // The bubble is at y -3 by now, so these last checks would be false on height alone; what they
    // add is that odd coordinates give an answer without a bad grid access.
    b->Column = 4;  // names a cell that does not hold it
    EXPECT_FALSE(b->isPresentInGrid());
    b->Row = -1;
    EXPECT_FALSE(b->isPresentInGrid());
    b->Row = 40;  // outside the grid's storage
    EXPECT_FALSE(b->isPresentInGrid());
}

TEST_F(BubbleTest, VisibleWhenTheLowerEdgeIsBelowTheTopOfTheView) {
    // Called for the tile size it hands to the turn resolver; the returned grid is not needed.
    Grid();  // tile height 0.464
    // A static the fixture sets to 0 for each test, so the view's half height has to be given
    // here.
    Vorrendal::GameScreen::baseOrthographicSize = 5;
    ColorBubble* b = Red(factory);
    b->GetGameObject()->SetPosition({0, 5.2f, 0});
    // Half a tile is 0.232, so the lower edge is at 5.2 - 0.232 = 4.968, just under the view's top
    // at 5. At 5.3 it is at 5.068 and the bubble is out of sight.
    EXPECT_TRUE(b->isVisible());
    b->GetGameObject()->SetPosition({0, 5.3f, 0});
    EXPECT_FALSE(b->isVisible());

    // Without a turn resolver there is no tile size to go by; the answer is false with an error
    // logged, not a crash.
    b->gameLogic.Reset();
    EXPECT_FALSE(b->isVisible());
    EXPECT_TRUE(rig.HasLog(engine::LogLevel::Error, "Error: Game logic is "));
}

// Segment lengths are added up and divided by a speed of 30. The second path is 5 + 6 = 11 units
// long. A path of one point or none has no segment and takes no time.
TEST_F(BubbleTest, TheFlightTimeIsThePathsPlaneLengthOverTheShotSpeed) {
    struct Case {
        std::vector<engine::Vec3> path;
        float seconds;
    };
    const Case cases[] = {
        {{{0, 0, 0}, {3, 4, 9}}, 5.0f / 30.0f},  // z is ignored
        {{{0, 0, 0}, {3, 4, 0}, {3, 10, 0}}, 11.0f / 30.0f},
        {{{1, 1, 0}}, 0},
        {{}, 0},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(Bubble::getDurationForPath(c.path), c.seconds);
}

// Each kind's template: the Bubble part on the root with its collider, the named sprite first
// with an animator for the explosion and the fall.
TEST_F(BubbleTest, TemplatesHaveTheSharedBubbleShape) {
    struct Case {
        const char* path;
        const char* sprite;
    };
    const Case cases[] = {
        {"Board/Bubbles/Color/Red", "bubble/Red"},
        {"Board/Bubbles/Color/Yellow", "bubble/Yellow"},
        {"Board/Bubbles/Collectable/Recipe", "collectable/Recipe"},
        {"Board/Bubbles/Blocker/IronBubble", "blocker/IronBubble"},
        {"Board/Bubbles/Blocker/SpiderWeb", "blocker/SpiderWeb"},
        {"Board/Bubbles/Blocker/Chameleon", "blocker/Chameleon/Red"},
        {"Board/Bubbles/Blocker/FlyingBubble", "blocker/FlyingBubble"},
        {"Board/Bubbles/Special/Bomb", "special/Bomb"},
        {"Board/Bubbles/Special/HorizontalBomb", "special/HorizontalBomb"},
        {"Board/Bubbles/Special/DirectionalLineBlast", "special/DirectionalLineBlast"},
        {"Board/Bubbles/Special/FireCrackers", "special/FireCrackers"},
        {"Board/Bubbles/Special/TintBomb", "special/TintBomb"},
        {"Board/Bubbles/Special/ColorBomb", "special/ColorBomb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Instantiated straight from the template, past the factory and its pools, so what is
        // checked is the template's own shape.
        GameObject* o = engine::Templates::Load(c.path).Instantiate();
        ASSERT_NE(o, nullptr);
        EXPECT_NE(o->GetComponent<Bubble>(), nullptr);
        EXPECT_EQ(o->Layer(), "Bubble");
        auto* collider = o->GetComponent<engine::CircleCollider2D>();
        ASSERT_NE(collider, nullptr);
        EXPECT_FLOAT_EQ(collider->Radius(), 0.285f);
        GameObject* sprite = o->GetChild(0);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->GetComponent<engine::SpriteRenderer>()->Sprite(), c.sprite);
        auto* animator = sprite->GetComponent<engine::Animator>();
        ASSERT_NE(animator, nullptr);
        // The parameter's kind is part of the check, so a flag or number of the same name would
        // not do.
        EXPECT_TRUE(animator->HasParameter("Explode", engine::AnimatorParameterType::Trigger));
        EXPECT_TRUE(animator->HasParameter("Falling", engine::AnimatorParameterType::Trigger));
        // The bubble's stored renderer must be the one on child 0, so that code going by the
        // member and code going by the child change the same picture.
        EXPECT_EQ(o->GetComponent<Bubble>()->spriteRenderer.Get(), sprite->GetComponent<engine::SpriteRenderer>());
    }
}

// The cover is added first, so it takes index 1, right behind the sprite, and the web follows at
// 2. Code that looks for a cover by index depends on that order.
TEST_F(BubbleTest, ACoverIsTheSecondChildAndOverlaysFollow) {
    ColorBubble* b = Red(factory);
    factory->AddCover(b, CoverType::Cloud);
    factory->AddSpiderWeb(b);
    GameObject* o = b->GetGameObject();
    ASSERT_EQ(o->ChildCount(), 3);
    EXPECT_NE(o->GetChild(1)->GetComponent<Vorrendal::BubbleCover>(), nullptr);
    EXPECT_EQ(o->GetChild(1)->LocalPosition(), (engine::Vec3{0, 0, 0}));
    EXPECT_NE(o->GetChild(2)->GetComponent<Vorrendal::BlockerSpiderWeb>(), nullptr);
    // The web is a Bubble in its own right, so the factory has to bind the turn resolver to it as
    // well.
    EXPECT_EQ(o->GetChild(2)->GetComponent<Bubble>()->gameLogic.Get(), logic);
}

TEST_F(BubbleTest, ACloudTakesBackItsLookWhenPutAway) {
    ColorBubble* b = Red(factory);
    factory->AddCover(b, CoverType::Cloud);
    // Fetched before the return, since the cloud then leaves the bubble for its own pool.
    GameObject* cloud = b->GetGameObject()->GetChild(1);
    auto* renderer = cloud->GetComponent<engine::SpriteRenderer>();
    renderer->SetSprite("cover/Cloud/torn");
    renderer->SetSortingOrder(7);
    // The bubble is what gets returned; the cloud is put away along with it and restores both its
    // sprite and its sorting order.
    Vorrendal::PooledObject::ReturnToPool(b->GetGameObject());
    EXPECT_EQ(renderer->Sprite(), "cover/Cloud");
    EXPECT_EQ(renderer->SortingOrder(), 2);
}

}  // namespace

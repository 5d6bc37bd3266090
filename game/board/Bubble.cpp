/*
 * Carries a bubble through one use: a clean start, a flight as shot or booster, and a return to
 * the pool with its cell, sprite and overlays given back. Shoot branches on the booster component:
 * some shots fly the path and hand their hits to GameLogic on landing, while the tap, beam and
 * hook act on the touched bubbles at once or through a timed sequence. Callbacks hold refs, not
 * raw pointers, and test them when they fire, since a bubble may have left the board by then.
 */
#include "game/board/Bubble.h"

#include <algorithm>
#include <cstddef>

#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "game/board/BlockerBubble.h"
#include "game/board/BlockerFlyingBubble.h"
#include "game/board/BlockerSpiderWeb.h"
#include "game/board/BubbleCover.h"
#include "game/board/CollectableBubble.h"
#include "game/board/ColorBubble.h"
#include "game/board/GameLogic.h"
#include "game/board/Level.h"
#include "game/board/ObjectPool.h"
#include "game/board/PooledObject.h"
#include "game/board/PooledRef.h"
#include "game/board/ScoreManager.h"
#include "game/frame/AnimationConstants.h"
#include "game/play/GameScreen.h"
#include "game/play/HammerAnim.h"
#include "game/play/IGBBeamBubble.h"
#include "game/play/IGBBubble.h"
#include "game/play/IGBHook.h"

namespace Vorrendal {

namespace {

const engine::LogArea kLog("Bubble: ");

}  // namespace

namespace {
// The grid cell a bubble names, when it lies inside the grid's storage.
engine::Ref<Bubble>* CellOf(Level& level, int row, int column) {
    // An unplaced bubble has Row and Column -1 and gets null here. Negatives are refused before
    // the casts to an unsigned type, and the column is checked against its own row, so rows may
    // differ in length.
    if (row < 0 || column < 0 || static_cast<size_t>(row) >= level.Tiles.size()) return nullptr;
    auto& cells = level.Tiles[static_cast<size_t>(row)];
    if (static_cast<size_t>(column) >= cells.size()) return nullptr;
    return &cells[static_cast<size_t>(column)];
}
}  // namespace

Bubble::Bubble() = default;

ColorBubble* Bubble::colorBubble() const { return colorBubble_.Get(); }

void Bubble::colorBubble(ColorBubble* value) { colorBubble_ = value; }

// Looks the components up once per pooled object rather than once per use. The sprite found now is
// the one OnDeactivated puts back, so it must be read before anything changes it.
void Bubble::OnCreated() {
    circleCollider = GetComponent<engine::CircleCollider2D>();
    engine::SpriteRenderer* renderer = GetComponentInChildren<engine::SpriteRenderer>(true);
    spriteRenderer = renderer;
    if (renderer) originalSprite = renderer->Sprite();
    mainCamera = engine::Camera::Main();
    colorBubble_ = GetComponent<ColorBubble>();
}

void Bubble::OnActivated() {
    CollidingWithAnotherBubble = false;
    // Explode switches the collider off, so a reused bubble needs it switched on again.
    SetColliderEnabled(true);
    IsBeingDestroyed = false;
    // Not every removal assigns points, so an earlier use's must not linger.
    score = 0;
}

// Tweens are killed first, so that no flight of this use goes on moving the object in its next
// one. Row and Column must still name the old cell here, or the grid would keep a reference to a
// pooled bubble.
void Bubble::OnDeactivated() {
    engine::Tween::KillTweensOf(GetGameObject());
    if (GameLogic* logic = gameLogic.Get(); logic && logic->level) {
        // Only a cell that still holds this bubble: another may have taken it since.
        engine::Ref<Bubble>* cell = CellOf(*logic->level, Row, Column);
        // Compares identity, not just position: if bubble A has left and B now sits in the cell,
        // returning A must not empty it.
        if (cell && cell->Get() == this) cell->Reset();
    }
    if (engine::SpriteRenderer* renderer = spriteRenderer.Get()) renderer->SetSprite(originalSprite);
    ReturnOverlays();
}

void Bubble::ReturnOverlays() {
    engine::GameObject* self = GetGameObject();
    // When the object itself is about to be destroyed, its overlays stay attached and just the
    // flags are cleared.
    if (!self->IsDestroyRequested()) {
        // The overlays are gathered before the first one is returned, because a return may change
        // the child list being walked. Refs are used so that one which disappears meanwhile is
        // skipped.
        std::vector<engine::Ref<engine::GameObject>> overlays;
        // The bubble's own sprite is never an overlay; most bubbles have no other child.
        const engine::SpriteRenderer* ownSprite = spriteRenderer.Get();
        const engine::GameObject* spriteObject = ownSprite ? ownSprite->GetGameObject() : nullptr;
        for (engine::GameObject* child : self->Children()) {
            if (child == spriteObject) continue;
            if (child->GetComponent<BubbleCover>() || child->GetComponent<BlockerSpiderWeb>() ||
                child->GetComponent<BlockerFlyingBubble>())
                overlays.emplace_back(child);
        }
        for (const auto& ref : overlays) {
            engine::GameObject* overlay = ref.Get();
            if (overlay && !PooledObject::ReturnToPool(overlay))
                kLog.Warning("overlay '" + overlay->Name() + "' has no pool to go back to");
        }
    }
    hasSpiderWeb = false;
    isFlyingBubble = false;
}

void Bubble::ShowExplosionFx(FxPool* /*fxPool*/) {}

// A pool that has no object to give is treated like a missing one: no effect is shown.
void Bubble::ShowEffectFrom(ObjectPool* pool) {
    if (!pool) return;
    if (engine::GameObject* fx = pool->GetObject()) fx->SetPosition(GetGameObject()->Position());
}

// Sums the straight pieces, so (0,0), (3,4), (3,10) gives 5 + 6 = 11 units, divided by the shot
// speed. An empty path or a single point gives 0.
float Bubble::getDurationForPath(const std::vector<engine::Vec3>& path) {
    float length = 0;
    for (size_t i = 1; i < path.size(); ++i) length += engine::Distance(path[i - 1].XY(), path[i].XY());
    return length / AnimationConstants::shootSpeed;
}

namespace {

// Catmull-Rom bends the flight smoothly through the points, while linear keeps sharp corners at
// each bounce.
engine::PathOptions FlightPath(bool smooth) {
    engine::PathOptions options;
    options.type = smooth ? engine::PathType::CatmullRom : engine::PathType::Linear;
    options.mode = engine::PathMode::Full3D;
    return options;
}

// Wraps the raw pointers for use after a delay: a PooledRef reads as null once its bubble has gone
// back to the pool.
std::vector<PooledRef<Bubble>> Hits(const std::vector<Bubble*>& collidedBubbles) {
    return std::vector<PooledRef<Bubble>>(collidedBubbles.begin(), collidedBubbles.end());
}

}  // namespace

// The caller's lists are needed just during this call, because whatever runs later works on its
// own copies.
void Bubble::Shoot(const std::vector<engine::Vec3>& path, const std::vector<Bubble*>& collidedBubbles) {
    engine::GameObject* self = GetGameObject();
    const engine::Ref<Bubble> shot(this);
    const engine::Ref<GameLogic> logicRef = gameLogic ? gameLogic : GameLogic::Instance;
    const float d = getDurationForPath(path);
    IGBBubble* booster = self->GetComponent<IGBBubble>();
    // Runs when the flight ends. The captures are copied to locals first, because HandleMatches
    // may recycle the shot, which kills its tweens and could destroy this closure while it is
    // still running.
    auto handOver = [shot, logicRef, hits = Hits(collidedBubbles)] {
        const auto touched = hits;
        const engine::Ref<Bubble> bubble = shot;
        const engine::Ref<GameLogic> resolver = logicRef;
        // Both refs are read again on each pass, since resolving one hit may remove the shot or
        // the next hit. Once the shot is gone, the remaining hits are dropped.
        for (const auto& h : touched) {
            GameLogic* logic = resolver.Get();
            Bubble* b = bubble.Get();
            if (!logic || !b) return;
            if (Bubble* hit = h.Get()) logic->HandleMatches(b, hit);
        }
    };
    GameLogic* logic = logicRef.Get();
    // These travel the aimed path and resolve on arrival. An ordinary shot takes the smooth curve,
    // a booster the straight pieces.
    if (!booster || booster->Type == IGBBubbleType::ColorBomb || booster->Type == IGBBubbleType::RainbowBubble ||
        booster->Type == IGBBubbleType::HorizontalBomb) {
        if (booster && booster->Type == IGBBubbleType::ColorBomb)
            booster->StartRoutine(booster->setupRotationAnimation(path));
        engine::Tween::Path(self, path, d, FlightPath(!booster)).SetLink(self).OnComplete(handOver);
        return;
    }
    // From here on the booster acts on what it touched, so without a target nothing happens. The
    // reads of collidedBubbles[0] below depend on this test.
    if (!logic || collidedBubbles.empty()) return;
    if (booster->Type == IGBBubbleType::TapAndBlast) {
        // The hammer does not fly: it is placed on the first touched bubble immediately.
        self->SetPosition(collidedBubbles[0]->GetGameObject()->Position());
        if (auto* hammer = self->GetComponent<HammerAnim>()) hammer->StartRoutine(hammer->destroyPostAnimation());
        if (logic->scoreManager) logic->scoreManager->setBubblesBurstScore(collidedBubbles, this);
        // Validated now, so nothing else takes them while the hammer falls.
        const auto targets = Hits(logic->getValidExplosionBubbles(collidedBubbles));
        engine::Sequence sequence = engine::Sequence::Create();
        sequence.SetLink(self);
        sequence.AppendInterval(0.4f);
        // A PooledRef to the booster shows whether this same use is still going on after the 0.4
        // seconds.
        sequence.AppendCallback([hammer = PooledRef<Bubble>(this), logicRef, targets] {
            const auto list = targets;
            if (!hammer) {
                // The booster went back to its pool before its blow fell: its targets are free again.
                for (const auto& t : list)
                    if (Bubble* b = t.Get()) b->IsBeingDestroyed = false;
                return;
            }
            const engine::Ref<GameLogic> resolver = logicRef;
            // Targets that were recycled or made inactive during the wait are left out, so the
            // explosion gets just those still on the board.
            std::vector<Bubble*> live;
            for (const auto& t : list)
                if (Bubble* b = t.Get(); b && b->GetGameObject()->ActiveInHierarchy()) live.push_back(b);
            if (GameLogic* l = resolver.Get()) l->RingExplodeBubbles(live, 0.05f);
        });
        return;
    }
    if (booster->Type == IGBBubbleType::Beam) {
        // The beam is taken out of its own list, so that it neither scores for nor explodes
        // itself. Its explosion starts in this call, with no waiting sequence.
        std::vector<Bubble*> list;
        for (Bubble* b : collidedBubbles)
            if (b != this) list.push_back(b);
        if (auto* beam = dynamic_cast<IGBBeamBubble*>(booster)) beam->StartRoutine(beam->destroyPostAnimation());
        if (logic->scoreManager) logic->scoreManager->setBubblesBurstScore(list, this);
        logic->RingExplodeBubbles(logic->getValidExplosionBubbles(list), 0);
        return;
    }
    // The hook: out to the hooked bubble, then back with it.
    Bubble* hooked = collidedBubbles[0];
    engine::GameObject* hookedObject = hooked->GetGameObject();
    // With an empty path the hook starts from where it stands.
    const engine::Vec3 p0 = path.empty() ? self->Position() : path[0];
    // The hook stops below the bubble's centre: for a centre at y 5 the target is y 4.46.
    const engine::Vec3 target = hookedObject->Position() - engine::Vec3{0, 0.54f, 0};
    const std::vector<engine::Vec3> outbound{p0, target};
    // The time has a floor of 0.3 seconds, which keeps a short throw visible. At a speed of 10,
    // for example, 2 units would need 0.2 and get 0.3, while 6 units get 0.6.
    const float d1 = std::max(0.3f, engine::Distance(p0, target) / AnimationConstants::hookSpeed);
    const std::vector<engine::Vec3> back{target, p0};
    const std::vector<engine::Vec3> pulled{hookedObject->Position(), p0};
    const float d2 = std::max(0.3f, engine::Distance(pulled[0], pulled[1]) / AnimationConstants::hookSpeed);
    auto* hook = dynamic_cast<IGBHook*>(booster);
    engine::Sequence sequence = engine::Sequence::Create();
    sequence.SetLink(self);
    sequence.Append(engine::Tween::Path(self, outbound, d1, FlightPath(true)));
    if (hook) hook->PathVector(outbound);
    const PooledRef<IGBHook> hookRef(hook);
    const PooledRef<Bubble> hookedRef(hooked);
    // Fires when the hook arrives. Either ref may be null by then, and handleBubbleHooked is
    // called even when the bubble is gone.
    sequence.AppendCallback([hookRef, logicRef, hookedRef] {
        const PooledRef<IGBHook> h = hookRef;
        const engine::Ref<GameLogic> resolver = logicRef;
        const PooledRef<Bubble> t = hookedRef;
        if (IGBHook* component = h.Get()) component->StartRoutine(component->runAnim());
        if (GameLogic* l = resolver.Get()) l->handleBubbleHooked(t.Get());
    });
    auto* blocker = BubbleAs<BlockerBubble>(hooked);
    if ((blocker && blocker->Type == BlockerBubbleType::IronBubble) || BubbleAs<CollectableBubble>(hooked)) {
        logic->RingExplodeBubbles(logic->getValidExplosionBubbles(collidedBubbles), 0.05f);
    } else if (!blocker && hooked->hasSpiderWeb) {
        // The flag and the overlay go together, since the rules of the turn read the flag and not
        // the child object. This happens at launch, before the hook arrives.
        hooked->hasSpiderWeb = false;
        for (engine::GameObject* child : hookedObject->Children())
            if (child->GetComponent<BlockerSpiderWeb>()) {
                PooledObject::ReturnToPool(child);
                // Stops at once, because returning the web may have changed the list this loop
                // walks.
                break;
            }
    }
    // Both start back together, so the bubble travels with the hook.
    sequence.AppendInterval(0.15f);
    // The way back covers the same distance as the way out, so it takes d1 again. The bubble
    // starts from its own centre and therefore has its own time, d2.
    sequence.Append(engine::Tween::Path(self, back, d1, FlightPath(true)));
    sequence.Join(engine::Tween::Path(hookedObject, pulled, d2, FlightPath(true)));
    sequence.AppendCallback([] {});
}

// Takes a fixed 0.2 seconds whatever the length of the path. The touched bubbles matter just for
// the hammer, which is passed on to Shoot; other shots go to HandleTopRowMatches alone.
void Bubble::ShootTopRow(const std::vector<engine::Vec3>& path, const std::vector<Bubble*>& collidedBubbles) {
    engine::GameObject* self = GetGameObject();
    if (IGBBubble* booster = self->GetComponent<IGBBubble>(); booster && booster->Type == IGBBubbleType::TapAndBlast) {
        Shoot(path, collidedBubbles);
        return;
    }
    const engine::Ref<Bubble> shot(this);
    const engine::Ref<GameLogic> logicRef = gameLogic ? gameLogic : GameLogic::Instance;
    engine::Tween::Path(self, path, 0.2f, FlightPath(true)).SetLink(self).OnComplete([shot, logicRef] {
        const engine::Ref<Bubble> bubble = shot;
        const engine::Ref<GameLogic> resolver = logicRef;
        if (GameLogic* logic = resolver.Get(); logic && bubble) logic->HandleTopRowMatches(bubble.Get());
    });
}

// Takes the bubble out of collisions and nothing more: it keeps its cell and its place until it is
// returned to the pool.
void Bubble::Explode() { SetColliderEnabled(false); }

void Bubble::SetColliderEnabled(bool enabled) {
    if (engine::CircleCollider2D* collider = circleCollider.Get()) collider->SetEnabled(enabled);
}

bool Bubble::isVisible() {
    GameLogic* logic = gameLogic.Get();
    if (!logic) {
        engine::Log::Error("Error: Game logic is ");
        return false;
    }
    // Works in world units without asking the camera. With a tile height of 1 and a size of 5, a
    // centre at 5.4 has its lower edge at 4.9 and is visible, while one at 5.5 reaches exactly 5
    // and is not.
    return GetGameObject()->Position().y + logic->layoutInfo.TileHeight * -0.5f < GameScreen::baseOrthographicSize;
}

bool Bubble::isPresentInGrid() {
    GameLogic* logic = gameLogic.Get();
    if (!logic || !logic->level) return false;
    // Having a Row and Column is not enough: the cell must hold this very bubble, so one that was
    // replaced there fails.
    engine::Ref<Bubble>* cell = CellOf(*logic->level, Row, Column);
    if (!cell || cell->Get() != this) return false;
    // The camera found at creation may be gone by now, so it is looked up again when its ref is
    // empty.
    if (!mainCamera) mainCamera = engine::Camera::Main();
    engine::Camera* camera = mainCamera.Get();
    if (!camera) return false;
    const float screenY = camera->WorldToScreenPoint(GetGameObject()->Position()).y;
    return screenY > static_cast<float>(engine::Screen::Height() / 3);
}

}  // namespace Vorrendal

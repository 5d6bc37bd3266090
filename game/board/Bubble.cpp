#include "game/board/Bubble.h"

#include <cstddef>

#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "game/board/BlockerFlyingBubble.h"
#include "game/board/BlockerSpiderWeb.h"
#include "game/board/BubbleCover.h"
#include "game/board/ColorBubble.h"
#include "game/board/GameLogic.h"
#include "game/board/Level.h"
#include "game/board/ObjectPool.h"
#include "game/board/PooledObject.h"
#include "game/play/AnimationConstants.h"
#include "game/play/GameScreen.h"

namespace Vorrendal {

namespace {
// The grid cell a bubble names, when it lies inside the grid's storage.
engine::Ref<Bubble>* CellOf(Level& level, int row, int column) {
    if (row < 0 || column < 0 || static_cast<size_t>(row) >= level.Tiles.size()) return nullptr;
    auto& cells = level.Tiles[static_cast<size_t>(row)];
    if (static_cast<size_t>(column) >= cells.size()) return nullptr;
    return &cells[static_cast<size_t>(column)];
}
}  // namespace

Bubble::Bubble() = default;

ColorBubble* Bubble::colorBubble() const { return colorBubble_.Get(); }

void Bubble::colorBubble(ColorBubble* value) { colorBubble_ = value; }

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
    SetColliderEnabled(true);
    IsBeingDestroyed = false;
    // Not every removal assigns points, so an earlier use's must not linger.
    score = 0;
}

void Bubble::OnDeactivated() {
    engine::Tween::KillTweensOf(GetGameObject());
    if (GameLogic* logic = gameLogic.Get(); logic && logic->level) {
        // Only a cell that still holds this bubble: another may have taken it since.
        engine::Ref<Bubble>* cell = CellOf(*logic->level, Row, Column);
        if (cell && cell->Get() == this) cell->Reset();
    }
    if (engine::SpriteRenderer* renderer = spriteRenderer.Get()) renderer->SetSprite(originalSprite);
    ReturnOverlays();
}

void Bubble::ReturnOverlays() {
    engine::GameObject* self = GetGameObject();
    if (!self->IsDestroyRequested()) {
        std::vector<engine::Ref<engine::GameObject>> overlays;
        for (engine::GameObject* child : self->Children())
            if (child->GetComponent<BubbleCover>() || child->GetComponent<BlockerSpiderWeb>() ||
                child->GetComponent<BlockerFlyingBubble>())
                overlays.emplace_back(child);
        for (const auto& ref : overlays) {
            engine::GameObject* overlay = ref.Get();
            if (overlay && !PooledObject::ReturnToPool(overlay))
                engine::Log::Warning("Bubble: overlay '" + overlay->Name() + "' has no pool to go back to");
        }
    }
    hasSpiderWeb = false;
    isFlyingBubble = false;
}

void Bubble::ShowExplosionFx(FxPool* /*fxPool*/) {}

void Bubble::ShowEffectFrom(ObjectPool* pool) {
    if (!pool) return;
    if (engine::GameObject* fx = pool->GetObject()) fx->SetPosition(GetGameObject()->Position());
}

float Bubble::getDurationForPath(const std::vector<engine::Vec3>& path) {
    float length = 0;
    for (size_t i = 1; i < path.size(); ++i) length += engine::Distance(path[i - 1].XY(), path[i].XY());
    return length / AnimationConstants::shootSpeed;
}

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
    return GetGameObject()->Position().y + logic->layoutInfo.TileHeight * -0.5f < GameScreen::baseOrthographicSize;
}

bool Bubble::isPresentInGrid() {
    GameLogic* logic = gameLogic.Get();
    if (!logic || !logic->level) return false;
    engine::Ref<Bubble>* cell = CellOf(*logic->level, Row, Column);
    if (!cell || cell->Get() != this) return false;
    if (!mainCamera) mainCamera = engine::Camera::Main();
    engine::Camera* camera = mainCamera.Get();
    if (!camera) return false;
    const float screenY = camera->WorldToScreenPoint(GetGameObject()->Position()).y;
    return screenY > static_cast<float>(engine::Screen::Height() / 3);
}

}  // namespace Vorrendal

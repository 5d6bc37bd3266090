/*
 * Builds the objects that hold the level's fall anchors and answers where those anchors are at the
 * moment. Create makes a root with the pivots and the collection animation beneath it, while the
 * two walls remain objects of the caller. A static reference, set on creation and cleared on
 * destruction, lets other code reach the current helper. The single getters read live positions;
 * flightAnchors gathers the same seven readings into a cache that holds until a transform is
 * edited or an anchor becomes another object.
 */
#include "game/board/BubbleFallHelper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace Vorrendal {

engine::Ref<BubbleFallHelper> BubbleFallHelper::Instance;

namespace {
// A missing pivot reads as the origin rather than stopping a fall half-way.
engine::Vec2 PointOf(const engine::Ref<engine::GameObject>& pivot) {
    if (const engine::GameObject* object = pivot.Get()) return object->Position().XY();
    return {};
}
}  // namespace

BubbleFallHelper* BubbleFallHelper::Create(engine::GameObject* leftWall, engine::GameObject* rightWall) {
    engine::World& world = engine::World::Current();
    engine::GameObject* root = world.CreateObject("BubbleFallHelper");
    auto* helper = root->AddComponent<BubbleFallHelper>();
    helper->bottomLinePivot = world.CreateObject("BottomLine", root);
    helper->primaryPivot = world.CreateObject("PrimaryPivot", root);
    helper->secondaryPivot = world.CreateObject("SecondaryPivot", root);
    helper->tertiaryPivot = world.CreateObject("TertiaryPivot", root);
    helper->collectionPivot = world.CreateObject("CollectionPivot", root);
    helper->leftWall = leftWall;
    helper->rightWall = rightWall;
    auto* skeleton = world.CreateObject("CollectAnimation", root)->AddComponent<engine::SkeletonAnimation>();
    skeleton->AddClip("Spawn", 0.5f);
    helper->animator = skeleton;
    // The clip has to be added before it is looked up here, since playCollectAnimation does
    // nothing while spawn is empty.
    helper->spawn = skeleton->Clip("Spawn");
    return helper;
}

void BubbleFallHelper::OnCreated() { Instance = this; }

void BubbleFallHelper::OnDestroyed() {
    // A newer helper may have taken the reference before this one goes, so only the helper still
    // registered clears it.
    if (Instance.Get() == this) Instance.Reset();
}

engine::Vec2 BubbleFallHelper::primaryTransform() const { return PointOf(primaryPivot); }
engine::Vec2 BubbleFallHelper::secondaryTransform() const { return PointOf(secondaryPivot); }
engine::Vec2 BubbleFallHelper::tertiaryTransform() const { return PointOf(tertiaryPivot); }
engine::Vec2 BubbleFallHelper::collectionTransform() const { return PointOf(collectionPivot); }
engine::Vec2 BubbleFallHelper::bottomLineTransform() const { return PointOf(bottomLinePivot); }
float BubbleFallHelper::minX() const { return PointOf(leftWall).x; }
float BubbleFallHelper::maxX() const { return PointOf(rightWall).x; }

namespace {
// Which object a pivot is, and whether it is still there: a new object may take a gone one's memory.
uint64_t KeyOf(const engine::Ref<engine::GameObject>& pivot) {
    const uint64_t key = pivot.Id().Packed();
    // The complement keeps an object that is gone from matching the key it had while alive, so its
    // disappearance alone drops the cached anchors.
    return pivot.Get() ? key : ~key;
}
}  // namespace

const BubbleFallHelper::FlightAnchors& BubbleFallHelper::flightAnchors() const {
    const std::array<uint64_t, 7> from = {KeyOf(primaryPivot),    KeyOf(secondaryPivot), KeyOf(tertiaryPivot),
                                          KeyOf(collectionPivot), KeyOf(bottomLinePivot), KeyOf(leftWall),
                                          KeyOf(rightWall)};
    // Both tests are needed: the edit count catches moves, and the keys catch an anchor that was
    // reassigned or destroyed without any move. The flag makes the first call fill the cache even
    // if the count and keys happen to equal their initial values.
    if (anchorsKept_ && anchorsEdits_ == engine::GameObject::TransformEdits() && anchorsFrom_ == from)
        return anchors_;
    anchors_ = {primaryTransform(), secondaryTransform(), tertiaryTransform(), collectionTransform(),
                bottomLineTransform(), minX(), maxX()};
    anchorsFrom_ = from;
    anchorsEdits_ = engine::GameObject::TransformEdits();
    anchorsKept_ = true;
    return anchors_;
}

void BubbleFallHelper::playCollectAnimation() {
    engine::SkeletonAnimation* skeleton = animator.Get();
    if (!skeleton || spawn.IsEmpty()) return;
    skeleton->SetAnimation(0, spawn, false);
}

engine::Camera* BubbleFallHelper::getCanvasCamera() const { return canvasCamera.Get(); }

}  // namespace Vorrendal

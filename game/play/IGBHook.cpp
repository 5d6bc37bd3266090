/*
 * Drives the hook through waiting, flight and grip by switching between its launcher skeleton and
 * a claw on a chain. PathVector starts the flight and pins the chain's first point, LateUpdate
 * drags the second point along, and runAnim reads both points on arrival to line up the claw.
 * OnActivated puts the waiting look back for the next use from the pool.
 */
#include "game/play/IGBHook.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "game/board/BubbleTemplate.h"
#include "game/board/PooledObject.h"
#include "game/frame/SoundPlayer.h"

namespace Vorrendal {

namespace {
constexpr float kRadiansToDegrees = 57.29578f;
constexpr float kClawTurnSeconds = 0.1f;
constexpr float kGripSeconds = 0.05f;
constexpr float kGripY = -0.25f;
// The claw opens this far past the chain's line as it flies.
constexpr float kOpenDegrees = 30;
}  // namespace

// The sine of the angle is the x distance over the length. From (0,0) to (3,4) that is 3 / 5,
// about 36.9 degrees; to (-3,4) it is about -36.9.
float IGBHook::ChainAngle(engine::Vec3 from, engine::Vec3 to) {
    const float length = engine::Distance(from, to);
    // Equal points have no direction and would divide by zero.
    if (length <= 0) return 0;
    // Rounding can push the ratio just past 1, where asin gives NaN.
    return std::asin(std::clamp((to.x - from.x) / length, -1.0f, 1.0f)) * kRadiansToDegrees;
}

void IGBHook::OnActivated() {
    IGBBubble::OnActivated();
    if (engine::LineRenderer* chain = line.Get()) chain->GetGameObject()->SetActive(false);
    if (engine::GameObject* claw = sprite.Get()) claw->SetActive(false);
    if (engine::GameObject* skeleton = skeletonObject.Get()) skeleton->SetActive(true);
}

std::vector<Bubble*> IGBHook::Resolve(Level& /*level*/, Bubble* /*shotBubble*/, Bubble* /*touchedBubble*/) { return {}; }

void IGBHook::PathVector(const std::vector<engine::Vec3>& points) {
    engine::GameObject* claw = sprite.Get();
    if (claw) {
        // The last grip left the claw lowered to kGripY, so it is centred again before it shows.
        claw->SetLocalPosition({0, 0, 0});
        claw->SetActive(true);
    }
    if (engine::GameObject* skeleton = skeletonObject.Get()) skeleton->SetActive(false);
    if (claw && points.size() >= 2) {
        const float theta = ChainAngle(points[0], points[1]);
        // Positive z rotation turns left, so a lean to the right is negated. For a chain at 36.9
        // degrees the claw opens to -66.9, and runAnim later closes it to -36.9.
        engine::Tween::LocalRotate(claw, -(theta + kOpenDegrees), kClawTurnSeconds).SetLink(claw);
    }
    if (engine::LineRenderer* chain = line.Get()) {
        const engine::Vec3 at = GetGameObject()->Position();
        // Both ends start at the hook. The first stays here as the launcher end, and having two
        // points is what LateUpdate and runAnim check for.
        chain->SetPoints({at, at});
        chain->GetGameObject()->SetActive(true);
    }
    path = points;
}

void IGBHook::LateUpdate() {
    engine::LineRenderer* chain = line.Get();
    // The chain is inactive while the hook waits in the launcher, so nothing is updated then.
    if (!chain || !chain->GetGameObject()->ActiveSelf() || chain->PositionCount() < 2) return;
    chain->SetPosition(1, GetGameObject()->Position());
}

engine::Routine IGBHook::runAnim() {
    engine::GameObject* claw = sprite.Get();
    const engine::LineRenderer* chain = line.Get();
    if (!claw || !chain || chain->PositionCount() < 2) co_return;
    // Measured along the chain as drawn, from the take-off point to the hook's last updated
    // position, not from the stored path.
    const float theta = ChainAngle(chain->Points()[0], chain->Points()[1]);
    engine::Sequence grip = engine::Sequence::Create();
    grip.SetLink(claw);
    // The steps run one after the other: 0.1 s to turn, then 0.05 s to dip, 0.15 s in all.
    grip.Append(engine::Tween::LocalRotate(claw, -theta, kClawTurnSeconds));
    grip.Append(engine::Tween::LocalMoveY(claw, kGripY, kGripSeconds));
    SoundPlayer::PlaySoundFx("Whoosh1", 1);
    // The routine ends at once while the grip plays on by itself, so waiting for this routine does
    // not wait for the grip.
    co_return;
}

engine::Routine IGBHook::destroyPostAnimation() {
    co_await engine::NextFrame();
    PooledObject::ReturnToPool(GetGameObject());
}

namespace {

engine::GameObject* BuildHook() {
    auto* hook = IGBBubble::BuildTemplate<IGBHook>(IGBBubbleType::Hook);
    engine::GameObject* root = hook->GetGameObject();
    // BuildTemplate puts the booster's look at child 0; the claw and chain are added after it.
    hook->skeletonObject = root->GetChild(0);
    engine::GameObject* claw =
        BubbleTemplate::BuildSprite("Claw", "igb/HookClaw", BubbleTemplate::kOverlayOrder, root);
    claw->SetActive(false);
    hook->sprite = claw;
    engine::GameObject* chainObject = engine::World::Current().CreateObject("Chain", root);
    auto* chain = chainObject->AddComponent<engine::LineRenderer>();
    // The chain is a child of the moving hook. World space keeps its first point at the launcher
    // instead of carrying it along.
    chain->SetUseWorldSpace(true);
    chain->SetWidths(0.09f, 0.09f);
    chain->SetColors({0.55f, 0.56f, 0.6f, 1}, {0.72f, 0.73f, 0.78f, 1});
    chain->SetSortingOrder(BubbleTemplate::kBubbleOrder);
    chainObject->SetActive(false);
    hook->line = chain;
    return root;
}

}  // namespace

ENGINE_REGISTER_TEMPLATE("Board/Bubbles/Booster/Hook", BuildHook);

}  // namespace Vorrendal

/*
 * Builds a booster that carries a hidden hammer beside its own look. The template adds the
 * hammer's skeleton and clip, then a HammerAnim on the root that is given both looks and the clip,
 * and that component later makes the swap and the return to the pool. Resolve therefore has
 * nothing to report.
 */
#include "game/play/IGBTapAndBlastBubble.h"

#include "engine/anim/AnimationClip.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "game/board/BubbleTemplate.h"
#include "game/frame/SoundPlayer.h"
#include "game/play/HammerAnim.h"

namespace Vorrendal {

std::vector<Bubble*> IGBTapAndBlastBubble::Resolve(Level& /*level*/, Bubble* /*shotBubble*/, Bubble* /*touched*/) {
    return {};
}

void IGBTapAndBlastBubble::playExplosionSound() { SoundPlayer::PlaySoundFx("TapAndBlast", 1); }

namespace {

engine::GameObject* BuildTapAndBlast() {
    auto* booster = IGBBubble::BuildTemplate<IGBTapAndBlastBubble>(IGBBubbleType::TapAndBlast);
    engine::GameObject* root = booster->GetGameObject();
    engine::GameObject* blastObject = engine::World::Current().CreateObject("Hammer", root);
    // Taken from the look's scale, which BuildTemplate has already set, so the hammer stays 1.6
    // times the booster's scale if the bubble size changes.
    blastObject->SetLocalScale(root->GetChild(0)->LocalScale() * 1.6f);
    auto* blast = blastObject->AddComponent<engine::SkeletonAnimation>();
    blast->SetSprite("igb/Hammer");
    blast->SetSortingOrder(BubbleTemplate::kOverlayOrder);
    using engine::AnimationTrack;
    // Raised behind, the hammer swings down onto the bubble at 0.4 s, then the dust of the blow.
    const float t = HammerAnim::kStrikeSeconds;
    // The swing is quick: 90 degrees, from 80 to -10, between 0.3 and 0.4 s. The hammer settles at
    // 0 by 0.5 s and fades from 0.6 s to the end.
    blast->AddClip("explosion", t)
        .Track(AnimationTrack::RotationZ({{0, 70}, {0.3f, 80}, {0.4f, -10}, {0.5f, 0}, {t, 0}}))
        .Track(AnimationTrack::Position({{0, {0.3f, 0.25f, 0}}, {0.4f, {0.1f, 0.05f, 0}}, {t, {0.1f, 0.05f, 0}}}))
        .Track(AnimationTrack::GraphicAlpha({{0, 1}, {0.6f, 1}, {t, 0}}));
    // It sits on the root because it returns its own object to the pool, and that has to be the
    // whole booster.
    auto* hammer = root->AddComponent<HammerAnim>();
    hammer->explosionAnimator = blast;
    hammer->GOBubbleAnimator = root->GetChild(0);
    hammer->explosionAnimation = blast->Clip("explosion");
    blastObject->SetActive(false);
    return root;
}

}  // namespace

ENGINE_REGISTER_TEMPLATE("Board/Bubbles/Booster/TapAndBlast", BuildTapAndBlast);

}  // namespace Vorrendal

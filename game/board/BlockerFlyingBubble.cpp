#include "game/board/BlockerFlyingBubble.h"

#include "engine/core/Templates.h"
#include "engine/render/SpriteRenderer.h"
#include "game/board/BubbleTemplate.h"
#include "game/board/ColorBubble.h"

namespace Vorrendal {

void BlockerFlyingBubble::OnActivated() {
    Bubble::OnActivated();
    currentAniamtion = engine::Sequence::Create();
    // The very first activation is the pool's pre-warm; the wings start idling from the next one.
    if (isInitializationCompleted)
        if (engine::SkeletonAnimation* skeleton = animator.Get()) skeleton->SetAnimation(0, _Idle, true);
    isInitializationCompleted = true;
}

void BlockerFlyingBubble::OnDeactivated() {
    Bubble::OnDeactivated();
    currentAniamtion.Kill();
    currentAniamtion = engine::Sequence();
}

void BlockerFlyingBubble::sortingOrder(int order) {
    Bubble* bubble = attachedBubble.Get();
    if (ColorBubble* color = bubble ? bubble->colorBubble() : nullptr) color->sortingOrder(order);
}

namespace {
engine::GameObject* BuildWings() {
    engine::GameObject* root = BubbleTemplate::BuildBody("BlockerBubble_FlyingBubble", "blocker/FlyingBubble",
                                                         BubbleTemplate::Body::Overlay);
    engine::GameObject* look = root->GetChild(0);
    look->GetComponent<engine::SpriteRenderer>()->SetSortingOrder(BubbleTemplate::kOverlayOrder);
    auto* skeleton = look->AddComponent<engine::SkeletonAnimation>();
    skeleton->AddClip("Idle", 1.0f);
    skeleton->AddClip("Flying", 0.5f);
    auto* wings = root->AddComponent<BlockerFlyingBubble>();
    wings->Type = BlockerBubbleType::FlyingBubble;
    wings->animator = skeleton;
    wings->_Idle = skeleton->Clip("Idle");
    wings->_Flying = skeleton->Clip("Flying");
    return root;
}
}  // namespace

ENGINE_REGISTER_TEMPLATE("Board/Bubbles/Blocker/FlyingBubble", BuildWings);

}  // namespace Vorrendal

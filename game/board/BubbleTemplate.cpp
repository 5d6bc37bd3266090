/*
 * Assembles the objects that bubble and cover templates are made of. BuildBody makes a root with
 * layer and collider, lets BuildSprite create the drawn child, and gives that child the animator;
 * BuildSprite also works alone, and without a parent its object can serve as a root itself.
 */
#include "game/board/BubbleTemplate.h"

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/board/Falling.h"

namespace Vorrendal {

engine::GameObject* BubbleTemplate::BuildBody(const std::string& name, const std::string& sprite, Body body) {
    engine::GameObject* root = engine::World::Current().CreateObject(name);
    root->SetLayer(kLayer);
    root->AddComponent<engine::CircleCollider2D>()->SetRadius(kRadius);
    // This has to stay the first child created, because child 0 is where the sprite and its
    // animator are expected.
    engine::GameObject* child = BuildSprite("Sprite", sprite, kBubbleOrder, root);
    auto* animator = child->AddComponent<engine::Animator>();
    animator->AddState("Idle", 1.0f, true);
    animator->AddState("Explode", 0.3f);
    animator->AddState("Falling", 1.0f);
    // The names exist twice, as states and as triggers, so a rename has to touch both.
    animator->AddParameter("Explode", engine::AnimatorParameterType::Trigger);
    animator->AddParameter("Falling", engine::AnimatorParameterType::Trigger);
    if (body == Body::Grid) root->AddComponent<Falling>();
    return root;
}

engine::GameObject* BubbleTemplate::BuildSprite(const std::string& name, const std::string& sprite, int order,
                                                engine::GameObject* parent) {
    engine::GameObject* o = engine::World::Current().CreateObject(name, parent);
    auto* renderer = o->AddComponent<engine::SpriteRenderer>();
    renderer->SetSprite(sprite);
    renderer->SetSize({kSpriteSize, kSpriteSize});
    renderer->SetSortingOrder(order);
    return o;
}

}  // namespace Vorrendal

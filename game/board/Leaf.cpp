/*
 * Takes a pooled leaf from activation to its return: Destroy only raises a flag, and Update then
 * adds up frame time until DestroyDelay, restores the face and hands the object back. OnActivated
 * clears the flag and the timer, so a reused leaf starts afresh. BuildLeaf makes the object whose
 * child order OnCreated relies on.
 */
#include "game/board/Leaf.h"

#include "engine/anim/Animator.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/board/BubbleTemplate.h"
#include "game/board/FxPool.h"
#include "game/board/PooledObject.h"

namespace Vorrendal {

void Leaf::OnCreated() {
    animator = GetComponent<engine::Animator>();
    // Indices follow the creation order in BuildLeaf: 0 is Sprite, 1 Mouth, 2 Tears.
    mouth = GetGameObject()->GetChild(1);
    tears = GetGameObject()->GetChild(2);
}

void Leaf::OnActivated() {
    accTime = 0;
    destroy = false;
}

void Leaf::PlayParticleFx() {
    if (!FxPool) FxPool = engine::World::Current().FindObjectOfType<Vorrendal::FxPool>();
    Vorrendal::FxPool* fx = FxPool.Get();
    ObjectPool* pool = fx ? PoolAt(fx->LeafParticlePool, "LeafParticlePool") : nullptr;
    if (!pool) return;
    if (engine::GameObject* particle = pool->GetObject()) particle->SetPosition(GetGameObject()->Position());
}

void Leaf::Destroy() { destroy = true; }

void Leaf::Update() {
    if (!destroy) return;
    accTime += engine::Time::DeltaTime();
    if (accTime < DestroyDelay) return;
    // Lowered first so the sequence runs once; accTime keeps its value until OnActivated zeroes
    // it.
    destroy = false;
    if (engine::Animator* a = animator.Get()) a->SetTrigger("Reset");
    if (engine::GameObject* m = mouth.Get()) m->SetLocalScale(engine::Vec3::One());
    if (engine::GameObject* t = tears.Get()) t->SetActive(true);
    // A leaf that ReturnToPool does not accept is only deactivated.
    if (!PooledObject::ReturnToPool(GetGameObject())) GetGameObject()->SetActive(false);
}

namespace {
engine::GameObject* BuildLeaf() {
    engine::GameObject* root = engine::World::Current().CreateObject("Leaf");
    auto* animator = root->AddComponent<engine::Animator>();
    animator->AddState("Idle", 1.0f, true);
    animator->AddParameter("Reset", engine::AnimatorParameterType::Trigger);
    BubbleTemplate::BuildSprite("Sprite", "leaf/Leaf", BubbleTemplate::kOverlayOrder, root);
    BubbleTemplate::BuildSprite("Mouth", "leaf/Mouth", BubbleTemplate::kOverlayOrder + 1, root);
    BubbleTemplate::BuildSprite("Tears", "leaf/Tears", BubbleTemplate::kOverlayOrder + 1, root);
    // Added last, after the animator and children that OnCreated looks up.
    root->AddComponent<Leaf>();
    return root;
}
}  // namespace

ENGINE_REGISTER_TEMPLATE("Board/Leaf", BuildLeaf);

}  // namespace Vorrendal

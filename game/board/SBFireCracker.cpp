#include "game/board/SBFireCracker.h"

#include <string>

#include "engine/core/Templates.h"
#include "game/board/BubbleTemplate.h"

namespace Vorrendal {

void SBFireCracker::OnActivated() {
    SpecialBubble::OnActivated();
    if (engine::GameObject* look = GOSpriteRenderer.Get()) look->SetActive(true);
    const engine::Vec3 at = GetGameObject()->Position();
    for (const auto& ref : rockets) {
        if (engine::GameObject* rocket = ref.Get()) {
            rocket->SetActive(false);
            rocket->SetPosition(at);
        }
    }
}

// A second resolution takes nothing.
std::vector<Bubble*> SBFireCracker::Resolve(Level& /*level*/, Bubble* /*shotBubble*/) {
    if (isResolved) return {};
    if (engine::GameObject* look = GOSpriteRenderer.Get()) look->SetActive(false);
    return ResolveAlone();
}

namespace {
engine::GameObject* BuildFireCracker() {
    auto* cracker = BuildSpecialTemplate<SBFireCracker>(SpecialBubbleType::FireCrackers);
    engine::GameObject* root = cracker->GetGameObject();
    cracker->GOSpriteRenderer = root->GetChild(0);
    for (int i = 0; i < SBFireCracker::kRocketCount; ++i) {
        engine::GameObject* rocket = BubbleTemplate::BuildSprite("Rocket" + std::to_string(i + 1),
                                                                 "special/FireCrackers/Rocket",
                                                                 BubbleTemplate::kOverlayOrder, root);
        rocket->SetActive(false);
        cracker->rockets.emplace_back(rocket);
    }
    return root;
}
}  // namespace

ENGINE_REGISTER_TEMPLATE("Board/Bubbles/Special/FireCrackers", BuildFireCracker);

}  // namespace Vorrendal

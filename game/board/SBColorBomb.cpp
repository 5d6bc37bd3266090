#include "game/board/SBColorBomb.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/tween/Tween.h"
#include "game/board/FxPool.h"

namespace Vorrendal {

std::vector<Bubble*> SBColorBomb::Resolve(Level& /*level*/, Bubble* /*shotBubble*/) {
    std::vector<Bubble*> taken = ResolveAlone();
    engine::Log::Info("Resolving color bomb " + std::to_string(taken.size()));
    bubbles.assign(taken.begin(), taken.end());
    return taken;
}

void SBColorBomb::ShowExplosionFx(FxPool* fxPool) {
    engine::Log::Info("Showing explosion");
    ObjectPool* trails = fxPool ? PoolAt(fxPool->ColorBombTrailBubblePool, "ColorBombTrailBubblePool") : nullptr;
    if (!trails) return;
    const engine::Vec3 from = GetGameObject()->Position();
    for (const auto& ref : bubbles) {
        Bubble* target = ref.Get();
        if (!target) continue;
        engine::GameObject* trail = trails->GetObject();
        if (!trail) return;
        trail->SetPosition(from);
        engine::Tween::Move(trail, target->GetGameObject()->Position(), kTrailSeconds);
    }
}

ENGINE_REGISTER_TEMPLATE("Board/Bubbles/Special/ColorBomb", [] {
    return BuildSpecialTemplate<SBColorBomb>(SpecialBubbleType::ColorBomb)->GetGameObject();
});

}  // namespace Vorrendal

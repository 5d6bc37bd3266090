#include "game/play/IGBBubble.h"

#include <string>

#include "engine/core/Templates.h"
#include "game/board/BubbleTemplate.h"

namespace Vorrendal {

std::vector<Bubble*> IGBBubble::Resolve(Level& /*level*/, Bubble* /*shotBubble*/, Bubble* touchedBubble) {
    lastTouched = touchedBubble;
    std::vector<Bubble*> out;
    for (const auto& target : scriptedTargets)
        if (Bubble* b = target.Get()) out.push_back(b);
    return out;
}

void IGBBubble::ShowExplosionFx(FxPool* /*fxPool*/) { ++explosionFxShown; }

engine::Routine IGBBubble::setupRotationAnimation(std::vector<engine::Vec3> /*path*/) { co_return; }

engine::Routine HammerAnim::destroyPostAnimation() { co_return; }

engine::Routine IGBBeamBubble::destroyPostAnimation() { co_return; }

void IGBHook::PathVector(const std::vector<engine::Vec3>& points) { path = points; }

engine::Routine IGBHook::runAnim() { co_return; }

namespace {

template <class Kind> engine::GameObject* BuildBooster(IGBBubbleType type) {
    const std::string name(ToString(type));
    Kind* kind = BubbleTemplate::Build<Kind>("IGBBubble_" + name, "booster/" + name);
    kind->Type = type;
    return kind->GetGameObject();
}

}  // namespace

ENGINE_REGISTER_TEMPLATE("Board/Bubbles/Booster/ColorBomb",
                         [] { return BuildBooster<IGBColorBombBubble>(IGBBubbleType::ColorBomb); });
ENGINE_REGISTER_TEMPLATE("Board/Bubbles/Booster/RainbowBubble",
                         [] { return BuildBooster<IGBRainbowBubble>(IGBBubbleType::RainbowBubble); });
ENGINE_REGISTER_TEMPLATE("Board/Bubbles/Booster/HorizontalBomb",
                         [] { return BuildBooster<IGBHorizontalBombBubble>(IGBBubbleType::HorizontalBomb); });
ENGINE_REGISTER_TEMPLATE("Board/Bubbles/Booster/TapAndBlast", [] {
    engine::GameObject* object = BuildBooster<IGBTapAndBlastBubble>(IGBBubbleType::TapAndBlast);
    object->AddComponent<HammerAnim>();
    return object;
});
ENGINE_REGISTER_TEMPLATE("Board/Bubbles/Booster/Beam", [] { return BuildBooster<IGBBeamBubble>(IGBBubbleType::Beam); });
ENGINE_REGISTER_TEMPLATE("Board/Bubbles/Booster/Hook", [] { return BuildBooster<IGBHook>(IGBBubbleType::Hook); });

}  // namespace Vorrendal

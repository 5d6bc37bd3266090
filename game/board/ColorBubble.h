#pragma once
// A bubble with a colour: the only kind that takes part in colour matching.

#include "engine/core/GameObject.h"
#include "game/board/BoardEnums.h"
#include "game/board/Bubble.h"
#include "game/board/ColorBubbleType.h"

namespace Vorrendal {

class ColorBubble : public Bubble {
public:
    static constexpr BubbleFamily kFamily = BubbleFamily::Colour;
    ColorBubble() : Bubble(kFamily) {}

    ColorBubbleType Type = ColorBubbleType::Red;
    Vorrendal::CoverType CoverType = Vorrendal::CoverType::None;
    float accTime = 0;
    engine::Ref<engine::GameObject> childTransform;  // the sprite child
    engine::Vec3 originalScale = engine::Vec3::One();
    engine::Ref<engine::SpriteRenderer> spriteRenderer;

    void ShowExplosionFx(FxPool* fxPool) override;
    void playExplosionSound() override;
    void sortingOrder(int order);

protected:
    void OnCreated() override;
    void OnActivated() override;
    void OnDeactivated() override;
};

}  // namespace Vorrendal

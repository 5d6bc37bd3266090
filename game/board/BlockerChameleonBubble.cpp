#include "game/board/BlockerChameleonBubble.h"

#include <string>

#include "engine/core/Templates.h"
#include "engine/render/SpriteRenderer.h"
#include "game/board/BubbleTemplate.h"

namespace Vorrendal {

namespace {
constexpr ColorBubbleType kTemplateColor = ColorBubbleType::Red;

std::string ChameleonSprite(ColorBubbleType type) { return "blocker/Chameleon/" + std::string(ToString(type)); }

engine::GameObject* BuildChameleon() {
    engine::GameObject* root = BubbleTemplate::BuildBody("BlockerBubble_Chameleon", ChameleonSprite(kTemplateColor));
    auto* chameleon = root->AddComponent<BlockerChameleonBubble>();
    chameleon->Type = kTemplateColor;
    for (ColorBubbleType c : {ColorBubbleType::Red, ColorBubbleType::Green, ColorBubbleType::Blue,
                              ColorBubbleType::Purple, ColorBubbleType::Yellow})
        chameleon->bubbleSprites.push_back(ChameleonSprite(c));
    chameleon->bubbleSpriteRenderer = root->GetChild(0)->GetComponent<engine::SpriteRenderer>();
    return root;
}
}  // namespace

ENGINE_REGISTER_TEMPLATE("Board/Bubbles/Blocker/Chameleon", BuildChameleon);

}  // namespace Vorrendal

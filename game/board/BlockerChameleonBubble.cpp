/*
 * Changes a bubble's colour each time a turn completes. While active it listens for
 * ETurnCompletedEvent; the handler draws a different colour from the level's list, stores it in
 * Type and has ShowColour put the matching sprite on the renderer. The sprite list is indexed by
 * the numeric value of ColorBubbleType, so the template must fill it in enum order.
 */
#include "game/board/BlockerChameleonBubble.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/platform/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "game/board/BubbleTemplate.h"
#include "game/board/GameLogic.h"
#include "game/board/LevelInfo.h"

namespace Vorrendal {

namespace {

const engine::LogArea kLog("Chameleon: ");

}  // namespace

namespace {
constexpr ColorBubbleType kTemplateColor = ColorBubbleType::Red;
// A bird level's first turn is the bird taking its place.
constexpr int32_t kFirstBirdLevelChange = 2;

std::string ChameleonSprite(ColorBubbleType type) { return "blocker/Chameleon/" + std::string(ToString(type)); }
}  // namespace

void BlockerChameleonBubble::OnActivated() {
    ColorBubble::OnActivated();
    // The flag keeps registration and removal paired, so a repeated activation does not add a
    // second listener.
    if (!registered_) {
        EventManager::RegisterListener<ETurnCompletedEvent>(this);
        registered_ = true;
    }
    ShowColour();
}

void BlockerChameleonBubble::OnDeactivated() {
    ColorBubble::OnDeactivated();
    Unregister();
}

// Covers an object destroyed while still registered; after a normal deactivation the flag makes
// this do nothing.
void BlockerChameleonBubble::OnDestroyed() { Unregister(); }

void BlockerChameleonBubble::Unregister() {
    if (!registered_) return;
    EventManager::UnregisterListener<ETurnCompletedEvent>(this);
    registered_ = false;
}

void BlockerChameleonBubble::ShowColour() {
    const auto index = static_cast<size_t>(Type);
    engine::SpriteRenderer* renderer = bubbleSpriteRenderer.Get();
    if (!renderer) return;
    // Type can hold a value beyond the list. The old sprite then stays, although Type has already
    // changed.
    if (index >= bubbleSprites.size()) {
        kLog.Warning("no sprite for colour " + std::string(ToString(Type)));
        return;
    }
    renderer->SetSprite(bubbleSprites[index]);
}

void BlockerChameleonBubble::HandleEvent(ETurnCompletedEvent /*evt*/) {
    const GameLogic* logic = gameLogic ? gameLogic.Get() : GameLogic::Instance.Get();
    if (!logic || !logic->levelInfo) return;
    // On a bird level the colour holds while turnNumber is below 2.
    if (logic->GOBird && logic->turnNumber < kFirstBirdLevelChange) return;
    std::vector<ColorBubbleType> others;
    // The current colour is left out so that each change is visible: a red one with red, green and
    // blue available picks between green and blue.
    for (ColorBubbleType c : logic->levelInfo->AvailableColors)
        if (c != Type) others.push_back(c);
    // With no other colour in the level it keeps its own, and Random::Index is not asked to pick
    // from nothing.
    if (others.empty()) return;
    Type = others[engine::Random::Index(others.size())];
    ShowColour();
}

namespace {
engine::GameObject* BuildChameleon() {
    engine::GameObject* root = BubbleTemplate::BuildBody("BlockerBubble_Chameleon", ChameleonSprite(kTemplateColor));
    auto* chameleon = root->AddComponent<BlockerChameleonBubble>();
    chameleon->Type = kTemplateColor;
    // The order here must match the enum's values, since ShowColour uses Type as the index.
    for (ColorBubbleType c : {ColorBubbleType::Red, ColorBubbleType::Green, ColorBubbleType::Blue,
                              ColorBubbleType::Purple, ColorBubbleType::Yellow})
        chameleon->bubbleSprites.push_back(ChameleonSprite(c));
    // Child 0 is the part of the body that holds the sprite; BuildBody makes it before this line
    // runs.
    chameleon->bubbleSpriteRenderer = root->GetChild(0)->GetComponent<engine::SpriteRenderer>();
    return root;
}
}  // namespace

ENGINE_REGISTER_TEMPLATE("Board/Bubbles/Blocker/Chameleon", BuildChameleon);

}  // namespace Vorrendal

#include "game/economy/BuyBoostersPopup.h"

#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/ui/Text.h"
#include "game/economy/PlaceholderPopup.h"
#include "game/frame/PopupLayout.h"
#include "game/frame/ConfigurationHelper.h"
#include "game/frame/GameConfiguration.h"

namespace Vorrendal {

BuyBoostersPopup::BoosterOffer BuyBoostersPopup::OfferFor(IGBBubbleType type, const GameConfiguration& c) {
    switch (type) {
    case IGBBubbleType::ColorBomb:
        return {"Color Bomb", "Destroys all visible bubbles of the type which is first hit ", c.ColorBombBoosterAmount,
                c.ColorBombBoosterPrice};
    case IGBBubbleType::RainbowBubble:
        return {"Rainbow Bubble", "Matches with any bubble", c.RainbowBubbleBoosterAmount, c.RainbowBubbleBoosterPrice};
    case IGBBubbleType::HorizontalBomb:
        return {"Horizontal bomb", "Destroys the entire row touched", c.HorizontalBombBoosterAmount,
                c.HorizontalBombBoosterPrice};
    case IGBBubbleType::TapAndBlast:
        return {"Tap And Blast", "Unreachable important bubble? Dont worry, tap away", c.TapAndBlastBoosterAmount,
                c.TapAndBlastBoosterPrice};
    case IGBBubbleType::Beam:
        return {"Beam", "Getting frustrated? Use this to blast bubbles to oblivion", c.BeamBoosterAmount,
                c.BeamBoosterPrice};
    case IGBBubbleType::Hook:
        return {"Hook", "Pull Juicy special bubbles from the grid to your pan", c.HookBoosterAmount, c.HookBoosterPrice};
    }
    return {};
}

BuyBoostersPopup::BoosterOffer BuyBoostersPopup::OfferFor(PGBType type, const GameConfiguration& c) {
    switch (type) {
    case PGBType::ExtraBubbles:
        return {"Extra Bubbles", "Some extra bubbles to launch", c.ExtraBubblesBoosterAmount,
                c.ExtraBubblesBoosterPrice};
    case PGBType::SuperSwap:
        return {"Super Swap", "Three bubble in the shooter\n Easy Life!", c.SuperSwapBoosterAmount,
                c.SuperSwapBoosterPrice};
    case PGBType::ChargeFill:
        return {"Charge Fill", "Start with charged shot", c.ChargeFillBoosterAmount, c.ChargeFillBoosterPrice};
    }
    return {};
}

const GameConfiguration& BuyBoostersPopup::Config() const {
    if (gameConfig) return *gameConfig;
    if (!ConfigurationHelper::IsShuttingDown())
        if (ConfigurationHelper* helper = ConfigurationHelper::Instance()) return *helper->gameConfiguration;
    return GameConfiguration::Shipped();
}

void BuyBoostersPopup::Initialize(IGBBubbleType bubbleType, InGameBoosterButton*) {
    Show(OfferFor(bubbleType, Config()));
}

void BuyBoostersPopup::Initialize(int index, ButtonPGB*) {
    if (index < static_cast<int>(PGBType::ExtraBubbles) || index > static_cast<int>(PGBType::ChargeFill)) {
        std::string line = "BuyBoostersPopup: no pre-game booster ";
        line += std::to_string(index);
        engine::Log::Warning(line);
        return;
    }
    Show(OfferFor(static_cast<PGBType>(index), Config()));
}

void BuyBoostersPopup::Show(BoosterOffer offer) {
    offer_ = std::move(offer);
    if (engine::ui::Text* t = txtBoosterName.Get()) t->SetText(offer_.name);
    if (engine::ui::Text* t = txtBoosterDescription.Get()) t->SetText(offer_.description);
    if (engine::ui::Text* t = txtBoosterAmount.Get()) {
        std::string amount = "+";
        amount += std::to_string(offer_.amount);
        t->SetText(amount);
    }
    if (engine::ui::Text* t = txtPrice.Get()) t->SetText(std::to_string(offer_.price));
    if (engine::ui::Text* t = txtBuyButton.Get()) {
        std::string caption = offer_.name;
        caption += " for";
        t->SetText(caption);
    }
}

namespace {

engine::GameObject* BuildBuyBoostersPopup() {
    engine::GameObject* root = PopupLayout::MakeRoot("BuyBoostersPopup");
    auto* popup = root->AddComponent<BuyBoostersPopup>();
    engine::GameObject* frame = PopupLayout::MakeFrame(root, PlaceholderPopup::kFrameSize);
    popup->txtBoosterName = PopupLayout::MakeLabel(frame, "Name", "", 60, {0, 200}, {640, 100});
    popup->txtBoosterDescription = PopupLayout::MakeLabel(frame, "Description", "", 40, {0, 60}, {740, 150});
    popup->txtBoosterAmount = PopupLayout::MakeLabel(frame, "Amount", "", 52, {-150, -90}, {220, 90});
    popup->txtPrice = PopupLayout::MakeLabel(frame, "Price", "", 52, {150, -90}, {220, 90});
    // The caption of the buy button to come; the shop sells nothing yet.
    popup->txtBuyButton = PopupLayout::MakeLabel(frame, "BuyText", "", 40, {0, -210}, {640, 80});
    PlaceholderPopup::MakeCloseButton(frame, popup);
    return root;
}

ENGINE_REGISTER_TEMPLATE(BuyBoostersPopup::kTemplatePath, BuildBuyBoostersPopup);

}  // namespace

}  // namespace Vorrendal

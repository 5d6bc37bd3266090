/*
 * Sells one pack of one booster for gems. Either Initialize overload chooses the booster,
 * remembers the button that belongs to it and hands an offer built from the configuration to Show,
 * which stores the offer and fills the labels. The buy click charges and credits from that stored
 * offer, so the price paid is the price shown even if the configuration changes in between. After
 * a successful Initialize exactly one of igbType_ and pgbType_ is set, and it decides which stock
 * and which button are updated. The builder at the end makes the widgets and connects the clicks;
 * until Initialize has run, a buy click does nothing.
 */
#include "game/economy/BuyBoostersPopup.h"

#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/PPBoosterData.h"
#include "game/data/PPEconomyData.h"
#include "game/data/PlayerPrefsManager.h"
#include "game/economy/StorePopup.h"
#include "game/frame/AnimatedButton.h"
#include "game/frame/BaseScreen.h"
#include "game/play/ButtonPGB.h"
#include "game/play/IGBBubble.h"
#include "game/play/InGameBoosterButton.h"
#include "game/social/ButtonWatchAd.h"
#include "game/economy/PlaceholderPopup.h"
#include "game/frame/PopupLayout.h"
#include "game/frame/ConfigurationHelper.h"
#include "game/frame/GameConfiguration.h"

namespace Vorrendal {

// Names and descriptions are fixed here, while pack size and price come from the configuration. A
// new booster type needs its own case, or it falls through to the empty offer.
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
    // Reached only by a value outside the cases above: no name, and 0 pieces for 0 gems.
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
    // A record set on the popup wins, then the helper's, then the shipped defaults. The helper is
    // asked for only while it is not shutting down, so a configuration is found even then.
    if (gameConfig) return *gameConfig;
    if (!ConfigurationHelper::IsShuttingDown())
        if (ConfigurationHelper* helper = ConfigurationHelper::Instance()) return *helper->gameConfiguration;
    return GameConfiguration::Shipped();
}

void BuyBoostersPopup::Initialize(IGBBubbleType bubbleType, InGameBoosterButton* button) {
    igbType_ = bubbleType;
    // The other kind is cleared so that a popup initialized a second time does not keep both.
    pgbType_.reset();
    igbButton_ = button;
    if (engine::ui::Image* image = imgBooster.Get()) image->SetSprite(IGBBubble::SpriteName(bubbleType));
    Show(OfferFor(bubbleType, Config()));
}

void BuyBoostersPopup::Initialize(int index, ButtonPGB* button) {
    // The check relies on ExtraBubbles being the lowest PGBType value and ChargeFill the highest,
    // and it must come before the cast. A rejected index changes nothing: a fresh popup keeps no
    // booster, and an earlier offer stays in place.
    if (index < static_cast<int>(PGBType::ExtraBubbles) || index > static_cast<int>(PGBType::ChargeFill)) {
        std::string line = "BuyBoostersPopup: no pre-game booster ";
        line += std::to_string(index);
        engine::Log::Warning(line);
        return;
    }
    pgbType_ = static_cast<PGBType>(index);
    // Needed for the purchase to go right: btnBuyPressed looks at igbType_ first, so a leftover
    // value there would credit the in-game booster instead.
    igbType_.reset();
    pgbButton_ = button;
    if (engine::ui::Image* image = imgBooster.Get()) image->SetSprite("pgb/" + std::string(ToString(*pgbType_)));
    Show(OfferFor(*pgbType_, Config()));
}

void BuyBoostersPopup::btnBuyPressed() {
    // A second click while it closes buys nothing more.
    if (closing() || (!igbType_ && !pgbType_)) return;
    // An exact balance is enough: at a price of 30, 30 gems buy the pack and 29 open the store. In
    // that case nothing is spent and this popup is not closed, so the player can try again.
    if (PPEconomyData::getGemsAmount() < offer_.price) {
        if (BaseScreen* screen = ParentScreen.Get()) screen->OpenPopup<StorePopup>(StorePopup::kTemplatePath);
        return;
    }
    ConfigurationHelper::SharedWallet().spendGems(offer_.price);
    PlayerPrefsManager* save = PlayerPrefsManager::IsShuttingDown() ? nullptr : PlayerPrefsManager::Instance();
    if (igbType_) {
        // The update calls take the new total, not the increase, so the pack is added here: 2 in
        // stock and a pack of 3 store 5. The write comes before the button's update, so a count
        // read from the store then includes the pack.
        const int stock = PPBoosterData::getIGBCount(*igbType_) + offer_.amount;
        if (save) save->updateIGBCount(*igbType_, stock);
        if (InGameBoosterButton* button = igbButton_.Get()) button->UpdateAmount();
    } else {
        const int stock = PPBoosterData::getPGBCount(*pgbType_) + offer_.amount;
        if (save) save->updatePGBCount(*pgbType_, stock);
        if (ButtonPGB* toggle = pgbButton_.Get()) {
            toggle->updateCount();
            toggle->togglePGB();
        }
    }
    Close();
}

void BuyBoostersPopup::Show(BoosterOffer offer) {
    // Stored first because the labels below read from offer_; the parameter is moved from and must
    // not be used after this. Labels that are not set are skipped.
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
        // The caption ends in "for", as in "Beam for", because the price has its own label.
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
    // Labels that depend on the booster start empty and the picture starts as a default; Show and
    // Initialize replace them.
    popup->txtBoosterName = PopupLayout::MakeLabel(frame, "Name", "", 60, {0, 200}, {640, 100});
    popup->txtBoosterDescription = PopupLayout::MakeLabel(frame, "Description", "", 40, {0, 60}, {740, 150});
    popup->txtBoosterAmount = PopupLayout::MakeLabel(frame, "Amount", "", 52, {-150, -90}, {220, 90});
    popup->txtPrice = PopupLayout::MakeLabel(frame, "Price", "", 52, {150, -90}, {220, 90});
    popup->imgBooster = PopupLayout::MakePicture(frame, "Booster", "igb/ColorBomb", {-335, 200}, {100, 100});
    AnimatedButton* buy = PopupLayout::MakeButton(frame, "BuyButton", "", "ui/button/green", {-160, -215}, {460, 96});
    popup->txtBuyButton = PopupLayout::CaptionOf(buy);
    buy->onClick.Add(popup, &BuyBoostersPopup::btnBuyPressed);
    ButtonWatchAd* video = ButtonWatchAd::Build(frame, "VideoButton", {245, -215}, {260, 96});
    popup->videoButton = video;
    // The video pays gems only; it buys no booster.
    video->rewarded = [] {
        if (ConfigurationHelper* helper = ConfigurationHelper::Instance()) helper->creditAdReward();
    };
    PlaceholderPopup::MakeCloseButton(frame, popup);
    return root;
}

// Registers the builder under the popup's template path, the name by which it is created.
ENGINE_REGISTER_TEMPLATE(BuyBoostersPopup::kTemplatePath, BuildBuyBoostersPopup);

}  // namespace

}  // namespace Vorrendal

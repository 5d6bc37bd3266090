#pragma once
// The booster shop ("Popups/BuyBoostersPopup") for one booster: its picture, name, description,
// pack size and price. Buying spends the gems and stores the pack; with too few gems the gem
// store opens instead. Its opener waits for OnClose either way.

#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "game/data/IGBBubbleType.h"
#include "game/data/PGBType.h"
#include "game/frame/Popup.h"

namespace engine::ui {
class Image;
class Text;
}

namespace Vorrendal {

class ButtonPGB;
class ButtonWatchAd;
class InGameBoosterButton;
struct GameConfiguration;

class BuyBoostersPopup : public Popup {
public:
    static constexpr const char* kTemplatePath = "Popups/BuyBoostersPopup";

    struct BoosterOffer {
        std::string name;
        std::string description;
        int amount = 0;
        int price = 0;
    };

    engine::Ref<engine::ui::Text> txtBoosterName;
    engine::Ref<engine::ui::Text> txtBoosterDescription;
    engine::Ref<engine::ui::Text> txtBoosterAmount;
    engine::Ref<engine::ui::Text> txtPrice;
    engine::Ref<engine::ui::Text> txtBuyButton;
    engine::Ref<engine::ui::Image> imgBooster;
    engine::Ref<ButtonWatchAd> videoButton;
    // Null: the record of ConfigurationHelper.
    const GameConfiguration* gameConfig = nullptr;

    // An in-game booster, from its HUD button.
    void Initialize(IGBBubbleType bubbleType, InGameBoosterButton* button = nullptr);
    // A pre-game booster (a PGBType index), from its start-popup toggle.
    void Initialize(int index, ButtonPGB* button = nullptr);

    static BoosterOffer OfferFor(IGBBubbleType type, const GameConfiguration& config);
    static BoosterOffer OfferFor(PGBType type, const GameConfiguration& config);

    void onCloseButtonPressed() { Close(); }
    // Buys one pack for gems, or opens the gem store when they do not cover it.
    void btnBuyPressed();

    const BoosterOffer& offer() const { return offer_; }

private:
    const GameConfiguration& Config() const;
    void Show(BoosterOffer offer);

    BoosterOffer offer_;
    std::optional<IGBBubbleType> igbType_;
    std::optional<PGBType> pgbType_;
    engine::Ref<InGameBoosterButton> igbButton_;
    engine::Ref<ButtonPGB> pgbButton_;
};

}  // namespace Vorrendal

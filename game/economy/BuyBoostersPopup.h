#pragma once
// The booster shop ("Popups/BuyBoostersPopup") for one booster: its name, description, pack size
// and price. It sells nothing yet; its opener waits for OnClose either way.

#include <string>

#include "engine/core/Object.h"
#include "game/data/IGBBubbleType.h"
#include "game/data/PGBType.h"
#include "game/frame/Popup.h"

namespace engine::ui {
class Text;
}

namespace Vorrendal {

class ButtonPGB;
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
    // Null: the record of ConfigurationHelper.
    const GameConfiguration* gameConfig = nullptr;

    // An in-game booster, from its HUD button.
    void Initialize(IGBBubbleType bubbleType, InGameBoosterButton* button = nullptr);
    // A pre-game booster (a PGBType index), from its start-popup toggle.
    void Initialize(int index, ButtonPGB* button = nullptr);

    static BoosterOffer OfferFor(IGBBubbleType type, const GameConfiguration& config);
    static BoosterOffer OfferFor(PGBType type, const GameConfiguration& config);

    void onCloseButtonPressed() { Close(); }

    const BoosterOffer& offer() const { return offer_; }

private:
    const GameConfiguration& Config() const;
    void Show(BoosterOffer offer);

    BoosterOffer offer_;
};

}  // namespace Vorrendal

#pragma once
// The booster introduction of a teaching level ("Popups/Tutorials/IGBSelectionTutorial"): it
// takes the real HUD button of the booster into itself, points a hand at it and names the
// booster; the button's first press arms the booster and ends this stage.

#include "engine/core/Object.h"
#include "engine/tween/Sequence.h"
#include "game/frame/Popup.h"
#include "game/data/IGBBubbleType.h"

namespace engine::ui {
class Text;
}

namespace Vorrendal {

class IGBSelection : public Popup {
public:
    static constexpr const char* kTemplatePath = "Popups/Tutorials/IGBSelectionTutorial";
    static constexpr float kHandAbove = 150;

    engine::Ref<engine::GameObject> GOHand;
    engine::Ref<engine::GameObject> GOImage;
    engine::Ref<engine::ui::Text> txtDescription;
    IGBBubbleType IGBType = IGBBubbleType::ColorBomb;

    void setupForIGBType(IGBBubbleType type, engine::GameObject* button);
    static const char* BoosterName(IGBBubbleType type);
    // Re-parents a UI object, keeping where it shows on screen.
    static void MoveKeepingScreenPlace(engine::GameObject* object, engine::GameObject* parent);
    // The button goes back under `home` if it is still here.
    void ReturnButton();

protected:
    void OnCreated() override;

private:
    engine::Ref<engine::GameObject> button_;
    engine::Ref<engine::GameObject> home_;
    engine::Sequence sway_;
};

}  // namespace Vorrendal

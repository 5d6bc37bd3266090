#pragma once
// One pre-game booster toggle of the start popup: shown once its booster is unlocked, showing the
// stock, switched on and off for the coming attempt, or leading to the booster shop when the
// stock is empty. On the level that teaches the booster it unlocks there and then with two units.

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Notice.h"
#include "engine/core/Object.h"
#include "game/data/PGBType.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace Vorrendal {

class AnimatedButton;
class BaseScreen;
struct GameConfiguration;

class ButtonPGB : public engine::Component {
public:
    static constexpr const char* kIconChild = "Icon";
    static constexpr const char* kSelectionChild = "Selection";
    static constexpr float kActiveScale = 1.4f;
    // What a type outside the three teaches on: no level.
    static constexpr int32_t kNoTeachingLevel = 5000;

    engine::Ref<engine::ui::Image> imgPGBStatus;
    std::string refSpritePGBDisabled;
    std::string refSpritePGBEnabled;
    engine::Ref<engine::ui::Text> txtPGBStatus;
    // The configuration helper's record unless set.
    const GameConfiguration* gameConfig = nullptr;
    PGBType type = PGBType::ExtraBubbles;
    int32_t count = 0;
    engine::Ref<BaseScreen> baseScreen;
    int32_t currentLevel = 0;
    bool isActive = false;
    bool isAvailable = false;
    std::string grayExtraBubbleIcon;
    std::string grayAmountIcon;
    bool tutorialPlaying = false;
    // Raised at the first toggle during the teaching tutorial.
    engine::Notice<> TutorialPlaying;
    // The toggle's own button.
    engine::Ref<AnimatedButton> button;

    void initialize(BaseScreen* screen, int levelNumber);
    // True (and the booster handed over) on the level that teaches it, while still locked.
    bool isTutorialLevel();
    void btnPGBPressed();
    void togglePGB();
    void updateCount();

    static int32_t TeachingLevel(const GameConfiguration& config, PGBType type);

private:
    const GameConfiguration& Config() const;
    void checkIfShouldUnlockBooster();
    void GreyForTimerLevel();
};

}  // namespace Vorrendal

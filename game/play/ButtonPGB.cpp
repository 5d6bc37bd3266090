/*
 * Runs one booster toggle from the stored unlock flag and stock. The initialize method reads the
 * lock state, may unlock a booster whose teaching level is already behind the player, and then
 * shows the count or hides the object. On the teaching level itself isTutorialLevel does the
 * unlocking, and it needs the level number that initialize stores. A press toggles or opens the
 * shop according to the cached count, so updateCount must follow any change of the stock.
 */
#include "game/play/ButtonPGB.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/board/LevelInfo.h"
#include "game/data/PPBoosterData.h"
#include "game/data/PPLevelData.h"
#include "game/economy/BuyBoostersPopup.h"
#include "game/frame/AnimatedButton.h"
#include "game/frame/BaseScreen.h"
#include "game/frame/ConfigurationHelper.h"
#include "game/frame/GameConfiguration.h"
#include "game/frame/SoundPlayer.h"
#include "game/map/ChapterAssetsManager.h"
#include "game/play/LevelGoal.h"

namespace Vorrendal {

namespace {

const engine::LogArea kLog("ButtonPGB: ");

engine::ui::Image* ChildImage(engine::GameObject* owner, const char* name) {
    engine::GameObject* child = owner->Find(name);
    return child ? child->GetComponent<engine::ui::Image>() : nullptr;
}

}  // namespace

int32_t ButtonPGB::TeachingLevel(const GameConfiguration& config, PGBType type) {
    switch (type) {
    case PGBType::ExtraBubbles: return config.tutorialPGBExtraBubbles;
    case PGBType::SuperSwap: return config.tutorialPGBSuperSwap;
    case PGBType::ChargeFill: return config.tutorialPGBChargeFill;
    }
    // With 5000 as its level, such a type is not unlocked by checkIfShouldUnlockBooster until the
    // next level goes past 5000.
    return kNoTeachingLevel;
}

const GameConfiguration& ButtonPGB::Config() const {
    if (gameConfig) return *gameConfig;
    if (const ConfigurationHelper* helper = ConfigurationHelper::Instance())
        if (helper->gameConfiguration) return *helper->gameConfiguration;
    // The last resort, so callers get a usable record even with no helper or no record in it.
    return GameConfiguration::Shipped();
}

void ButtonPGB::initialize(BaseScreen* screen, int levelNumber) {
    baseScreen = screen;
    currentLevel = levelNumber;
    isAvailable = PPBoosterData::isPGBUnlocked(type);
    if (!isAvailable) checkIfShouldUnlockBooster();
    engine::Log::Info(std::string("Pgb status ") + (isAvailable ? "True" : "False"));
    if (isAvailable)
        updateCount();
    else
        GetGameObject()->SetActive(false);
    // Done for a hidden button too, so one that isTutorialLevel shows afterwards is already grey
    // on a timer level.
    if (type == PGBType::ExtraBubbles) GreyForTimerLevel();
}

void ButtonPGB::checkIfShouldUnlockBooster() {
    // Equality must not unlock: with a teaching level of 12, next level 12 returns here and 13
    // unlocks. Unlocking at 12 would make isTutorialLevel return false and skip the lesson and its
    // gift.
    if (TeachingLevel(Config(), type) >= PPLevelData::getNextLevel()) return;
    engine::Log::Info("Unlocking pgb");
    PPBoosterData::setPGBUnlocked(type);
    isAvailable = true;
}

void ButtonPGB::GreyForTimerLevel() {
    // Extra shots mean nothing on a level that counts no shots.
    const std::shared_ptr<LevelInfo> record = ChapterAssetsManager::Instance()->getLevelInfo(currentLevel);
    // Only the first goal decides the level's type; without a record or that goal the button keeps
    // its normal look.
    if (!record || record->Goals.empty() || !record->Goals[0]) return;
    if (record->Goals[0]->GetLevelType() != LevelObjectiveType::Timer) return;
    if (engine::ui::Image* icon = ChildImage(GetGameObject(), kIconChild)) icon->SetSprite(grayExtraBubbleIcon);
    if (engine::ui::Image* badge = ChildImage(GetGameObject(), kSelectionChild)) badge->SetSprite(grayAmountIcon);
    if (AnimatedButton* b = button.Get()) b->Interactable = false;
}

void ButtonPGB::updateCount() {
    count = PPBoosterData::getPGBCount(type);
    engine::Log::Info("Initialized count is " + std::to_string(count));
    // The plus sign goes with an empty stock, where a press leads to the shop instead of toggling.
    if (engine::ui::Text* text = txtPGBStatus.Get()) text->SetText(count == 0 ? "+" : std::to_string(count));
}

void ButtonPGB::btnPGBPressed() {
    engine::Log::Info("PGB count is " + std::to_string(count));
    if (count > 0) {
        togglePGB();
        return;
    }
    BaseScreen* screen = baseScreen.Get();
    if (!screen) {
        kLog.Warning("no screen to open the booster shop on");
        return;
    }
    const engine::Ref<ButtonPGB> self(this);
    screen->OpenPopup<BuyBoostersPopup>([self](BuyBoostersPopup& shop) {
        // The button is looked up when the callback runs; if it is gone by then, the shop is left
        // uninitialized.
        if (ButtonPGB* toggle = self.Get()) shop.Initialize(static_cast<int>(toggle->type), toggle);
    });
}

void ButtonPGB::togglePGB() {
    if (tutorialPlaying) {
        // Cleared before raising, so a listener that toggles again does not raise the notice a
        // second time.
        tutorialPlaying = false;
        TutorialPlaying.Raise();
    }
    isActive = !isActive;
    engine::ui::Image* status = imgPGBStatus.Get();
    if (isActive) {
        SoundPlayer::PlaySoundFx("PowerActivate", 1.0f);
        if (status) {
            status->SetSprite(refSpritePGBEnabled);
            status->GetGameObject()->SetLocalScale({kActiveScale, kActiveScale, 0});
        }
    } else {
        SoundPlayer::PlaySoundFx("PowerDiactivate", 1.0f);
        if (status) {
            status->SetSprite(refSpritePGBDisabled);
            status->GetGameObject()->SetLocalScale({1, 1, 0});
        }
    }
}

bool ButtonPGB::isTutorialLevel() {
    // The unlock below makes this test fail on later calls, so the gift is handed over once.
    if (TeachingLevel(Config(), type) != currentLevel || PPBoosterData::isPGBUnlocked(type)) return false;
    tutorialPlaying = true;
    // The lesson hands over exactly two, whatever was stocked before.
    PPBoosterData::setPGBCount(type, 2);
    PPBoosterData::setPGBUnlocked(type);
    isAvailable = true;
    GetGameObject()->SetActive(true);
    // Comes after the stock is set, so the label and the next press work with 2.
    updateCount();
    return true;
}

}  // namespace Vorrendal

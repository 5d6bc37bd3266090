/*
 * Offers a lost attempt a way on and carries out the choice. SetInfo stores the attempt and fills
 * the labels, then the buttons lead to a gem purchase, a video or the quit. The gem and video
 * buttons share btnPressedFlag, which refuses further presses until a short routine clears it;
 * quit relies on the closing state alone. Only a paid purchase continues the attempt from here,
 * while a watched video credits its reward and leaves the offer open.
 */
#include "game/play/ContinuePopup.h"

#include <string>

#include "engine/core/Templates.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/board/GameLogic.h"
#include "game/board/GameState.h"
#include "game/data/PPEconomyData.h"
#include "game/data/PPLevelData.h"
#include "game/economy/StorePopup.h"
#include "game/frame/AnimatedButton.h"
#include "game/frame/BaseScreen.h"
#include "game/frame/ConfigurationHelper.h"
#include "game/frame/GameConfiguration.h"
#include "game/frame/PopupLayout.h"
#include "game/play/EndLevelLinks.h"
#include "game/play/LevelGoal.h"

namespace Vorrendal {

namespace {

// A popup that was never given a configuration falls back to the shipped one, so the price and the
// amount can be read at any time.
const GameConfiguration& Config(const GameConfiguration* config) {
    return config ? *config : GameConfiguration::Shipped();
}

}  // namespace

void ContinuePopup::OnStarted() {
    Popup::OnStarted();
    const GameLogic* logic = gameLogic.Get();
    // The video button goes once the attempt has used its continue for an ad. With no attempt set,
    // it stays visible.
    if (engine::GameObject* ad = GOButtonAdCoins.Get()) ad->SetActive(!(logic && logic->usedContinueForAd));
    btnPressedFlag = false;
}

// The header and description need the goal, the attempt and its state; if one is missing, they
// keep their old text. The count, caption and cost are filled in either way.
void ContinuePopup::SetInfo(const GameConfiguration* levelConfig, const LevelGoal* goal, GameLogic* logic, int level) {
    gameLogic = logic;
    levelNumber = level;
    if (levelConfig) GameConfig = levelConfig;
    if (goal && logic && logic->gameState) {
        const ContinuePopupTexts texts = goal->getContinuePopupText(*logic->gameState);
        if (engine::ui::Text* t = txtHeader.Get()) t->SetText(texts.header);
        if (engine::ui::Text* t = txtDescription.Get()) t->SetText(texts.description);
    }
    const GameConfiguration& config = Config(GameConfig);
    std::string count = "+";
    count += std::to_string(config.ContinueGameAmount);
    if (engine::ui::Text* t = txtCount.Get()) t->SetText(count);
    const bool timer = goal && goal->GetLevelType() == LevelObjectiveType::Timer;
    if (engine::ui::Text* t = txtButton.Get()) t->SetText(timer ? "Rows for" : "Bubbles for");
    if (engine::ui::Text* t = txtCost.Get()) t->SetText(std::to_string(config.ContinueGameCost));
}

void ContinuePopup::onButtonPressed(bool isGoldCoin) {
    if (closing() || btnPressedFlag) return;
    // The flag is set before either path starts, so a second tap cannot pay twice or ask for two
    // videos.
    btnPressedFlag = true;
    if (isGoldCoin) {
        completePurchaseWithGems();
        return;
    }
    // The video may end after the popup has gone, so both callbacks hold a reference and check it
    // instead of using this.
    const engine::Ref<ContinuePopup> self(this);
    EndLevelLinks::WatchAdThenReward(
        GOButtonAdCoins.Get(),
        [self] {
            if (ContinuePopup* popup = self.Get()) {
                popup->onAdRewarded();
                return;
            }
            // The popup is gone; the player keeps the reward.
            if (ConfigurationHelper* helper = ConfigurationHelper::Instance()) helper->creditAdReward();
        },
        [self] {
            if (ContinuePopup* popup = self.Get()) popup->btnPressedFlagReset();
        });
}

void ContinuePopup::completePurchaseWithGems() {
    const int cost = Config(GameConfig).ContinueGameCost;
    // A balance equal to the cost is enough: at a cost of 10, 10 gems pay and 9 open the store.
    // Nothing is spent in the store case, and the popup stays for another try.
    if (PPEconomyData::getGemsAmount() < cost) {
        if (BaseScreen* screen = ParentScreen.Get()) screen->OpenPopup<StorePopup>();
        btnPressedFlagReset();
        return;
    }
    // The flag is not reset on this path, so the buttons keep refusing while the popup closes.
    ConfigurationHelper::SharedWallet().spendGems(cost);
    Close();
    if (GameLogic* logic = gameLogic.Get()) logic->ContinueGame();
}

void ContinuePopup::onAdRewarded() {
    if (ConfigurationHelper* helper = ConfigurationHelper::Instance()) helper->creditAdReward();
    // The popup stays open, so the player can now spend the credited reward on the gem button.
    btnPressedFlagReset();
}

void ContinuePopup::btnPressedFlagReset() {
    // The routine runs on this popup, so it is started only while the popup is active and enabled.
    if (!IsActiveAndEnabled()) return;
    StartRoutine(ClearPressedLater());
}

engine::Routine ContinuePopup::ClearPressedLater() {
    // The wait swallows a quick second tap that lands just after the first was handled.
    co_await engine::Seconds(kPressResetSeconds);
    btnPressedFlag = false;
}

void ContinuePopup::OnQuitButtonPressed() {
    // The quit costs a life further on: a second tap while this closes must not.
    if (closing()) return;
    // The failure is stored and the bubbles on the lost board are counted before onQuit leads away
    // from the attempt.
    PPLevelData::setLastLevelFailed(levelNumber);
    EndLevelLinks::TrackLevelFailed(EndLevelLinks::RemainingBubbles(gameLogic.Get()));
    Close();
    if (onQuit) onQuit();
}

namespace {

engine::GameObject* BuildContinuePopup() {
    engine::GameObject* root = PopupLayout::MakeRoot("ContinuePopup");
    auto* popup = root->AddComponent<ContinuePopup>();
    engine::GameObject* frame = PopupLayout::MakeFrame(root, {900, 1100});
    popup->txtHeader = PopupLayout::MakeLabel(frame, "Header", "", 64, {0, 430}, {800, 110});
    popup->txtDescription = PopupLayout::MakeLabel(frame, "Description", "", 44, {0, 270}, {780, 180});
    popup->txtCount = PopupLayout::MakeLabel(frame, "Count", "+5", 96, {0, 90}, {400, 140});

    AnimatedButton* gems =
        PopupLayout::MakeButton(frame, "GemButton", "", "ui/button/green", {0, -110}, {560, 150});
    engine::ui::Text* caption = PopupLayout::CaptionOf(gems);
    if (caption) {
        // The caption and the price share the button: "Bubbles for" on the left, then the gem and
        // the cost.
        caption->SetText("Bubbles for");
        caption->SetFontSize(56);
        if (auto* rect = caption->GetGameObject()->GetComponent<engine::ui::RectTransform>())
            rect->SetAnchoredPosition({-95, 0});
    }
    popup->txtButton = caption;
    PopupLayout::MakePicture(gems->GetGameObject(), "GemIcon", "icon/gem", {118, 0}, {64, 64});
    popup->txtCost = PopupLayout::MakeLabel(gems->GetGameObject(), "Cost", "", 60, {208, 0}, {120, 120},
                                            engine::Color::White());
    // The handler needs to know which button was pressed, so a lambda passes the flag; its
    // reference makes a click after the popup has gone harmless.
    gems->onClick.Add([popup = engine::Ref<ContinuePopup>(popup)] {
        if (ContinuePopup* p = popup.Get()) p->onButtonPressed(true);
    });

    AnimatedButton* video =
        PopupLayout::MakeButton(frame, "VideoButton", "Free gems", "ui/button/blue", {0, -290}, {560, 150});
    popup->GOButtonAdCoins = video->GetGameObject();
    video->onClick.Add([popup = engine::Ref<ContinuePopup>(popup)] {
        if (ContinuePopup* p = popup.Get()) p->onButtonPressed(false);
    });

    AnimatedButton* quit =
        PopupLayout::MakeButton(frame, "QuitButton", "Quit", "ui/button/red", {0, -460}, {360, 120});
    quit->onClick.Add(popup, &ContinuePopup::OnQuitButtonPressed);
    return root;
}

ENGINE_REGISTER_TEMPLATE(ContinuePopup::kTemplatePath, BuildContinuePopup);

}  // namespace

}  // namespace Vorrendal

// The HUD's in-game booster buttons on the level screen: unlocking, badges, presses refused at the
// wrong moments, arming and cancel, the stock taken after use, the booster shop, and the free
// booster of a teaching level with its introduction popup.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/PPBoosterData.h"
#include "game/data/PPEconomyData.h"
#include "game/data/PPLevelData.h"
#include "game/data/PlayerPrefsManager.h"
#include "game/economy/BuyBoostersPopup.h"
#include "game/economy/StorePopup.h"
#include "game/frame/EventManager.h"
#include "game/board/EventRecords.h"
#include "game/play/ButtonPGB.h"
#include "game/play/InGameBoosterButton.h"
#include "game/play/InGameBoostersWidget.h"
#include "game/play/StartGamePopup.h"
#include "game/tutorials/IGBSelection.h"
#include "game/tutorials/TutorialManager.h"
#include "tests/game/play/LevelScreenFixture.h"
#include "tests/support/UiTap.h"

namespace {

using namespace Vorrendal;
using level_screen_tests::kMixedRows;
using level_screen_tests::LevelScreenFixture;
using testing_support::PictureLevel;

// Some tests tap a button through the interface and others call its handler directly. The tap also
// proves that the press reaches the control and does not aim; the direct call isolates the
// handler's own rules.
class BoosterButtons : public LevelScreenFixture {
protected:
    // The shipped configuration with every booster taught far ahead but the ones given.
    void Teach(std::vector<std::pair<const char*, int>> levels) {
        // All six boosters are first pushed to level 500 and the given pairs are written
        // afterwards, so a given pair wins. The result goes into the test's content, which is why
        // tests call this before they open a level.
        engine::Json config =
            engine::ParseJsonOr(testing_support::ShippedConfigurationText(), engine::Json::object(), "the configuration");
        for (const char* key : {"tutorialIGBColorBomb", "tutorialIGBRainbowBubble", "tutorialIGBHorizontalBomb",
                                "tutorialIGBTapAndBlast", "tutorialIGBBeam", "tutorialIGBHook"})
            config[key] = 500;
        for (const auto& [key, level] : levels) config[key] = level;
        content.WriteText("GameConfiguration.json", engine::Dump(config));
    }
    InGameBoostersWidget* Widget() const { return screen->inGameBoostersWidget.Get(); }
    InGameBoosterButton* Button(IGBBubbleType type) const {
        // The widget's buttons are indexed by the enum's value, so the order of that array has to
        // follow the order of IGBBubbleType.
        return Widget()->buttons[static_cast<size_t>(type)].Get();
    }
    engine::GameObject* Cancel() const { return Widget()->GOCancelButton.Get(); }
    void Tap(const engine::GameObject* object) { testing_support::TapCentre(rig, object); }
    // The beam unlocked with `stock`, on the first level.
    void PlayWithBeam(int stock) {
        // The beam is taught at level 5 and the player's next level is 12, so it counts as
        // learned. Progress and stock are stored before the level opens, so the buttons are set up
        // from them.
        Teach({{"tutorialIGBBeam", 5}});
        PPLevelData::setNextLevel(12);
        PPBoosterData::setIGBCount(IGBBubbleType::Beam, stock);
        OpenAndPlay({PictureLevel::Of(kMixedRows)});
    }
    PlayerPrefsManager* Saves() const { return PlayerPrefsManager::Instance(); }
};

// The teaching level must be strictly below the next level. With 12 as the next level, 11 unlocks
// the beam and 12 itself leaves the hook hidden, with nothing stored for it.
TEST_F(BoosterButtons, ABoosterUnlocksOnceItsTeachingLevelIsBehindThePlayer) {
    Teach({{"tutorialIGBBeam", 11}, {"tutorialIGBHook", 12}});
    PPLevelData::setNextLevel(12);
    OpenAndPlay({PictureLevel::Of(kMixedRows)});
    EXPECT_TRUE(Button(IGBBubbleType::Beam)->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(PPBoosterData::isIGBUnlocked(IGBBubbleType::Beam)) << "and stored";
    EXPECT_FALSE(Button(IGBBubbleType::Hook)->GetGameObject()->ActiveSelf()) << "taught at the next level: hidden";
    EXPECT_FALSE(PPBoosterData::isIGBUnlocked(IGBBubbleType::Hook));
    EXPECT_FALSE(Cancel()->ActiveSelf());
    EXPECT_EQ(InGameBoosterButton::GetIGBButton(IGBBubbleType::Hook), Button(IGBBubbleType::Hook))
        << "found hidden too";
}

// Walks the badge through its three states: a stock of 3 shows the number, 0 shows a larger plus
// at the other pivot, and endless use shows its own sign. Stored stock is changed behind the
// button's back, so UpdateAmount is called after each change.
TEST_F(BoosterButtons, TheBadgeShowsPlusTheStockOrInfinityInItsPlace) {
    PlayWithBeam(3);
    InGameBoosterButton* beam = Button(IGBBubbleType::Beam);
    auto badgeAt = [&] { return beam->GOAmount->GetComponent<engine::ui::RectTransform>()->AnchoredPosition(); };
    auto pivot = [](const engine::Ref<engine::GameObject>& p) {
        return p->GetComponent<engine::ui::RectTransform>()->AnchoredPosition();
    };
    EXPECT_EQ(beam->amountText->GetText(), "3");
    EXPECT_EQ(beam->amountText->FontSize(), 40);
    EXPECT_EQ(badgeAt(), pivot(beam->pivotAmountAvailable));
    PPBoosterData::setIGBCount(IGBBubbleType::Beam, 0);
    beam->UpdateAmount();
    EXPECT_EQ(beam->amountText->GetText(), "+");
    EXPECT_EQ(beam->amountText->FontSize(), 60);
    EXPECT_EQ(badgeAt(), pivot(beam->pivotAmountUnavailable));
    // The stock is still 0 here, so this also shows that endless use takes precedence over the
    // empty state and brings the badge back to the available pivot.
    beam->isAvailableInfinetly = true;
    beam->UpdateAmount();
    EXPECT_EQ(beam->amountText->GetText(), InGameBoosterButton::kInfinity);
    EXPECT_EQ(beam->amountText->FontSize(), 60);
    EXPECT_EQ(badgeAt(), pivot(beam->pivotAmountAvailable));
    EXPECT_EQ(beam->amountText->GetComponent<engine::ui::RectTransform>()->AnchoredPosition(), (engine::Vec2{2, 4}));
}

TEST_F(BoosterButtons, APressIsRefusedWhileTheTurnOrTheQueueIsBusyAndAfterTheEnd) {
    PlayWithBeam(3);
    InGameBoosterButton* beam = Button(IGBBubbleType::Beam);
    // The table holds pointers to the live flags, so it can be built only after the level is open.
    // Each flag is raised for a single press and lowered before the checks, which leaves one
    // possible reason for each refusal.
    const struct {
        const char* name;
        bool* flag;
    } cases[] = {
        {"during a turn", &logic->currentTurnActive},
        {"during a swap", &queue->swappingBubbles},
        {"while a charged shot is loading", &queue->equipingChargeShotAnimRunning},
        {"during the leftover bonus", &queue->isPlayingEndGameSequence},
        {"after the end", &logic->gameHasEnded},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        *c.flag = true;
        beam->OnButtonPressed();
        *c.flag = false;
        EXPECT_FALSE(queue->IsIGBActive);
        EXPECT_TRUE(beam->GetGameObject()->ActiveSelf());
    }
    // The same call with every flag lowered has to succeed; without it, a button that never worked
    // would pass all the cases above.
    beam->OnButtonPressed();
    EXPECT_TRUE(queue->IsIGBActive) << "at a quiet moment the same press arms it";
}

// Stock stays at 3 all through arming and cancelling, so a cancel has nothing to give back.
// Cancelling is refused for two separate reasons, a running turn and a reported shot, and each is
// tried alone.
TEST_F(BoosterButtons, ArmingHidesTheColumnCancelBeforeTheShotRestoresAndAfterItIsRefused) {
    PlayWithBeam(3);
    InGameBoosterButton* beam = Button(IGBBubbleType::Beam);
    Tap(beam->GetGameObject());
    EXPECT_TRUE(queue->IsIGBActive) << "a press on the button arms it and does not aim";
    EXPECT_TRUE(shooter->lineHidden);
    EXPECT_EQ(queue->inGameBoosterType, IGBBubbleType::Beam);
    EXPECT_FALSE(beam->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(Cancel()->ActiveSelf());
    EXPECT_EQ(PPBoosterData::getIGBCount(IGBBubbleType::Beam), 3) << "arming takes no stock";

    Tap(Cancel());
    EXPECT_FALSE(queue->IsIGBActive);
    EXPECT_TRUE(beam->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(Cancel()->ActiveSelf());
    EXPECT_EQ(PPBoosterData::getIGBCount(IGBBubbleType::Beam), 3);

    // In flight (the turn runs, the booster not reported shot yet): refused.
    beam->OnButtonPressed();
    logic->currentTurnActive = true;
    Widget()->btnCancelPressed();
    EXPECT_TRUE(queue->IsIGBActive);
    EXPECT_TRUE(Cancel()->ActiveSelf());
    // The turn flag is lowered before the shot is reported, so the second refusal can come only
    // from the report.
    logic->currentTurnActive = false;
    // Reported shot: refused too.
    EventManager::RaiseEvent(EIGBStatusEvent(EnumIGBEventType::shot, IGBBubbleType::Beam));
    Widget()->btnCancelPressed();
    EXPECT_TRUE(queue->IsIGBActive);
}

// The beam stops being active at the click, but its unit is checked once the turn is done. The
// stock then reads 0, the button is back with a plus, and the number of save requests has not
// moved.
TEST_F(BoosterButtons, TheLastUnitUsedLeavesPlusAndItsPlainWriteQueuesNoSave) {
    PlayWithBeam(1);
    InGameBoosterButton* beam = Button(IGBBubbleType::Beam);
    beam->OnButtonPressed();
    rig.StepSeconds(1.5);  // any earlier save window is over
    const int saves = Saves()->saveRequestCount();
    Click(AimPoint(90));
    EXPECT_FALSE(queue->IsIGBActive) << "the beam was fired";
    ASSERT_TRUE(UntilTurnDone());
    EXPECT_EQ(PPBoosterData::getIGBCount(IGBBubbleType::Beam), 0);
    EXPECT_EQ(beam->amountText->GetText(), "+");
    EXPECT_TRUE(beam->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(Cancel()->ActiveSelf());
    EXPECT_EQ(Saves()->saveRequestCount(), saves) << "the use is stored, the next save carries it";

    // A used event with nothing armed here (a cancel in flight) takes nothing.
    EventManager::RaiseEvent(EIGBStatusEvent(EnumIGBEventType::used, IGBBubbleType::Beam));
    EXPECT_EQ(PPBoosterData::getIGBCount(IGBBubbleType::Beam), 0);
}

// With no stock, a tap on the button opens the shop and arms nothing yet. The purchase then pays,
// adds the pack, closes the shop and arms the booster in one go.
TEST_F(BoosterButtons, TheShopSellsAPackForGemsAndArmsTheBoosterWhenItCloses) {
    PlayWithBeam(0);
    InGameBoosterButton* beam = Button(IGBBubbleType::Beam);
    Tap(beam->GetGameObject());
    rig.Step();
    auto* shop = dynamic_cast<BuyBoostersPopup*>(screen->TopPopup());
    ASSERT_NE(shop, nullptr);
    const int price = shop->offer().price, amount = shop->offer().amount;
    ASSERT_GT(amount, 0);
    // Gems are set only after the shop is open, because the price comes from its offer. Paying
    // once from price + 5 leaves exactly 5.
    PPEconomyData::setGemsAmount(price + 5);
    EXPECT_FALSE(queue->IsIGBActive);
    rig.StepSeconds(1.5);  // any earlier save window is over
    const int saves = Saves()->saveRequestCount();
    shop->btnBuyPressed();
    shop->btnBuyPressed();  // a double click buys once
    EXPECT_EQ(PPEconomyData::getGemsAmount(), 5);
    EXPECT_EQ(PPBoosterData::getIGBCount(IGBBubbleType::Beam), amount);
    EXPECT_GT(Saves()->saveRequestCount(), saves) << "the purchase queues a save";
    EXPECT_TRUE(queue->IsIGBActive) << "armed as the shop closes";
    EXPECT_EQ(queue->inGameBoosterType, IGBBubbleType::Beam);
    EXPECT_EQ(beam->amountText->GetText(), std::to_string(amount));
}

// One gem does not cover the pack, so the buy press opens the store on top of the shop and changes
// neither gems nor stock.
TEST_F(BoosterButtons, WithTooFewGemsTheStoreOpensAndClosingTheShopArmsNothing) {
    PlayWithBeam(0);
    PPEconomyData::setGemsAmount(1);
    Tap(Button(IGBBubbleType::Beam)->GetGameObject());
    rig.Step();
    auto* shop = dynamic_cast<BuyBoostersPopup*>(screen->TopPopup());
    ASSERT_NE(shop, nullptr);
    shop->btnBuyPressed();
    rig.Step();
    EXPECT_NE(dynamic_cast<StorePopup*>(screen->TopPopup()), nullptr);
    EXPECT_EQ(PPEconomyData::getGemsAmount(), 1);
    EXPECT_EQ(PPBoosterData::getIGBCount(IGBBubbleType::Beam), 0);
    // Two popups are stacked, so two closings are needed: the first removes the store and the
    // second the shop. The step between them lets the first closing finish, and the last wait
    // gives any late arming time to show.
    screen->CloseCurrentPopup();
    rig.Step();
    screen->CloseCurrentPopup();
    rig.StepSeconds(1);
    EXPECT_FALSE(screen->HasOpenPopups());
    EXPECT_FALSE(queue->IsIGBActive);
}

TEST_F(BoosterButtons, APreGamePurchaseSwitchesItsToggleOn) {
    PlayWithBeam(0);
    PPEconomyData::setGemsAmount(1000);
    // The toggle is a bare object with only the component, enough for the shop to report to
    // without the popup that normally holds it.
    auto* toggle = rig.World().CreateObject("Toggle")->AddComponent<ButtonPGB>();
    const int before = PPBoosterData::getPGBCount(PGBType::SuperSwap);
    toggle->type = PGBType::SuperSwap;
    // The callback hands the shop the booster type as a plain number along with the toggle. The
    // toggle is how the purchase gets back to its caller, which then shows the new count and is
    // switched on.
    screen->OpenPopup<BuyBoostersPopup>(BuyBoostersPopup::kTemplatePath, [toggle](BuyBoostersPopup& shop) {
        shop.Initialize(static_cast<int>(PGBType::SuperSwap), toggle);
    });
    rig.Step();
    auto* shop = dynamic_cast<BuyBoostersPopup*>(screen->TopPopup());
    ASSERT_NE(shop, nullptr);
    shop->btnBuyPressed();
    EXPECT_EQ(PPBoosterData::getPGBCount(PGBType::SuperSwap), before + shop->offer().amount);
    EXPECT_EQ(toggle->count, before + shop->offer().amount);
    EXPECT_TRUE(toggle->isActive);
}

// The stored stock of 2 must play no part: the badge shows endless use during the lesson, and the
// count is still 2 after a real shot. The second pass repeats it all to show that finishing the
// lesson once does not suppress it on a retry.
TEST_F(BoosterButtons, OnItsTeachingLevelTheBeamIsFreeAndIntroducedByItsOwnButton) {
    Teach({{"tutorialIGBBeam", 1}});
    PPBoosterData::setIGBCount(IGBBubbleType::Beam, 2);
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt == 0 ? "first attempt" : "a retry shows it again");
        // The level is opened without waiting for play, because play does not begin until the
        // lesson's button is pressed.
        Open({PictureLevel::Of(kMixedRows)});
        ASSERT_TRUE(rig.StepUntil([&] { return dynamic_cast<IGBSelection*>(screen->TopPopup()) != nullptr; }, 1200));
        auto* intro = static_cast<IGBSelection*>(screen->TopPopup());
        InGameBoosterButton* beam = Button(IGBBubbleType::Beam);
        EXPECT_EQ(beam->GetGameObject()->Parent(), intro->GetGameObject()) << "the real button, in the popup";
        const auto* hand = intro->GOHand->GetComponent<engine::ui::RectTransform>();
        // Both positions are anchored ones, read while the button sits inside the popup; once it
        // has gone back to its column this comparison would no longer hold.
        const engine::Vec2 above = beam->GetComponent<engine::ui::RectTransform>()->AnchoredPosition() + engine::Vec2{0, 150};
        EXPECT_EQ(hand->AnchoredPosition(), above);
        EXPECT_EQ(beam->amountText->GetText(), InGameBoosterButton::kInfinity);
        EXPECT_FALSE(logic->GameStarted) << "play waits for the lesson";
        // The pulse runs.
        const float scale = beam->GetGameObject()->LocalScale().x;
        rig.StepSeconds(0.5);
        EXPECT_NE(beam->GetGameObject()->LocalScale().x, scale);

        Tap(beam->GetGameObject());
        EXPECT_TRUE(queue->IsIGBActive);
        EXPECT_EQ(queue->inGameBoosterType, IGBBubbleType::Beam);
        EXPECT_EQ(beam->GetGameObject()->Parent(), Widget()->GetGameObject()) << "back in the column";
        EXPECT_TRUE(intro->closing());
        // The two waits bracket the half second: at 0.45 play must not have started, and at 0.45 +
        // 0.1 = 0.55 it must have.
        rig.StepSeconds(0.45);
        EXPECT_FALSE(logic->GameStarted);
        rig.StepSeconds(0.1);
        EXPECT_TRUE(logic->GameStarted) << "play starts half a second later";
        EXPECT_FALSE(screen->tutorialManager->shouldShowTutorial);
        ASSERT_TRUE(UntilPlayable());
        // The free booster is really fired here, since the stock is taken on use and not on
        // arming; checking after the tap alone would prove nothing.
        Click(AimPoint(90));
        ASSERT_TRUE(UntilTurnDone());
        EXPECT_EQ(PPBoosterData::getIGBCount(IGBBubbleType::Beam), 2) << "the free booster keeps the stock";
    }
}

}  // namespace

// The economy's stand-in dialogs: each opens through the screen, shows its message and closes
// from its close button exactly once.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/economy/BuyBoostersPopup.h"
#include "game/economy/BuyLivesPopup.h"
#include "game/economy/StorePopup.h"
#include "game/frame/GameConfiguration.h"
#include "tests/game/frame/ScreenFixture.h"
#include "tests/support/UiTap.h"

namespace {

using namespace screen_test;
using namespace Vorrendal;

// Adds a tap and a text lookup to the screen fixture for the two tests that open real popups. The
// offer test between them needs no screen and is a plain TEST with its own rig.
class PlaceholderPopupTest : public ScreenFixture {
public:
    void Tap(const engine::GameObject* o) { testing_support::TapCentre(rig, o); }
    static std::string TextOf(const Popup* popup, const char* path) {
        engine::GameObject* o = popup->GetGameObject()->Find(path);
        const auto* text = o ? o->GetComponent<engine::ui::Text>() : nullptr;
        return text ? text->GetText() : "<none>";
    }
};

}  // namespace

TEST_F(PlaceholderPopupTest, EachOpensWithItsMessageAndItsCloseButtonClosesItOnce) {
    struct Case {
        const char* path;
        std::function<void(Popup&)> configure;
        const char* textPath;
        const char* text;
    };
    // An empty configure opens the popup with nothing set, so the text expected is its default.
    // The booster case passes its pre-game booster as an int, the same form the last test calls
    // with 7.
    const std::vector<Case> cases = {
        {BuyLivesPopup::kTemplatePath, {}, "Frame/Message", "No lives left"},
        {StorePopup::kTemplatePath, {}, "Frame/Message", "Not enough gems"},
        {BuyBoostersPopup::kTemplatePath,
         [](Popup& p) { static_cast<BuyBoostersPopup&>(p).Initialize(static_cast<int>(PGBType::ChargeFill)); },
         "Frame/Name", "Charge Fill"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Opening through the base type lets one loop serve three popup classes. The cast inside
        // the booster's configure is valid because that case also names the booster popup's own
        // template.
        screen->OpenPopup<Popup>(c.path, c.configure);
        rig.Step();
        Popup* popup = screen->TopPopup();
        ASSERT_NE(popup, nullptr);
        int closes = 0;
        // The handler holds a reference to this iteration's counter, so the popup has to be gone
        // before the iteration ends; the check on root below confirms it.
        popup->OnClose.Add([&] { ++closes; });
        rig.StepSeconds(0.3);
        EXPECT_EQ(TextOf(popup, c.textPath), c.text);

        engine::GameObject* close = popup->GetGameObject()->Find("Frame/CloseButton");
        ASSERT_NE(close, nullptr);
        // The Ref turns false once the object is destroyed, so the test can still ask about the
        // popup when the raw pointers popup and close no longer point at anything.
        const engine::Ref<engine::GameObject> root(popup->GetGameObject());
        Tap(close);
        rig.StepSeconds(0.2);
        Tap(close);  // a second tap while it fades out
        rig.StepSeconds(0.6);
        EXPECT_EQ(closes, 1);
        EXPECT_FALSE(root) << "destroyed once closed";
        EXPECT_FALSE(screen->HasOpenPopups());
        // The press guard of the game's buttons is global; let it lapse before the next case.
        rig.StepSeconds(0.6);
    }
}

TEST(BuyBoostersOffer, EveryBoosterShowsItsNameDescriptionPackAndPrice) {
    testing_support::TestRig rig;  // reads the shipped record from the resources
    const GameConfiguration& config = GameConfiguration::Shipped();
    // The offer is stored by value, so all nine lookups run while the table is built, before the
    // first check.
    struct Case {
        BuyBoostersPopup::BoosterOffer offer;
        const char* name;
        const char* description;
        int amount;
        int price;
    };
    using Shop = BuyBoostersPopup;
    // Amounts and prices are compared with the configuration's own fields, so a new price in the
    // record needs no edit here. Names and descriptions are literals and must match exactly,
    // including the space after "hit " and the line break in the Super Swap text.
    const Case cases[] = {
        {Shop::OfferFor(IGBBubbleType::ColorBomb, config), "Color Bomb",
         "Destroys all visible bubbles of the type which is first hit ", config.ColorBombBoosterAmount,
         config.ColorBombBoosterPrice},
        {Shop::OfferFor(IGBBubbleType::RainbowBubble, config), "Rainbow Bubble", "Matches with any bubble",
         config.RainbowBubbleBoosterAmount, config.RainbowBubbleBoosterPrice},
        {Shop::OfferFor(IGBBubbleType::HorizontalBomb, config), "Horizontal bomb", "Destroys the entire row touched",
         config.HorizontalBombBoosterAmount, config.HorizontalBombBoosterPrice},
        {Shop::OfferFor(IGBBubbleType::TapAndBlast, config), "Tap And Blast",
         "Unreachable important bubble? Dont worry, tap away", config.TapAndBlastBoosterAmount,
         config.TapAndBlastBoosterPrice},
        {Shop::OfferFor(IGBBubbleType::Beam, config), "Beam",
         "Getting frustrated? Use this to blast bubbles to oblivion", config.BeamBoosterAmount, config.BeamBoosterPrice},
        {Shop::OfferFor(IGBBubbleType::Hook, config), "Hook", "Pull Juicy special bubbles from the grid to your pan",
         config.HookBoosterAmount, config.HookBoosterPrice},
        {Shop::OfferFor(PGBType::ExtraBubbles, config), "Extra Bubbles", "Some extra bubbles to launch",
         config.ExtraBubblesBoosterAmount, config.ExtraBubblesBoosterPrice},
        {Shop::OfferFor(PGBType::SuperSwap, config), "Super Swap", "Three bubble in the shooter\n Easy Life!",
         config.SuperSwapBoosterAmount, config.SuperSwapBoosterPrice},
        {Shop::OfferFor(PGBType::ChargeFill, config), "Charge Fill", "Start with charged shot",
         config.ChargeFillBoosterAmount, config.ChargeFillBoosterPrice},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.offer.name, c.name);
        EXPECT_EQ(c.offer.description, c.description);
        EXPECT_EQ(c.offer.amount, c.amount);
        EXPECT_EQ(c.offer.price, c.price);
        // The comparison above would also pass if both sides were zero, so this one rules out a
        // record without prices.
        EXPECT_GT(c.offer.price, 0) << "the shipped record prices every booster";
    }
}

TEST_F(PlaceholderPopupTest, TheBoosterShopShowsThePackThePriceAndTheBuyCaption) {
    // Follows one offer from the configuration to the labels. An amount of 3 would read "+3", the
    // price is shown bare, and the caption is the name followed by " for".
    screen->OpenPopup<BuyBoostersPopup>(BuyBoostersPopup::kTemplatePath,
                                        [](BuyBoostersPopup& p) { p.Initialize(IGBBubbleType::Hook); });
    rig.Step();
    // The cast gives null both when no popup is open and when the top one is of another kind.
    auto* popup = dynamic_cast<BuyBoostersPopup*>(screen->TopPopup());
    ASSERT_NE(popup, nullptr);
    const GameConfiguration& config = GameConfiguration::Shipped();
    EXPECT_EQ(TextOf(popup, "Frame/Description"), "Pull Juicy special bubbles from the grid to your pan");
    std::string amount = "+";
    amount += std::to_string(config.HookBoosterAmount);
    EXPECT_EQ(TextOf(popup, "Frame/Amount"), amount);
    EXPECT_EQ(TextOf(popup, "Frame/Price"), std::to_string(config.HookBoosterPrice));
    EXPECT_EQ(TextOf(popup, "Frame/BuyButton/Text"), "Hook for") << "on the buy button";

    // An index outside the three pre-game boosters changes nothing and says so.
    popup->Initialize(7);
    // The refused call must leave the Hook offer on display, and the warning shows that the index
    // was noticed rather than silently dropped.
    EXPECT_EQ(TextOf(popup, "Frame/Name"), "Hook");
    EXPECT_TRUE(rig.HasLog(engine::LogLevel::Warning, "no pre-game booster 7"));
}

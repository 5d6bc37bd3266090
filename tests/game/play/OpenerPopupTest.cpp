// The level's popups opened from a screen that is not the level: each does its whole job with what
// its opener handed over, and reaches for no particular screen.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/storage/PrefsStore.h"
#include "engine/ui/Text.h"
#include "game/data/IGBBubbleType.h"
#include "game/economy/BuyBoostersPopup.h"
#include "game/frame/AnimatedButton.h"
#include "game/frame/GameConfiguration.h"
#include "game/frame/SoundSystem.h"
#include "game/play/ConfirmationPopup.h"
#include "game/play/PausePopup.h"
#include "tests/game/frame/ScreenFixture.h"
#include "tests/support/UiTap.h"

namespace {

using namespace screen_test;
using namespace Vorrendal;

class OpenerPopupTest : public ScreenFixture {
public:
    void Tap(const Popup* popup, const char* path) {
        engine::GameObject* o = popup->GetGameObject()->Find(path);
        ASSERT_NE(o, nullptr) << path;
        testing_support::TapCentre(rig, o);
        // Past the buttons' guard against a second press.
        rig.StepSeconds(AnimatedButton::kGlobalGuardSeconds + 0.1);
    }
    static std::string TextOf(const Popup* popup, const char* path) {
        engine::GameObject* o = popup->GetGameObject()->Find(path);
        const auto* text = o ? o->GetComponent<engine::ui::Text>() : nullptr;
        return text ? text->GetText() : "<none>";
    }
    template <class T> T* Top() { return dynamic_cast<T*>(screen->TopPopup()); }

    // What the opener's handlers were asked for. The handlers hold it themselves: the pause popup
    // reports itself gone when the rig's world is torn down, after this fixture's own members.
    struct Asked {
        int resumed = 0;
        int quits = 0;
        int gone = 0;
        bool quitAllowed = true;
    };
    std::shared_ptr<Asked> asked = std::make_shared<Asked>();
    int& resumed = asked->resumed;
    int& quits = asked->quits;
    int& gone = asked->gone;
    bool& quitAllowed = asked->quitAllowed;

    PausePopup* OpenPause() {
        screen->OpenPopup<PausePopup>([state = asked](PausePopup& pause) {
            pause.levelNumber = 12;
            pause.onResume = [state] { ++state->resumed; };
            pause.onQuit = [state] {
                ++state->quits;
                return state->quitAllowed;
            };
            pause.onGone = [state] { ++state->gone; };
        });
        rig.StepSeconds(0.3);
        return Top<PausePopup>();
    }
};

}  // namespace

TEST_F(OpenerPopupTest, ThePausePopupShowsTheHandedLevelFlipsTheSwitchesAndResumesThroughItsOpener) {
    engine::PrefsStore::Current().SetInt(SoundSystem::kMusicEnabledKey, 1);
    PausePopup* pause = OpenPause();
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(TextOf(pause, "Frame/LevelText"), "Level 12");

    Tap(pause, "Frame/MusicButton");
    EXPECT_EQ(engine::PrefsStore::Current().GetInt(SoundSystem::kMusicEnabledKey, 1), 0);
    Tap(pause, "Frame/MusicButton");
    EXPECT_EQ(engine::PrefsStore::Current().GetInt(SoundSystem::kMusicEnabledKey, 0), 1);

    const engine::Ref<PausePopup> ref(pause);
    EXPECT_EQ(gone, 0);
    Tap(pause, "Frame/ContinueButton");
    EXPECT_EQ(resumed, 1);
    rig.StepSeconds(1.0);
    EXPECT_FALSE(ref) << "closed and gone";
    EXPECT_EQ(gone, 1);
    EXPECT_EQ(quits, 0);
    EXPECT_FALSE(screen->HasOpenPopups());
}

TEST_F(OpenerPopupTest, ThePausePopupsQuitAsksFirstAndHandsTheAnswerToItsOpener) {
    PausePopup* pause = OpenPause();
    ASSERT_NE(pause, nullptr);

    // No: the question goes and the pause popup is on top again, nothing given up.
    Tap(pause, "Frame/QuitButton");
    ConfirmationPopup* ask = Top<ConfirmationPopup>();
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(TextOf(ask, "Frame/PrimaryText"), "Do you really want to quit the game?");
    Tap(ask, "Frame/CancelButton");
    rig.StepSeconds(1.0);
    EXPECT_EQ(Top<PausePopup>(), pause);
    EXPECT_EQ(quits, 0);

    // Yes, refused by the opener: the question stays to be answered again.
    quitAllowed = false;
    Tap(pause, "Frame/QuitButton");
    ask = Top<ConfirmationPopup>();
    ASSERT_NE(ask, nullptr);
    Tap(ask, "Frame/AcceptButton");
    EXPECT_EQ(quits, 1);
    EXPECT_FALSE(ask->closing());

    // Yes, taken: the question takes no second answer while the opener leaves.
    quitAllowed = true;
    Tap(ask, "Frame/AcceptButton");
    EXPECT_EQ(quits, 2);
    EXPECT_TRUE(ask->closing());
    Tap(ask, "Frame/AcceptButton");
    EXPECT_EQ(quits, 2);
    EXPECT_EQ(resumed, 0);
}

TEST_F(OpenerPopupTest, TheBoosterShopShowsItsOfferAndRaisesWhatItsOpenerBoundWhileOpen) {
    bool raised = false;
    int raises = 0;
    screen->OpenPopup<BuyBoostersPopup>([&](BuyBoostersPopup& shop) {
        shop.Initialize(IGBBubbleType::Beam);
        shop.OnOpen.Add([&] {
            raised = true;
            ++raises;
        });
        shop.OnClose.Add([&] { raised = false; });
    });
    EXPECT_FALSE(raised) << "nothing before the popup starts";
    rig.StepSeconds(0.3);
    auto* shop = Top<BuyBoostersPopup>();
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(raised);
    const GameConfiguration& config = GameConfiguration::Shipped();
    EXPECT_EQ(TextOf(shop, "Frame/Name"), "Beam");
    std::string amount = "+";
    amount += std::to_string(config.BeamBoosterAmount);
    EXPECT_EQ(TextOf(shop, "Frame/Amount"), amount);
    EXPECT_EQ(TextOf(shop, "Frame/Price"), std::to_string(config.BeamBoosterPrice));

    Tap(shop, "Frame/CloseButton");
    EXPECT_FALSE(raised);
    EXPECT_EQ(raises, 1);
    rig.StepSeconds(1.0);
    EXPECT_FALSE(screen->HasOpenPopups());
    EXPECT_EQ(rig.CountLogs(engine::LogLevel::Error), 0);
}

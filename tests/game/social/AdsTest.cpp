// The rewarded-video button over the ad stand-in, and the forced interstitial: a reward at most
// once per request and only for a video watched to its end, whatever the ad network answers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/frame/AlertPopup.h"
#include "game/social/ButtonWatchAd.h"
#include "game/social/ForceAdsHelper.h"
#include "sdk/RewardedVideo.h"
#include "sdk/RewardedVideoScreen.h"
#include "tests/game/frame/ScreenFixture.h"
#include "tests/support/UiTap.h"

namespace {

using namespace screen_test;
using namespace Vorrendal;
using sdk::RewardedAnswer;
using sdk::RewardedVideo;
using Look = ButtonWatchAd::Look;

// Long enough for any answer: the load, the video and a late reward.
constexpr double kWholeRequest = RewardedVideo::kLoadSeconds + RewardedVideo::kVideoSeconds +
                                 RewardedVideo::kLateRewardSeconds + 0.5;

class AdsTest : public ScreenFixture {
public:
    // The button comes unarmed: it has no callbacks until Press or WatchAdThenReward hands them
    // over.
    ButtonWatchAd* MakeButton() {
        return ButtonWatchAd::Build(canvas->GetGameObject(), "VideoButton", {0, -600}, {420, 140});
    }
    void Press(ButtonWatchAd* button) {
        button->WatchAdThenReward([this] { ++rewards; }, [this] { ++resets; });
    }
    // A new button, pressed, with the ad network's answer for its video.
    ButtonWatchAd* PressNew(RewardedAnswer answer) {
        // Zeroed here because the table tests press several buttons within one fixture, and each
        // case states its counts from zero.
        rewards = resets = 0;
        ButtonWatchAd* button = MakeButton();
        RewardedVideo::ScriptAnswers({answer});
        Press(button);
        return button;
    }
    void Tap(const engine::GameObject* o) { testing_support::TapCentre(rig, o); }
    int OpenAlerts() const {
        int n = 0;
        // A popup stays in the list while it plays its closing, so those are left out and the
        // count gives the alerts still open.
        for (const auto& p : screen->CurrentPopups)
            if (dynamic_cast<const AlertPopup*>(p.Get()) && !p->closing()) ++n;
        return n;
    }
    // A missing label gives a text that no test expects, so the comparison fails with a readable
    // message instead of a crash.
    static std::string Status(const ButtonWatchAd* b) { return b->txtStatus ? b->txtStatus->GetText() : "<none>"; }

    int rewards = 0;
    int resets = 0;
};

}  // namespace

TEST_F(AdsTest, EachAnswerOfTheAdNetworkEndsInOneLookAndAtMostOneReward) {
    struct Case {
        const char* what;
        RewardedAnswer answer;
        int rewards;
        Look look;
        const char* status;
        bool alert;
    };
    const std::vector<Case> cases = {
        {"watched", RewardedAnswer::Watch, 1, Look::Ready, "Watch Ad", false},
        {"load failure", RewardedAnswer::LoadFailure, 0, Look::Retry, "Retry", true},
        {"show failure", RewardedAnswer::ShowFailure, 0, Look::Retry, "Retry", true},
        {"skipped: ready again, no failure alert", RewardedAnswer::Skip, 0, Look::Ready, "Watch Ad", false},
        {"completion reported twice", RewardedAnswer::DoubleCompletion, 1, Look::Ready, "Watch Ad", false},
        {"reward after the close", RewardedAnswer::LateCompletion, 1, Look::Ready, "Watch Ad", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ButtonWatchAd* button = PressNew(c.answer);
        // Checked with no step after the press: the button turns to loading and stops taking taps
        // within the call itself.
        EXPECT_EQ(button->look(), Look::Loading);
        EXPECT_EQ(Status(button), "Loading");
        EXPECT_TRUE(button->GOLoader->ActiveSelf());
        EXPECT_FALSE(button->watchAdButton->Interactable);

        // One wait fits all the answers, as it adds up the load, the video, the late reward and
        // half a second to spare. A second reward or reset would show up within it.
        rig.StepSeconds(kWholeRequest);
        EXPECT_EQ(rewards, c.rewards);
        EXPECT_EQ(resets, 1) << "the reset runs once, whatever the answer";
        EXPECT_EQ(button->look(), c.look);
        EXPECT_EQ(Status(button), c.status);
        EXPECT_FALSE(button->GOLoader->ActiveSelf());
        EXPECT_TRUE(button->watchAdButton->Interactable);
        EXPECT_EQ(RewardedVideo::Screen(), nullptr);
        // An assertion that ends the test, because the lines below use the top popup without a
        // null check.
        ASSERT_EQ(OpenAlerts(), c.alert ? 1 : 0);
        if (c.alert) {
            auto* alert = dynamic_cast<AlertPopup*>(screen->TopPopup());
            EXPECT_EQ(alert->textLabel->GetText(), ButtonWatchAd::kRetryAlertText);
            alert->Close();
            // Time for the alert to finish closing; the button's flag is expected to clear by
            // then, so that a later failure can show an alert again.
            rig.StepSeconds(0.6);
            EXPECT_FALSE(button->isShowingRetryPopup);
        }
        // The case's button goes, and a frame passes, before the next case builds its own on the
        // same canvas.
        rig.World().Destroy(button->GetGameObject());
        rig.Step();
    }
}

TEST_F(AdsTest, TheRewardWaitsForTheEndOfTheCountdown) {
    ButtonWatchAd* button = MakeButton();
    Press(button);
    ASSERT_TRUE(rig.StepUntil([] { return RewardedVideo::Screen() != nullptr; }));
    sdk::RewardedVideoScreen* video = RewardedVideo::Screen();
    // The label shows the seconds left, rounded up. At 1.2 s there are 1.8 left, shown as 2; at
    // 2.8 s there are 0.2 left and still no reward; at 3.2 s the video is over and the reward and
    // the reset have both run.
    EXPECT_EQ(video->CountdownText()->GetText(), "3");
    rig.StepSeconds(1.2);
    EXPECT_EQ(video->CountdownText()->GetText(), "2");
    rig.StepSeconds(1.6);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(button->look(), Look::Loading);
    rig.StepSeconds(0.4);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(resets, 1);
}

TEST_F(AdsTest, APlayerWhoTapsSkipGetsNoReward) {
    ButtonWatchAd* button = MakeButton();
    Press(button);
    ASSERT_TRUE(rig.StepUntil([] { return RewardedVideo::Screen() != nullptr; }));
    rig.Step();  // laid out
    Tap(RewardedVideo::Screen()->SkipButton()->GetGameObject());
    rig.StepSeconds(kWholeRequest);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(resets, 1);
    // A skip leaves the button ready, while a failed load or show leaves it at retry.
    EXPECT_EQ(button->look(), Look::Ready);
    EXPECT_EQ(OpenAlerts(), 0) << "a skip is the player's choice, not a failure to load";
    // The next press is a new request, and one watched to its end pays.
    button->btnWatchAdPressed();
    // The second press passes no callbacks, so the reward counted below comes through the ones
    // Press handed over at the start.
    rig.StepSeconds(kWholeRequest);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(button->look(), Look::Ready);
}

TEST_F(AdsTest, PressesWhileAVideoIsOnItsWayAskForNoSecondOne) {
    ButtonWatchAd* button = MakeButton();
    // The load counter is not the fixture's own and may already stand above zero, so the test
    // compares with its value before the presses.
    const int loadsBefore = RewardedVideo::LoadCount();
    Press(button);
    Press(button);
    rig.Step();
    // The first two presses fall in the same frame, this one a frame later and by the button's own
    // handler. Neither route may start a second load.
    button->btnWatchAdPressed();
    rig.StepSeconds(kWholeRequest);
    EXPECT_EQ(RewardedVideo::LoadCount(), loadsBefore + 1);
    EXPECT_EQ(rewards, 1);
}

TEST_F(AdsTest, WhenTheButtonIsGone) {
    struct Case {
        const char* what;
        RewardedAnswer answer;
        double goneAfter;  // seconds after the press
        int rewards;
        // The reset belongs to the button and the reward to the request. A button gone before the
        // video closes gets no reset, but the reward is still paid; in the late case the close
        // came 0.3 s before the button went, so its reset has already run.
        int resets;
    };
    const std::vector<Case> cases = {
        {"before the video loaded: nothing is shown", RewardedAnswer::Watch, 0.1, 0, 0},
        {"while the video plays: the reward still comes", RewardedAnswer::Watch, 1.5, 1, 0},
        {"before a late reward: it is still credited once", RewardedAnswer::LateCompletion,
         RewardedVideo::kLoadSeconds + RewardedVideo::kVideoSeconds + 0.3, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ButtonWatchAd* button = PressNew(c.answer);
        rig.StepSeconds(c.goneAfter);
        rig.World().Destroy(button->GetGameObject());
        // Another whole request's time after the button is gone, so a callback that comes late
        // still counts against the case.
        rig.StepSeconds(kWholeRequest);
        EXPECT_EQ(rewards, c.rewards);
        EXPECT_EQ(resets, c.resets);
        EXPECT_EQ(RewardedVideo::Screen(), nullptr);
    }
}

TEST_F(AdsTest, ARequestWithoutAResetKeepsTheEarlierOne) {
    ButtonWatchAd* button = MakeButton();
    Press(button);
    rig.StepSeconds(kWholeRequest);
    // Ten and not one, so the total tells which callback ran: 1 + 10 = 11, where the first reward
    // running again would give 2, or 12 along with the new one. The reset is left out, and the
    // earlier one runs a second time.
    button->WatchAdThenReward([this] { rewards += 10; });
    rig.StepSeconds(kWholeRequest);
    EXPECT_EQ(rewards, 11);
    EXPECT_EQ(resets, 2);
}

TEST_F(AdsTest, ASecondFailureWhileTheAlertIsOpenAddsNoSecondAlert) {
    ButtonWatchAd* button = MakeButton();
    // One answer is used up per request: the first press takes the first failure, the retry the
    // second.
    RewardedVideo::ScriptAnswers({RewardedAnswer::LoadFailure, RewardedAnswer::LoadFailure});
    Press(button);
    rig.StepSeconds(1.0);
    ASSERT_EQ(OpenAlerts(), 1);
    button->btnWatchAdPressed();  // Retry
    rig.StepSeconds(1.0);
    // The alert from the first failure is still open, so the second one only brings the button
    // back to retry.
    EXPECT_EQ(button->look(), Look::Retry);
    EXPECT_EQ(OpenAlerts(), 1);
    EXPECT_EQ(rewards, 0);
}

TEST_F(AdsTest, AnUnarmedButtonAsksForNothing) {
    ButtonWatchAd* button = MakeButton();
    const int loadsBefore = RewardedVideo::LoadCount();
    button->btnWatchAdPressed();
    rig.StepSeconds(1.0);
    EXPECT_EQ(RewardedVideo::LoadCount(), loadsBefore);
    // A new button already looks as if it were loading, although no request is under way.
    EXPECT_EQ(button->look(), Look::Loading);
}

TEST_F(AdsTest, TheForcedInterstitialAnswersAtOnceExactlyOncePerCall) {
    ForceAdsHelper* ads = ForceAdsHelper::Instance();
    ASSERT_NE(ads, nullptr);
    int outer = 0;
    int inner = 0;
    ads->displayInterstitialAd([&] {
        ++outer;
        // The inner call is made while the outer callback is still running. Both counts must be 1
        // before a frame has passed, and a second later still be 1, so no delayed answer follows.
        ads->displayInterstitialAd([&] { ++inner; });
    });
    EXPECT_EQ(outer, 1);
    EXPECT_EQ(inner, 1);
    rig.StepSeconds(1.0);
    EXPECT_EQ(outer, 1);
    EXPECT_EQ(inner, 1);
    ads->displayInterstitialAd({});  // no callback: nothing to run, nothing breaks
}

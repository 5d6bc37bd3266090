// The HUD's score on the level scene: the bar in whole percent of the third threshold (worked
// out in 64 bits), the markers along the bar, the flying stars once per attempt with their
// delays, and a restart that clears it all.

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/board/LevelInfo.h"
#include "game/board/ObjectPool.h"
#include "game/frame/RecordLimit.h"
#include "game/play/GameUi.h"
#include "game/play/ScoreText.h"
#include "game/play/ScoreWidget.h"
#include "tests/game/play/LevelScreenFixture.h"
#include "tests/support/RecordedSounds.h"

namespace {

using namespace Vorrendal;
using level_screen_tests::kMixedRows;
using level_screen_tests::LevelScreenFixture;
using testing_support::PictureLevel;

class ScoreDisplay : public LevelScreenFixture {
protected:
    void SetUp() override {
        OpenAndPlay({PictureLevel::Of(kMixedRows)});
        widget = rig.World().FindObjectOfType<ScoreWidget>();
        ASSERT_NE(widget, nullptr);
        ASSERT_TRUE(widget->scoreText && widget->progressBarImage);
    }
    std::string Digits() const { return widget->scoreText->GetText(); }
    float Bar() const { return widget->progressBarImage->FillAmount(); }
    bool Flying(int k) const {
        const engine::Ref<engine::GameObject> sprites[] = {widget->animSprite1, widget->animSprite2,
                                                           widget->animSprite3};
        return sprites[k - 1]->ActiveSelf();
    }
    // The marker shows the full star.
    bool Lit(int k) const {
        const engine::Ref<ScoreStarWidget> markers[] = {widget->star1Image, widget->star2Image, widget->star3Image};
        return markers[k - 1]->Image->Sprite() == markers[k - 1]->OnSprite;
    }

    testing_support::RecordedSounds sounds{rig.World()};
    ScoreWidget* widget = nullptr;
};

TEST_F(ScoreDisplay, TheBarShowsWholePercentOfTheThirdThreshold) {
    struct Case {
        int star1, star2, star3;
        int score;
        int percent;
        float bar;
    };
    const Case cases[] = {
        {1000, 2000, 3000, 0, 0, 0.0f},
        {1000, 2000, 3000, 1499, 49, 0.49f},
        {1000, 2000, 3000, 2999, 99, 0.99f},
        {1000, 2000, 3000, 3000, 100, 1.0f},
        {1000, 2000, 3000, 4500, 150, 1.0f},
        // Above 21,474,836 the product no longer fits 32 bits.
        {10000000, 20000000, 30000000, 25000000, 83, 0.83f},
        {10000000, 20000000, 30000000, 21474837, 71, 0.71f},
        {10000000, 20000000, 30000000, INT_MAX, 7158, 1.0f},
        // A tiny third threshold cannot wrap a huge score below zero.
        {1, 1, 1, INT_MAX, INT_MAX, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        widget->Fill(c.star1, c.star2, c.star3);
        widget->UpdateProgressBar(c.score);
        EXPECT_EQ(widget->GetProgressValue(c.score), c.percent);
        EXPECT_FLOAT_EQ(Bar(), c.bar);
        EXPECT_EQ(Digits(), std::to_string(c.score));
    }
}

TEST_F(ScoreDisplay, TheMarkersSitAtTheirThresholdsAlongTheBar) {
    widget->Fill(1000, 2000, 3000);
    const engine::GameObject* bar = widget->progressBarImage->GetGameObject();
    const float width = bar->GetComponent<engine::ui::RectTransform>()->Rect().width;
    ASSERT_GT(width, 0);
    const float x = bar->LocalPosition().x;
    const float expected[] = {x + width * 0.33f - ScoreWidget::kMarkerOffset,
                              x + width * 0.66f - ScoreWidget::kMarkerOffset, x + width - ScoreWidget::kMarkerOffset};
    const engine::Ref<ScoreStarWidget> markers[] = {widget->star1Image, widget->star2Image, widget->star3Image};
    rig.Step();  // laid out as drawn
    for (int k = 0; k < 3; ++k) {
        const engine::Vec3 at = markers[k]->GetGameObject()->LocalPosition();
        EXPECT_NEAR(at.x, expected[k], 1e-3f) << "marker " << k + 1;
        EXPECT_NEAR(at.y, bar->LocalPosition().y, 1e-3f) << "marker " << k + 1 << " on the bar's line";
        EXPECT_EQ(markers[k]->Image->Sprite(), markers[k]->OffSprite);
    }
}

TEST_F(ScoreDisplay, StarsReachedTogetherFlyOneSecondApartAndEachOnlyOnce) {
    widget->Fill(1000, 2000, 3000);
    widget->UpdateProgressBar(900);
    EXPECT_TRUE(widget->flyInDelays.empty());
    EXPECT_EQ(sounds.Count(engine::AudioEvent::Kind::Play, "StarProgressBar"), 0);

    widget->UpdateProgressBar(2100);
    EXPECT_EQ(widget->flyInDelays, (std::vector<float>{0.0f, 1.0f}));
    EXPECT_TRUE(widget->star1Achieved && widget->star2Achieved);
    EXPECT_FALSE(widget->star3Achieved);
    rig.Step(2);
    EXPECT_TRUE(Flying(1)) << "star 1 flies at once";
    EXPECT_FALSE(Flying(2)) << "star 2 waits its second";
    rig.StepSeconds(1.0f);
    EXPECT_TRUE(Flying(2));
    EXPECT_EQ(sounds.Count(engine::AudioEvent::Kind::Play, "StarProgressBar"), 2);

    widget->UpdateProgressBar(2500);
    EXPECT_EQ(widget->flyInDelays.size(), 2u) << "a threshold is celebrated once";

    ASSERT_TRUE(rig.StepUntil([&] { return widget->com1 && widget->com2; }, 200));
    widget->UpdateProgressBar(3000);
    EXPECT_EQ(widget->flyInDelays, (std::vector<float>{0.0f, 1.0f, 0.0f})) << "both done: no delay";
    rig.Step(2);
    EXPECT_TRUE(Flying(3));
    // The star ends on its marker at its own size.
    rig.StepSeconds(1.0f);
    EXPECT_NEAR(widget->animSprite3->Position().x, widget->star3Image->GetGameObject()->Position().x, 1e-3f);
    EXPECT_NEAR(widget->animSprite3->LocalScale().x, 1.0f, 1e-4f);
}

// A marker shows the full star from the end of its star's fly-in until the level restarts; the
// flying star, its work done, goes.
TEST_F(ScoreDisplay, EachMarkerLightsWhenItsFlyInEndsUntilTheLevelRestarts) {
    const LevelInfo& info = *screen->levelInfo;
    struct Step {
        double at;  // seconds after the update that passed stars 1 and 2
        bool lit1, lit2;
    };
    // Star 1 lands 0.8 s after the update, star 2 a second later; star 3 is not reached.
    const Step steps[] = {{0.1, false, false}, {0.7, false, false}, {0.9, true, false},
                          {1.7, true, false},  {1.9, true, true},   {4.0, true, true}};
    widget->UpdateProgressBar(info.Star2Score + 40);
    double elapsed = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.at);
        rig.StepSeconds(step.at - elapsed);
        elapsed = step.at;
        EXPECT_EQ(Lit(1), step.lit1);
        EXPECT_EQ(Lit(2), step.lit2);
        EXPECT_FALSE(Lit(3));
        EXPECT_EQ(Flying(1), !step.lit1) << "flies until it lands";
    }
    // The landed star sits where the marker shows it.
    EXPECT_NEAR(widget->animSprite2->Position().x, widget->star2Image->GetGameObject()->Position().x, 1e-3f);
    EXPECT_NEAR(widget->animSprite2->Position().y, widget->star2Image->GetGameObject()->Position().y, 1e-3f);

    // Replaying the level in place fills the widget again: every marker empty.
    logic->RestartGame();
    rig.Step();
    for (int k = 1; k <= 3; ++k) {
        EXPECT_FALSE(Lit(k)) << k;
        EXPECT_FALSE(Flying(k)) << k;
    }
}

TEST_F(ScoreDisplay, TheThirdStarWaitsForTheFlightsStillRunning) {
    struct Case {
        const char* name;
        std::vector<int> updates;
        std::vector<float> delays;
    };
    const Case cases[] = {
        {"all three at once", {3000}, {0.0f, 1.0f, 2.0f}},
        {"star 1 still flying", {1000, 3000}, {0.0f, 1.0f, 2.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        widget->Fill(1000, 2000, 3000);
        for (int score : c.updates) widget->UpdateProgressBar(score);
        EXPECT_EQ(widget->flyInDelays, c.delays);
    }
    // Star 1 landed, star 2 still in the air: one second.
    widget->Fill(1000, 2000, 3000);
    widget->UpdateProgressBar(1000);
    ASSERT_TRUE(rig.StepUntil([&] { return widget->com1; }, 120));
    widget->UpdateProgressBar(2000);
    widget->UpdateProgressBar(3000);
    EXPECT_EQ(widget->flyInDelays, (std::vector<float>{0.0f, 0.0f, 1.0f}));
}

TEST_F(ScoreDisplay, ARestartShowsZeroAnEmptyBarAndCelebratesAgain) {
    widget->Fill(1000, 2000, 3000);
    widget->UpdateProgressBar(3500);
    rig.StepSeconds(4.0f);
    ASSERT_TRUE(Lit(1) && Lit(2) && Lit(3));
    ASSERT_TRUE(widget->com1 && widget->com2);

    widget->Fill(1000, 2000, 3000);
    EXPECT_EQ(Digits(), "0");
    EXPECT_FLOAT_EQ(Bar(), 0.0f);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_FALSE(Flying(k)) << k;
        EXPECT_FALSE(Lit(k)) << k;
    }
    EXPECT_FALSE(widget->star1Achieved || widget->star2Achieved || widget->star3Achieved);
    EXPECT_FALSE(widget->com1 || widget->com2);
    // Back at the middle of the view, where the next fly-in sets out (the HUD's units are the
    // screen's points).
    const engine::Vec3 at = widget->animSprite1->Position();
    EXPECT_NEAR(at.x, static_cast<float>(engine::Screen::Width()) / 2, 1e-3f);
    EXPECT_NEAR(at.y, static_cast<float>(engine::Screen::Height()) / 2, 1e-3f);
    widget->UpdateProgressBar(3500);
    EXPECT_EQ(widget->flyInDelays, (std::vector<float>{0.0f, 1.0f, 2.0f}));

    // A restart while the stars are still waiting to fly: none shows up or lights later.
    rig.Step(2);
    widget->Fill(1000, 2000, 3000);
    rig.StepSeconds(3.0f);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_FALSE(Flying(k)) << k;
        EXPECT_FALSE(Lit(k)) << k;
    }
    EXPECT_FALSE(widget->com1 || widget->com2);
}

TEST_F(ScoreDisplay, TheRecordOfShownTotalsKeepsOnlyTheLatest) {
    widget->Fill(1000000, 2000000, 3000000);
    const int totals = static_cast<int>(kRecordLimit) * 3 + 11;
    for (int total = 1; total <= totals; ++total) widget->UpdateProgressBar(total);
    EXPECT_LE(widget->shownScores.size(), kRecordLimit);
    EXPECT_GE(widget->shownScores.size(), kRecordLimit / 2);
    EXPECT_EQ(widget->shownScores.back(), totals);
    EXPECT_EQ(Digits(), std::to_string(totals));
}

TEST_F(ScoreDisplay, ALevelStartsFromItsOwnThresholds) {
    // The scene fills the widget from the level record: nothing lit, the digits read "0".
    EXPECT_EQ(Digits(), "0");
    EXPECT_FLOAT_EQ(Bar(), 0.0f);
    EXPECT_EQ(widget->star3, screen->levelInfo->Star3Score);
    EXPECT_FALSE(widget->star1Achieved);
}

TEST_F(ScoreDisplay, AFloatingNumberPopsHoldsFadesAndGoesBack) {
    struct Case {
        bool fall;
        float delay;
        double seconds;  // from Initialize until it is back in its pool
    };
    const Case cases[] = {{false, 0.0f, 0.82}, {true, 0.3f, 1.16}};
    ObjectPool* pool = screen->ScoreTextPool.Get();
    ASSERT_NE(pool, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fall ? "a fall" : "a burst");
        const int idle = pool->IdleCount();
        engine::GameObject* object = pool->GetObject();
        auto* number = object->GetComponent<ScoreText>();
        ASSERT_TRUE(number && number->scoreText);
        engine::ui::Text* text = number->scoreText.Get();
        engine::GameObject* label = text->GetGameObject()->Parent();
        number->Initialize(120, c.fall, c.delay);
        EXPECT_EQ(text->GetText(), "120");
        rig.Step();
        EXPECT_FLOAT_EQ(text->GetColor().a, 0.0f) << "hidden through its delay";
        EXPECT_FLOAT_EQ(label->LocalScale().x, 0.0f);
        rig.StepSeconds(c.delay + 0.02 + 0.2 + 0.05);
        EXPECT_NEAR(text->GetColor().a, 1.0f, 1e-4f) << "shown";
        EXPECT_NEAR(label->LocalScale().x, 1.0f, 1e-4f);
        rig.StepSeconds(0.4);
        EXPECT_NEAR(label->LocalPosition().y, c.fall ? 1.0f : 0.0f, 1e-4f) << "a fall's number rises";
        EXPECT_EQ(pool->IdleCount(), idle - 1);
        rig.StepSeconds(c.seconds - (c.delay + 0.02 + 0.2 + 0.05 + 0.4) + 0.05);
        EXPECT_EQ(pool->IdleCount(), idle) << "back in its pool";
        EXPECT_FLOAT_EQ(text->GetColor().a, 0.0f);
    }
}

}  // namespace

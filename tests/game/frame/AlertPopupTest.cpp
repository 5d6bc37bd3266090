// The generic dialogs: their templates, the alert's OK, confirm and cancel, the retry dialog, and
// the popup controller's open and close.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "game/frame/AlertPopup.h"
#include "game/frame/LoadingPopup.h"
#include "game/frame/PlaySound.h"
#include "game/frame/PopupLayout.h"
#include "game/frame/RetryPopup.h"
#include "tests/game/frame/ScreenFixture.h"
#include "tests/support/RecordedSounds.h"

namespace {

using namespace screen_test;
using engine::GameObject;
using Vorrendal::AlertPopup;
using Vorrendal::AnimatedButton;
using Vorrendal::Popup;
using Vorrendal::PopupAnimator;
using Vorrendal::RetryPopup;

using StringList = std::vector<std::string>;

class DialogTest : public ScreenFixture {
public:
    // Steps once so the popup is on top, then waits 0.3 s, which outlasts the quarter-second
    // opening. Returns null when the top popup is not a T, so callers check before use. The
    // pointer is bare and ends with the popup. Tests that watch the opening itself call the screen
    // directly instead.
    template <class T> T* OpenDialog(const char* path, std::function<void(T&)> configure = {}) {
        screen->OpenPopup<T>(path, std::move(configure));
        rig.Step();
        T* popup = dynamic_cast<T*>(screen->TopPopup());
        rig.StepSeconds(0.3);  // started and opened
        return popup;
    }
    static GameObject* Child(const Popup* popup, const char* path) { return popup->GetGameObject()->Find(path); }
    // Null when the path leads nowhere and also when the object found carries no AnimatedButton.
    static AnimatedButton* ButtonAt(const Popup* popup, const char* path) {
        GameObject* o = Child(popup, path);
        return o ? o->GetComponent<AnimatedButton>() : nullptr;
    }
    // A tap in the middle of the object, as the player would make it.
    void Tap(const GameObject* o) {
        // The midpoint of two opposite corners is the centre: corners at (100, 200) and (300, 300)
        // give (200, 250). World corners are handed over directly as a pointer position, so this
        // holds where the canvas maps the two one to one.
        const auto corners = o->GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
        const engine::Vec2 at{(corners.bottomLeft.x + corners.topRight.x) / 2,
                              (corners.bottomLeft.y + corners.topRight.y) / 2};
        // Press and release fall in consecutive frames and the two steps play both, so the release
        // has been handled when this returns. The button's delayed click has not come yet.
        rig.Script().Press(rig.NextFrame(), at).Release(rig.NextFrame() + 1, at);
        rig.Step(2);
    }
};

TEST_F(DialogTest, EachTemplateOpensAsItsKindWithThePopupController) {
    struct Case {
        const char* path;
        // A plain function pointer is enough because the lambdas below capture nothing.
        bool (*isKind)(const Popup*);
    };
    const Case cases[] = {
        {AlertPopup::kTemplatePath, [](const Popup* p) { return dynamic_cast<const AlertPopup*>(p) != nullptr; }},
        {RetryPopup::kTemplatePath, [](const Popup* p) { return dynamic_cast<const RetryPopup*>(p) != nullptr; }},
        {Vorrendal::LoadingPopup::kTemplatePath,
         [](const Popup* p) { return dynamic_cast<const Vorrendal::LoadingPopup*>(p) != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Asks for the base type, so the cast in OpenDialog accepts whichever kind the template
        // brings and isKind alone decides whether it is the right one.
        Popup* popup = OpenDialog<Popup>(c.path);
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(c.isKind(popup));
        EXPECT_FALSE(popup->closeOnOutsideTouch);
        engine::Animator* anim = popup->animator();
        ASSERT_NE(anim, nullptr);
        EXPECT_EQ(anim->DefaultStateName(), PopupAnimator::kOpenState);
        const auto* close = anim->FindState("Close");
        ASSERT_NE(close, nullptr);
        // A close state longer than the destroy delay would be cut off before its fade ended.
        EXPECT_LE(close->length, Popup::kDestroyDelay);
        // A touch on the screen leaves it open.
        rig.Script().Hold(rig.NextFrame(), rig.NextFrame() + 3, {20, 20});
        // Five steps play the whole hold, which spans the next frame to three frames after it.
        rig.Step(5);
        EXPECT_FALSE(popup->closing());
        // Each case closes its dialog and waits for it to go, so that TopPopup in the next round
        // finds the new one.
        popup->Close();
        rig.StepSeconds(0.6);
    }
}

TEST_F(DialogTest, ThePopupControllerOpensInAQuarterSecondAndClosesWithinHalfOne) {
    auto* popup = OpenDialog<AlertPopup>(AlertPopup::kTemplatePath);
    ASSERT_NE(popup, nullptr);
    const auto* group = popup->GetComponent<engine::ui::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    // OpenDialog has already waited past the opening, so exact rest values are expected here.
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(popup->GetGameObject()->LocalScale().x, 1.0f);

    popup->Close();
    // Samples the fade midway, where both alpha and scale must have left 1 and alpha must not have
    // reached 0.
    rig.StepSeconds(0.15);
    EXPECT_GT(group->Alpha(), 0.0f);
    EXPECT_LT(group->Alpha(), 1.0f);
    EXPECT_LT(popup->GetGameObject()->LocalScale().x, 1.0f);
    // Brings the total to 0.4 s. The group is still read here, so the popup has to outlive its own
    // fade.
    rig.StepSeconds(0.25);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f) << "faded out before it is destroyed";
}

TEST_F(DialogTest, TheOpeningFadesAndScalesIn) {
    // Goes round OpenDialog, whose wait would skip the part under test.
    screen->OpenPopup<AlertPopup>(AlertPopup::kTemplatePath);
    rig.Step();
    auto* popup = screen->TopPopup();
    ASSERT_NE(popup, nullptr);
    const auto* group = popup->GetComponent<engine::ui::CanvasGroup>();
    rig.Step(3);
    EXPECT_LT(group->Alpha(), 1.0f);
    EXPECT_LT(popup->GetGameObject()->LocalScale().x, 1.0f);
    // The full opening time is added to the frames already run, so the sample lies past the end of
    // the animation.
    rig.StepSeconds(PopupAnimator::kOpenSeconds);
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(popup->GetGameObject()->LocalScale().x, 1.0f);
}

TEST_F(DialogTest, TheAlertShowsItsMessageOrTheHintAndOneOkButton) {
    auto* hint = OpenDialog<AlertPopup>(AlertPopup::kTemplatePath);
    ASSERT_NE(hint, nullptr);
    ASSERT_NE(hint->textLabel.Get(), nullptr);
    EXPECT_FALSE(hint->textLabel->GetText().empty()) << "a how-to-play hint when the opener sets none";
    EXPECT_TRUE(hint->textLabel->Wrap());
    EXPECT_EQ(hint->textLabel->Alignment(), engine::ui::TextAnchor::MiddleCenter);
    // Passing the label's width asks for the height of the wrapped hint, while a zero width is
    // taken as the height of a single line. With a line height of 40 the label would have to be at
    // least 120 high.
    const engine::Vec2 room = hint->textLabel->GetComponent<engine::ui::RectTransform>()->Rect().Size();
    EXPECT_LE(hint->textLabel->PreferredSize({room.x, 0}).y, room.y) << "the hint fits";
    const float lineHeight = hint->textLabel->PreferredSize({0, 0}).y;
    EXPECT_GE(room.y, 3 * lineHeight) << "room for three lines";
    EXPECT_TRUE(hint->GOOkButton->ActiveSelf());
    EXPECT_FALSE(hint->GOConfirmButton->ActiveSelf());
    EXPECT_FALSE(hint->GOCancelButton->ActiveSelf());
    EXPECT_EQ(Vorrendal::PopupLayout::CaptionOf(ButtonAt(hint, "Frame/OkButton"))->GetText(), "OK");
    // The first alert must be gone before the second opens, so the two do not overlap on the
    // screen.
    hint->Close();
    rig.StepSeconds(0.6);

    // A text set in the configure callback takes the place of the hint.
    auto* alert = OpenDialog<AlertPopup>(AlertPopup::kTemplatePath, [](AlertPopup& a) { a.SetText("Saved!"); });
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->textLabel->GetText(), "Saved!");
}

TEST_F(DialogTest, OkClosesAndThenRunsTheCloseActionsInOrder) {
    testing_support::RecordedSounds sounds(World());
    // Listeners go in through configure, so they are in place before the dialog can be pressed.
    // The expected order is the OnClose notice first, then the close-pressed callbacks in the
    // order they were added.
    auto* alert = OpenDialog<AlertPopup>(AlertPopup::kTemplatePath, [this](AlertPopup& a) {
        a.OnClose.Add([this] { journal.push_back("closed"); });
        a.AddClosePressedCallback([this] { journal.push_back("first"); });
        a.AddClosePressedCallback([this] { journal.push_back("second"); });
    });
    ASSERT_NE(alert, nullptr);
    Tap(alert->GOOkButton.Get());
    EXPECT_TRUE(journal.empty()) << "the click comes after the press animation";
    // The sound belongs to the press and is heard at once, while the journal is still waiting for
    // the delayed click.
    EXPECT_EQ(sounds.Played(), (StringList{"Button"}));
    rig.StepSeconds(0.1);
    EXPECT_EQ(journal, (StringList{"closed", "first", "second"}));
    EXPECT_TRUE(alert->closing());
    // The popup leaves the screen's open list as soon as it starts to close, but its object lives
    // on for the fade, so alert can still be used below.
    EXPECT_FALSE(screen->HasOpenPopups());

    // A second press during the close animation runs nothing again.
    alert->OnCloseButtonPressed();
    EXPECT_EQ(journal.size(), 3u);
}

TEST_F(DialogTest, ATwoButtonAlertConfirmsWithoutClosingAndCancelCloses) {
    int confirmed = 0;
    int closeActions = 0;
    auto* alert = OpenDialog<AlertPopup>(AlertPopup::kTemplatePath, [&](AlertPopup& a) {
        // The arguments are the confirm action, the confirm caption and the cancel caption. Cancel
        // needs no action of its own because it goes through the close-pressed callbacks.
        a.setupTwoButtonAlert([&] { ++confirmed; }, "Buy", "Later");
        a.AddClosePressedCallback([&] { ++closeActions; });
    });
    ASSERT_NE(alert, nullptr);
    EXPECT_FALSE(alert->GOOkButton->ActiveSelf());
    EXPECT_TRUE(alert->GOConfirmButton->ActiveSelf());
    EXPECT_TRUE(alert->GOCancelButton->ActiveSelf());
    EXPECT_EQ(alert->txtConfirmButton->GetText(), "Buy");
    EXPECT_EQ(alert->txtCancelButton->GetText(), "Later");

    Tap(alert->GOConfirmButton.Get());
    // The wait covers the delayed click and also the buttons' half-second guard, which would
    // otherwise refuse the tap on cancel.
    rig.StepSeconds(0.6);
    EXPECT_EQ(confirmed, 1);
    EXPECT_FALSE(alert->closing()) << "confirm leaves closing to its callback";
    EXPECT_EQ(closeActions, 0);

    Tap(alert->GOCancelButton.Get());
    rig.StepSeconds(0.1);
    EXPECT_TRUE(alert->closing());
    EXPECT_EQ(closeActions, 1);
    EXPECT_EQ(confirmed, 1);
}

TEST_F(DialogTest, RetryClosesAndThenCallsBackOnce) {
    auto* retry = OpenDialog<RetryPopup>(RetryPopup::kTemplatePath, [this](RetryPopup& r) {
        r.OnClose.Add([this] { journal.push_back("closed"); });
        r.setRetryCallback([this] { journal.push_back("retry"); });
    });
    ASSERT_NE(retry, nullptr);
    Tap(Child(retry, "Frame/RetryButton"));
    rig.StepSeconds(0.1);
    EXPECT_EQ(journal, (StringList{"closed", "retry"}));
    // Calls the handler directly, so the button's own guards cannot be what stops the second
    // retry; the closing dialog itself has to ignore it.
    retry->TryAgain();
    EXPECT_EQ(journal.size(), 2u);
}

TEST_F(DialogTest, TheRetryCloseButtonClosesWithoutRetrying) {
    int retries = 0;
    auto* retry = OpenDialog<RetryPopup>(RetryPopup::kTemplatePath,
                                         [&](RetryPopup& r) { r.setRetryCallback([&] { ++retries; }); });
    ASSERT_NE(retry, nullptr);
    Tap(Child(retry, "Frame/CloseButton"));
    rig.StepSeconds(0.1);
    // Zero retries would also result from a tap that missed, so the closing state proves that the
    // button was hit.
    EXPECT_TRUE(retry->closing());
    EXPECT_EQ(retries, 0);
}

TEST_F(DialogTest, TheDialogsButtonsPlayTheButtonSound) {
    testing_support::RecordedSounds sounds(World());
    auto* retry = OpenDialog<RetryPopup>(RetryPopup::kTemplatePath);
    ASSERT_NE(retry, nullptr);
    for (const char* path : {"Frame/RetryButton", "Frame/CloseButton"}) {
        SCOPED_TRACE(path);
        AnimatedButton* button = ButtonAt(retry, path);
        ASSERT_NE(button, nullptr);
        EXPECT_NE(button->GetComponent<Vorrendal::PlaySound>(), nullptr);
    }
    // Press is called directly and no frame is stepped before the sounds are read, so the sound
    // has to start within the press itself.
    ButtonAt(retry, "Frame/RetryButton")->Press();
    EXPECT_EQ(sounds.Played(), (StringList{"Button"}));
}

}  // namespace

// The two notices between the grid's fly-in and play: the objective notice with its texts and
// icon from the level's first goal and its notice raised once at its start, and the first-attempt
// notice with its message; both close on their own and play goes on from their close.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Templates.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/play/FirstAttemptPopup.h"
#include "game/play/LevelObjectivePopup.h"
#include "tests/game/play/LevelScreenFixture.h"

namespace {

using namespace Vorrendal;
using level_screen_tests::kMixedRows;
using level_screen_tests::LevelScreenFixture;
using testing_support::PictureLevel;

// Follows each notice from its opening to its close by polling the screen's top popup once per
// frame, and times it by frame numbers at 60 per second. Most tests open the scene and use
// UntilTop to reach the notice they want; the last one instantiates the templates with no screen
// at all and listens to OnClose instead. Open must come before Top or UntilTop, since both read
// the screen pointer it sets.
class Notices : public LevelScreenFixture {
protected:
    // Gives null both when no popup is open and when the top one is of another kind, so a null
    // result alone does not mean the stack is empty.
    template <class T> T* Top() const { return dynamic_cast<T*>(screen->TopPopup()); }
    template <class T> T* UntilTop(int frames = 400) {
        // The result of the wait is dropped because the top is asked again afterwards: a timeout
        // comes back as null, which callers must check before using the popup.
        rig.StepUntil([&] { return Top<T>() != nullptr; }, frames);
        return Top<T>();
    }
    // Every text under `root`, in tree order.
    static std::vector<std::string> Texts(engine::GameObject* root) {
        std::vector<std::string> out;
        for (const engine::ui::Text* text : root->GetComponentsInChildren<engine::ui::Text>(true))
            out.push_back(text->GetText());
        return out;
    }
};

TEST_F(Notices, TheObjectiveNoticeShowsTheFirstGoal) {
    struct Case {
        const char* name;
        int timerSpeed;
        const char* header;
        const char* description;
        size_t icon;
    };
    // The timer speed alone selects the goal: 0 gives the clearing texts with icon 0, and 40 the
    // timer texts with icon 1. The icon is an index into spritesObjectives.
    const Case cases[] = {
        {"clear the board", 0, "CLEAR", "Clear all Bubbles", 0},
        {"timer", 40, "INCOMING", "Stop the Bubbles", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PictureLevel level = PictureLevel::Of(kMixedRows);
        level.timerSpeed = c.timerSpeed;
        Open({level});
        LevelObjectivePopup* popup = UntilTop<LevelObjectivePopup>();
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(popup->txtObjectiveHeader && popup->txtObjectiveDescription && popup->imageObjective);
        EXPECT_EQ(popup->txtObjectiveHeader->GetText(), c.header);
        EXPECT_EQ(popup->txtObjectiveDescription->GetText(), c.description);
        // Checked first because the next line indexes the list.
        ASSERT_GT(popup->spritesObjectives.size(), c.icon);
        EXPECT_EQ(popup->imageObjective->Sprite(), popup->spritesObjectives[c.icon]);
        EXPECT_FALSE(screen->CanPlayerShoot()) << "no shot while the notice is up";
    }
}

TEST_F(Notices, EachObjectiveNoticeAnnouncesItselfOnceAtItsStart) {
    int shown = 0;
    uint64_t shownAt = 0;
    LevelObjectivePopup* shownBy = nullptr;
    // The handler notes the frame and the top popup at the moment of the raise, so the checks
    // below can tell that the notice was already on top when it announced itself.
    const engine::NoticeToken token = LevelObjectivePopup::LevelObjectiveShown.Add([&] {
        ++shown;
        shownAt = rig.Frame();
        shownBy = Top<LevelObjectivePopup>();
    });
    // One subscription covers both openings, so the running count must equal the attempt number; a
    // repeated raise would put it ahead.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        Open({PictureLevel::Of(kMixedRows)});
        LevelObjectivePopup* popup = UntilTop<LevelObjectivePopup>();
        ASSERT_NE(popup, nullptr);
        const uint64_t openedAt = rig.Frame();
        ASSERT_TRUE(rig.StepUntil([&] { return shown == attempt; }, 5)) << "raised as the notice starts";
        EXPECT_EQ(shownBy, popup);
        // The frame numbers are unsigned: a raise before openedAt would wrap to a huge value and
        // fail, so only a difference of 0 or 1 passes.
        EXPECT_LE(shownAt - openedAt, 1u);
        ASSERT_TRUE(rig.StepUntil([&] { return Top<LevelObjectivePopup>() == nullptr; }, 400));
        EXPECT_NEAR(static_cast<double>(rig.Frame() - shownAt) / 60.0, 3.0, 0.05) << "then its 3 s run";
        ASSERT_TRUE(rig.StepUntil([&] { return logic->GameStarted; }, 400));
        EXPECT_EQ(shown, attempt) << "once per notice";
    }
    // The event outlives this test and the handler refers to its locals, so it is removed before
    // they go.
    LevelObjectivePopup::LevelObjectiveShown.Remove(token);
    rig.Step();
}

TEST_F(Notices, TheFirstAttemptNoticeCarriesItsMessageAndClosesOnItsOwn) {
    Open({PictureLevel::Of(kMixedRows)});
    FirstAttemptPopup* popup = UntilTop<FirstAttemptPopup>(600);
    ASSERT_NE(popup, nullptr);
    const std::vector<std::string> texts = Texts(popup->GetGameObject());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Win on your first try to earn a golden pin!"), texts.end());
    EXPECT_FALSE(screen->CanPlayerShoot());
    // The reference turns false once the object is destroyed. The raw popup pointer says nothing
    // about that and is not used after the close.
    const engine::Ref<engine::GameObject> object(popup->GetGameObject());
    const uint64_t openedAt = rig.Frame();
    // The notice leaves the top first and is destroyed later, so the 2 s are measured to this
    // point and the closing animation is not included.
    ASSERT_TRUE(rig.StepUntil([&] { return Top<FirstAttemptPopup>() == nullptr; }, 200));
    EXPECT_NEAR(static_cast<double>(rig.Frame() - openedAt) / 60.0, 2.0, 0.05);
    // Its closing animation plays, then it goes.
    ASSERT_TRUE(rig.StepUntil([&] { return !object; }, 60));
    ASSERT_TRUE(UntilPlayable());
}

TEST_F(Notices, TheFirstAttemptNoticeComesOncePerLevel) {
    Open({PictureLevel::Of(kMixedRows)});
    ASSERT_NE(UntilTop<FirstAttemptPopup>(600), nullptr);
    ASSERT_TRUE(UntilPlayable());
    // The attempt was stored before the notice opened: the next attempt shows none.
    Open({PictureLevel::Of(kMixedRows)});
    bool again = false;
    rig.StepUntil(
        [&] {
            again |= Top<FirstAttemptPopup>() != nullptr;
            return logic->GameStarted;
        },
        900);
    // Proves that the chain ran to its end, so the false below means no notice came rather than
    // that the wait ran out.
    EXPECT_TRUE(logic->GameStarted);
    EXPECT_FALSE(again);
}

TEST_F(Notices, BothTemplatesCloseThemselvesOutsideTheLevelScreen) {
    // Placed by other means (no opening screen), each notice still closes on its own time.
    struct Case {
        const char* path;
        double seconds;
    };
    const Case cases[] = {{LevelObjectivePopup::kTemplatePath, 3.0}, {FirstAttemptPopup::kTemplatePath, 2.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // No scene is opened, so the fixture's screen is null and Top cannot be used here.
        engine::GameObject* object = engine::Templates::Load(c.path).Instantiate();
        ASSERT_NE(object, nullptr);
        // Fetched as the base Popup so that one loop serves both templates.
        auto* popup = object->GetComponent<Popup>();
        ASSERT_NE(popup, nullptr);
        int closed = 0;
        // The lambda refers to a local of this pass, which is sound because the pass waits for the
        // object to be destroyed before it ends.
        popup->OnClose.Add([&] { ++closed; });
        const engine::Ref<engine::GameObject> ref(object);
        const uint64_t start = rig.Frame();
        ASSERT_TRUE(rig.StepUntil([&] { return closed > 0; }, 400));
        EXPECT_NEAR(static_cast<double>(rig.Frame() - start) / 60.0, c.seconds, 0.05);
        ASSERT_TRUE(rig.StepUntil([&] { return !ref; }, 60));
        // Counted again after the object is gone, so a second close raised during the closing
        // animation would be noticed.
        EXPECT_EQ(closed, 1);
    }
}

}  // namespace

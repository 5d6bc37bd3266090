// A player in a real window under Xvfb, from the program's first screen: the temporary map, the
// start popup and the level's notices, chapter 1's first level won by fixed shots up to the win
// popup and back to the map, then a level lost on purpose through the continue offer, its video
// and the store, the give-up and the retry, pause and the quit question, and a map with no lives
// left. Every popup is saved as PNG, and each of its controls is checked where the player taps:
// the UI hit test finds it there and the frame shows it over the backdrop.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprites.h"
#include "engine/storage/PrefsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/board/GameLogic.h"
#include "game/board/GameState.h"
#include "game/board/ListShuffle.h"
#include "game/data/PPEconomyData.h"
#include "game/data/PPLevelData.h"
#include "game/data/PPLivesData.h"
#include "game/economy/BuyLivesPopup.h"
#include "game/economy/StorePopup.h"
#include "game/frame/AlertPopup.h"
#include "game/frame/AnimatedButton.h"
#include "game/frame/HomeScene.h"
#include "game/frame/Transition.h"
#include "game/map/ChapterAssetsManager.h"
#include "game/map/LevelScreen.h"
#include "game/play/Chef.h"
#include "game/play/ConfirmationPopup.h"
#include "game/play/ContinuePopup.h"
#include "game/play/FirstAttemptPopup.h"
#include "game/play/GameScreen.h"
#include "game/play/LevelObjectivePopup.h"
#include "game/play/PausePopup.h"
#include "game/play/PlayerBubbles.h"
#include "game/play/Shooter.h"
#include "game/play/StartGamePopup.h"
#include "game/play/WinPopup.h"
#include "game/social/ButtonWatchAd.h"
#include "sdk/RewardedVideo.h"
#include "sdk/RewardedVideoScreen.h"
#include "tests/support/ContentFixture.h"
#include "tests/support/PictureChapter.h"
#include "tests/support/WindowRig.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using testing_support::WindowRig;
using Role = Vorrendal::StartGamePopup::ObjectivePopupType;

// The seed of the colour order, the random tiles and the launcher's colours, set before the map's
// start popup, and the aims (degrees above +x from the launcher) that win the shipped level 1 on
// it. Found with the greedy test player; when the seeded draws change, find them again that way.
constexpr uint64_t kSeed = 7;
constexpr double kWinningAims[] = {31.0, 31.0, 59.5, 55.0};
// World units from the launcher to the touch.
constexpr float kAimReach = 6;

// Level 2 of the chapter becomes two blue shots into a red board: lost on the second shot.
constexpr int kLosableLevel = 2;
constexpr double kLosingAims[] = {80.0, 100.0};

// Left of every dialog's frame: the dimmed scene behind it.
constexpr Vec2 kBackdrop{24, 960};
// The notices dim nothing: the board's backdrop near the bottom, below the bubbles.
constexpr Vec2 kNoticeBackdrop{24, 400};
// A control's colour must stand this far from the backdrop's.
constexpr int kShowsOverBackdrop = 40;

std::filesystem::path SourceResources() {
    return testing_support::FixturesFolder().parent_path().parent_path() / "resources";
}

engine::Json ChapterWithALosableLevel() {
    engine::Json chapter =
        *engine::ParseJson(testing_support::ReadFile(SourceResources() / "AssetBundles" / "chapter1.json")).value;
    testing_support::PictureLevel lost = testing_support::PictureLevel::Of(R"(
R R R R R R R R R R R
 R R R R R R R R R R
)", 2);
    lost.colours = {Vorrendal::ColorBubbleType::Red, Vorrendal::ColorBubbleType::Blue};
    lost.startingPair = std::pair{Vorrendal::ColorBubbleType::Blue, Vorrendal::ColorBubbleType::Blue};
    chapter["chapter1"]["levels"][kLosableLevel - 1] = testing_support::PictureLevelJson(lost, kLosableLevel);
    return chapter;
}

// The first active object of that name at or under `root`.
GameObject* Named(GameObject* root, std::string_view name) {
    if (!root || !root->ActiveInHierarchy()) return nullptr;
    if (root->Name() == name) return root;
    for (GameObject* child : root->Children())
        if (GameObject* found = Named(child, name)) return found;
    return nullptr;
}

GameObject* RootOf(const engine::Component* component) { return component ? component->GetGameObject() : nullptr; }

Vec2 CentreOf(const GameObject* object) {
    const engine::ui::WorldCorners c = object->GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
    return {(c.bottomLeft.x + c.topRight.x) * 0.5f, (c.bottomLeft.y + c.topRight.y) * 0.5f};
}

struct Control {
    const char* what;
    GameObject* object;
};

class EndToEndWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!WindowRig::HasDisplay()) GTEST_SKIP() << "no display to open a window on (run under xvfb-run)";
        // The configuration beside the test's chapter, as shipped.
        std::ofstream(engine::Resources::Folder() / "GameConfiguration.json", std::ios::binary)
            << testing_support::ReadFile(SourceResources() / "GameConfiguration.json");
        content.WriteChapter(1, ChapterWithALosableLevel());
        engine::PrefsStore::Install(nullptr);
        rig = std::make_unique<WindowRig>();
        ASSERT_TRUE(rig->IsOpen());
        Vorrendal::ChapterAssetsManager::UnloadAll();
        Vorrendal::ChapterAssetsManager* chapters = Vorrendal::ChapterAssetsManager::Instance();
        chapters->currentLoadedBundle.reset();
        chapters->currentLoadedChapterNumber = -1;
        Vorrendal::AnimatedButton::FirstButtonPressed = false;
        Vorrendal::PPLevelData::isNextLevelCall = false;
    }
    void TearDown() override {
        rig.reset();
        Vorrendal::ChapterAssetsManager::UnloadAll();
    }

    engine::World& World() { return rig->World(); }
    const std::string& Scene() { return World().ActiveSceneName(); }

    // The open popup of kind T that is not closing, or null.
    template <class T> T* Open() {
        for (T* popup : World().FindObjectsOfType<T>())
            if (!popup->closing()) return popup;
        return nullptr;
    }
    // Steps until a T is open, then lets its opening animation settle.
    template <class T> T* UntilOpen(double seconds = 15) {
        rig->StepUntil([&] { return Open<T>() != nullptr; }, static_cast<int>(seconds * 60));
        if (!Open<T>()) return nullptr;
        rig->StepSeconds(0.7);
        return Open<T>();
    }
    // Steps through a faded scene change until `scene` has started.
    bool UntilScene(const char* scene, double seconds = 10) {
        const bool reached = rig->StepUntil(
            [&] { return Scene() == scene && !Vorrendal::Transition::IsRunning(); }, static_cast<int>(seconds * 60));
        rig->Step(3);
        return reached;
    }

    // A player's tap in the middle of the control, then past the click delay and both press guards.
    void Tap(const GameObject* object) {
        ASSERT_NE(object, nullptr);
        const Vec2 at = CentreOf(object);
        const uint64_t f = rig->NextFrame();
        rig->Script().Press(f, at).Release(f + 1, at);
        rig->StepSeconds(0.6);
    }
    void Tap(const engine::Component* component) { Tap(RootOf(component)); }

    // Saves the frame as `name`.png and checks each control: active, found by the hit test at its
    // centre (itself or a part of it, such as its caption), and drawn there over the backdrop.
    // What only shows (a notice takes no touch) is checked for the drawing alone.
    void Screenshot(const char* name, std::initializer_list<Control> controls, std::initializer_list<Control> shown = {},
                    Vec2 backdropAt = kBackdrop) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(rig->SavePng(name).empty());
        const std::optional<engine::Image> frame = rig->CaptureFrame();
        ASSERT_TRUE(frame);
        const engine::Rgba8 backdrop = WindowRig::PixelAt(*frame, backdropAt);
        const auto check = [&](const Control& c, bool tapped) {
            if (!c.object) {
                ADD_FAILURE() << c.what << " is missing";
                return;
            }
            EXPECT_TRUE(c.object->ActiveInHierarchy()) << c.what;
            const Vec2 at = CentreOf(c.object);
            if (tapped) {
                const GameObject* hit = engine::ui::UiSystem::HitTest(World(), at);
                EXPECT_TRUE(hit && (hit == c.object || hit->IsChildOf(c.object)))
                    << c.what << " at (" << at.x << ", " << at.y << ") is covered by "
                    << (hit ? hit->Name() : std::string("nothing"));
            }
            const engine::Rgba8 seen = WindowRig::PixelAt(*frame, at);
            EXPECT_GT(WindowRig::ColourDistance(seen, backdrop), kShowsOverBackdrop)
                << c.what << " shows " << WindowRig::Show(seen) << ", the backdrop " << WindowRig::Show(backdrop);
        };
        for (const Control& c : controls) check(c, true);
        for (const Control& c : shown) check(c, false);
    }

    // The level scene's parts, found once it has started.
    struct Level {
        Vorrendal::GameScreen* screen = nullptr;
        Vorrendal::Shooter* shooter = nullptr;
        Vorrendal::PlayerBubbles* queue = nullptr;
        Vorrendal::GameLogic* logic = nullptr;
    };
    Level FindLevel() {
        return {World().FindObjectOfType<Vorrendal::GameScreen>(), World().FindObjectOfType<Vorrendal::Shooter>(),
                World().FindObjectOfType<Vorrendal::PlayerBubbles>(), World().FindObjectOfType<Vorrendal::GameLogic>()};
    }
    bool UntilPlayable(const Level& l, double seconds = 20) {
        return rig->StepUntil(
            [&] {
                return l.screen->CanPlayerShoot() && l.shooter->isInputEnabled && l.queue->currentBubble &&
                       !l.queue->swappingBubbles && !l.queue->spawningNextBubbles;
            },
            static_cast<int>(seconds * 60));
    }
    bool UntilTurnDone(const Level& l, double seconds = 40) {
        rig->Step();
        return rig->StepUntil(
            [&] {
                if (l.logic->gameHasEnded) return !l.logic->HasPendingWork();
                return !l.logic->HasPendingWork() && !l.queue->swappingBubbles && !l.queue->spawningNextBubbles &&
                       l.shooter->isInputEnabled && (l.queue->currentBubble || l.queue->NumBubblesLeft <= 0);
            },
            static_cast<int>(seconds * 60));
    }
    // A touch at `degrees` above +x from the launcher: pressed, held a frame, released there. Far
    // from the launcher, so the window's whole pixels barely turn the aim.
    void Shoot(const Level& l, double degrees) {
        const double r = degrees * 3.14159265358979323846 / 180.0;
        const engine::Vec3 w = l.shooter->LauncherPoint() + engine::Vec3{static_cast<float>(std::cos(r)) * kAimReach,
                                                                         static_cast<float>(std::sin(r)) * kAimReach, 0};
        const engine::Vec3 s = engine::Camera::Main()->WorldToScreenPoint(w);
        const Vec2 at{s.x, s.y};
        const uint64_t f = rig->NextFrame();
        rig->Script().Press(f, at).Release(f + 2, at);
        rig->Step(3);
    }

    // The start popup opened from the map for `number`, with its checks.
    Vorrendal::StartGamePopup* StartFromMap(int number, const char* shot) {
        auto* map = World().FindObjectOfType<Vorrendal::LevelScreen>();
        if (!map) return nullptr;
        Tap(map->LevelButton(number));
        Vorrendal::StartGamePopup* popup = UntilOpen<Vorrendal::StartGamePopup>();
        if (!popup) return nullptr;
        Screenshot(shot, {{"Play", popup->playButton.Get()},
                          {"close", Named(RootOf(popup), "CloseButton")},
                          {"the video button", RootOf(popup->btnRewardableAd.Get())}});
        return popup;
    }
    // The notices of a first attempt, from the start popup's Play to play.
    void ThroughTheStartNotices(const char* objectiveShot, const char* firstAttemptShot) {
        auto* objective = UntilOpen<Vorrendal::LevelObjectivePopup>();
        ASSERT_NE(objective, nullptr) << "no objective notice";
        GameObject* root = RootOf(objective);
        Screenshot(objectiveShot, {},
                   {{"the objective's frame", Named(root, "Frame")},
                    {"the objective's header", Named(root, "ObjectiveHeader")},
                    {"the objective's icon", Named(root, "ObjectiveIcon")}},
                   kNoticeBackdrop);
        auto* first = UntilOpen<Vorrendal::FirstAttemptPopup>();
        ASSERT_NE(first, nullptr) << "no first-attempt notice";
        Screenshot(firstAttemptShot, {},
                   {{"the first-attempt frame", Named(RootOf(first), "Frame")},
                    {"the golden pin", Named(RootOf(first), "GoldenPin")}},
                   kNoticeBackdrop);
    }

    testing_support::ContentFolder content;
    std::unique_ptr<WindowRig> rig;
};

TEST_F(EndToEndWindow, APlayerWinsLevelOneThenLosesAFixtureLevelAndGivesUpFromTheMap) {
    // The program's start: the home scene, then the temporary map once the services are up.
    World().LoadScene(Vorrendal::kHomeSceneName);
    Vorrendal::LevelScreen::OpenWhenReady();
    ASSERT_TRUE(UntilScene(Vorrendal::LevelScreen::kSceneName)) << "the program did not open the map";
    auto* map = World().FindObjectOfType<Vorrendal::LevelScreen>();
    ASSERT_NE(map, nullptr);
    rig->StepSeconds(0.5);
    Screenshot("01_map", {{"level 1", RootOf(map->LevelButton(1))}});
    ASSERT_FALSE(map->LevelButton(2)->Interactable) << "a fresh store opens level 1 only";
    const int lives = Vorrendal::PPLivesData::getLivesCount();

    // ---- Level 1, won ----
    Vorrendal::ListShuffle::Rng.Seed(kSeed);
    Vorrendal::StartGamePopup* start = StartFromMap(1, "02_start_popup_level1");
    ASSERT_NE(start, nullptr) << "level 1 opened no start popup";
    EXPECT_EQ(start->popupType, Role::Start);
    Tap(start->playButton.Get());
    ASSERT_TRUE(UntilScene(Vorrendal::GameScreen::kSceneName)) << "Play did not load the level";
    ThroughTheStartNotices("03_objective_notice", "04_first_attempt_notice");

    Level level = FindLevel();
    ASSERT_TRUE(level.screen && level.shooter && level.queue && level.logic);
    ASSERT_EQ(level.screen->levelNumber, 1);
    // Where the HUD bar's left end, the swap button and the chef show in play, each with a point of
    // the floor beside it: behind the win popup only the floor is to show there.
    ASSERT_TRUE(UntilPlayable(level)) << "the launcher never became ready";
    ASSERT_NE(level.screen->chef, nullptr);
    const engine::Vec3 chef =
        engine::Camera::Main()->WorldToScreenPoint(level.screen->chef->GetGameObject()->Position());
    const Vec2 swap = CentreOf(World().Find("SwapButton"));
    const std::pair<const char*, std::pair<Vec2, Vec2>> behind[] = {
        {"the HUD bar's left end", {{40, 1830}, {40, 1700}}},
        {"the swap button", {swap, {24, swap.y}}},
        {"the level's chef", {{chef.x, chef.y}, {chef.x + 150, chef.y}}}};
    for (const double degrees : kWinningAims) {
        SCOPED_TRACE(degrees);
        ASSERT_FALSE(level.logic->gameHasEnded) << "ended early";
        ASSERT_TRUE(UntilPlayable(level)) << "the launcher never became ready";
        const int before = level.queue->NumBubblesLeft;
        Shoot(level, degrees);
        ASSERT_EQ(level.queue->NumBubblesLeft, before - 1) << "the touch fired no shot";
        ASSERT_TRUE(UntilTurnDone(level));
    }
    ASSERT_TRUE(level.logic->gameHasEnded && level.screen->counts.winPopups == 1) << "the fixed shots no longer win";

    auto* win = UntilOpen<Vorrendal::WinPopup>(10);
    ASSERT_NE(win, nullptr) << "no win popup";
    // A first-attempt win shows the golden pin first: its caption gold on a dark plate.
    ASSERT_TRUE(win->goldBadgePlayed) << "the first-attempt win played no golden pin";
    rig->StepSeconds(0.3);
    GameObject* caption = Named(RootOf(win), "TextHolder");
    ASSERT_NE(caption, nullptr);
    EXPECT_FLOAT_EQ(caption->LocalScale().x, 1.0f) << "the caption has grown in";
    Screenshot("05a_golden_pin", {}, {{"the golden pin", Named(RootOf(win), "Pin")}});
    {
        const std::optional<engine::Image> frame = rig->CaptureFrame();
        ASSERT_TRUE(frame);
        const engine::ui::WorldCorners c = caption->GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
        const Vec2 plate{c.bottomLeft.x + 40, (c.bottomLeft.y + c.topRight.y) / 2};
        WindowRig::ExpectColours(*frame, {{"the caption's plate", plate, WindowRig::SlicedMiddle("ui/plate"), 16}});
        const engine::Rgba8 gold = engine::Rgba8::From(Vorrendal::WinPopup::kBadgeTextColor);
        int golden = 0;
        for (float y = c.bottomLeft.y; y < c.topRight.y; y += 2)
            for (float x = c.bottomLeft.x; x < c.topRight.x; x += 2)
                golden += WindowRig::ColourDistance(WindowRig::PixelAt(*frame, {x, y}), gold) <= 40;
        EXPECT_GT(golden, 100) << "\"Golden pin!\" drawn in gold";
        EXPECT_GT(WindowRig::ColourDistance(gold, WindowRig::SlicedMiddle("ui/plate")), 150);
    }
    // Next shows once the scoreboard's climb is over.
    ASSERT_TRUE(rig->StepUntil([&] { return win->buttonNext && win->buttonNext->ActiveInHierarchy(); }, 60 * 15))
        << "Next never showed";
    rig->StepSeconds(1.0);
    const int stars = Vorrendal::PPLevelData::getLevelStars(1);
    EXPECT_GE(stars, 1);
    for (int k = 0; k < 3; ++k) {
        GameObject* star = RootOf((k == 0 ? win->star1 : k == 1 ? win->star2 : win->star3).Get());
        ASSERT_NE(star, nullptr);
        EXPECT_EQ(star->ActiveInHierarchy(), k < stars) << "star " << k + 1 << " of " << stars;
    }
    Screenshot("05_win_popup",
               {{"Next", win->buttonNext.Get()},
                {"replay", Named(RootOf(win), "ReplayButton")},
                {"close", Named(RootOf(win), "CloseButton")}},
               {{"star 1", RootOf(win->star1.Get())},
                {"the score", RootOf(win->txtScore.Get())}});
    {
        const std::optional<engine::Image> frame = rig->CaptureFrame();
        ASSERT_TRUE(frame);
        for (const auto& [what, points] : behind) {
            const engine::Rgba8 at = WindowRig::PixelAt(*frame, points.first);
            const engine::Rgba8 beside = WindowRig::PixelAt(*frame, points.second);
            EXPECT_LE(WindowRig::ColourDistance(at, beside), 14)
                << what << " shows through: " << WindowRig::Show(at) << " beside " << WindowRig::Show(beside);
        }
    }
    Tap(win->buttonNext.Get());
    ASSERT_TRUE(UntilScene(Vorrendal::LevelScreen::kSceneName)) << "Next after level 1 leads to the map";
    map = World().FindObjectOfType<Vorrendal::LevelScreen>();
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->LevelButton(2)->Interactable) << "the win opened level 2";
    rig->StepSeconds(0.5);
    Screenshot("06_map_after_win", {{"level 1", RootOf(map->LevelButton(1))}, {"level 2", RootOf(map->LevelButton(2))}});
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(map->levels[0].stars[static_cast<size_t>(k)]->Sprite(), k < stars ? "icon/star_full" : "icon/star_empty")
            << "the map shows level 1's stored stars";
    EXPECT_EQ(Vorrendal::PPLivesData::getLivesCount(), lives) << "a win costs no life";

    // ---- The fixture level, lost ----
    start = StartFromMap(kLosableLevel, "07_start_popup_level2");
    ASSERT_NE(start, nullptr);
    Tap(start->playButton.Get());
    ASSERT_TRUE(UntilScene(Vorrendal::GameScreen::kSceneName));
    level = FindLevel();
    ASSERT_TRUE(level.screen && level.shooter && level.queue && level.logic);
    ASSERT_EQ(level.screen->levelNumber, kLosableLevel);
    for (const double degrees : kLosingAims) {
        SCOPED_TRACE(degrees);
        ASSERT_TRUE(UntilPlayable(level));
        Shoot(level, degrees);
        ASSERT_TRUE(UntilTurnDone(level));
    }
    ASSERT_TRUE(level.logic->gameHasEnded);

    auto* offer = UntilOpen<Vorrendal::ContinuePopup>(10);
    ASSERT_NE(offer, nullptr) << "no continue offer after the loss";
    GameObject* gemButton = Named(RootOf(offer), "GemButton");
    GameObject* videoButton = offer->GOButtonAdCoins.Get();
    GameObject* quitButton = Named(RootOf(offer), "QuitButton");
    EXPECT_EQ(offer->txtButton->GetText(), "Bubbles for");
    EXPECT_EQ(offer->txtCount->GetText().rfind('+', 0), 0u) << offer->txtCount->GetText();
    EXPECT_FALSE(offer->txtCost->GetText().empty());
    Screenshot("08_continue_popup",
               {{"the gem button", gemButton}, {"the video button", videoButton}, {"quit", quitButton}});
    {
        // The price: "Bubbles for", the gem, the cost.
        GameObject* gem = Named(gemButton, "GemIcon");
        ASSERT_NE(gem, nullptr);
        const std::optional<engine::Image> frame = rig->CaptureFrame();
        ASSERT_TRUE(frame);
        const engine::Image& icon = engine::Sprites::Get("icon/gem").image;
        WindowRig::ExpectColours(*frame, {{"the gem in the price", CentreOf(gem),
                                           icon.At(icon.Width() / 2, icon.Height() / 2), 30}});
    }

    // The video, skipped: no gems.
    const int gems = Vorrendal::PPEconomyData::getGemsAmount();
    Tap(videoButton);
    rig->StepUntil([] { return sdk::RewardedVideo::Screen() != nullptr; }, 60 * 3);
    if (sdk::RewardedVideo::Screen()) {
        rig->StepSeconds(0.3);
        sdk::RewardedVideoScreen* video = sdk::RewardedVideo::Screen();
        ASSERT_NE(video, nullptr);
        Screenshot("09_rewarded_video", {{"Skip", RootOf(video->SkipButton())}});
        Tap(RootOf(video->SkipButton()));
        EXPECT_TRUE(rig->StepUntil([] { return sdk::RewardedVideo::Screen() == nullptr; }, 60 * 2))
            << "Skip left the video screen up";
        // A skip is no failure: no alert, and the button is ready for another video.
        EXPECT_EQ(UntilOpen<Vorrendal::AlertPopup>(1), nullptr) << "a skipped video showed the failure alert";
        auto* ad = videoButton->GetComponentInChildren<Vorrendal::ButtonWatchAd>();
        ASSERT_NE(ad, nullptr);
        EXPECT_EQ(ad->look(), Vorrendal::ButtonWatchAd::Look::Ready);

        // A video that fails to load answers with the retry alert; the player closes it.
        sdk::RewardedVideo::ScriptAnswers({sdk::RewardedAnswer::LoadFailure});
        Tap(videoButton);
        auto* alert = UntilOpen<Vorrendal::AlertPopup>(3);
        ASSERT_NE(alert, nullptr) << "a failed load showed no alert";
        EXPECT_EQ(alert->textLabel->GetText(), Vorrendal::ButtonWatchAd::kRetryAlertText);
        GameObject* ok = Named(RootOf(alert), "OkButton");
        Screenshot("10_video_retry_alert", {{"OK", ok}});
        Tap(ok);
        rig->StepSeconds(0.6);
    } else {
        // The rest of the loss still runs, so its other faults show too.
        ADD_FAILURE() << "the continue offer's video button showed no video";
    }
    EXPECT_EQ(Vorrendal::PPEconomyData::getGemsAmount(), gems) << "a skipped or failed video pays nothing";
    rig->StepSeconds(0.3);
    ASSERT_EQ(Open<Vorrendal::ContinuePopup>(), offer);

    // The continue with too few gems: the store opens over the offer.
    Vorrendal::PPEconomyData::setGemsAmount(0);
    Tap(gemButton);
    auto* store = UntilOpen<Vorrendal::StorePopup>(3);
    ASSERT_NE(store, nullptr) << "too few gems opened no store";
    Screenshot("11_store_placeholder", {{"close", Named(RootOf(store), "CloseButton")}});
    Tap(Named(RootOf(store), "CloseButton"));
    rig->StepSeconds(0.6);
    ASSERT_EQ(Open<Vorrendal::StorePopup>(), nullptr);
    ASSERT_EQ(Open<Vorrendal::ContinuePopup>(), offer);
    EXPECT_FALSE(level.logic->GameStarted && level.screen->CanPlayerShoot()) << "nothing was bought";

    // Give up: a life, then the start popup to retry.
    Tap(quitButton);
    Vorrendal::StartGamePopup* retry = UntilOpen<Vorrendal::StartGamePopup>(10);
    ASSERT_NE(retry, nullptr) << "the give-up offered no retry";
    EXPECT_EQ(retry->popupType, Role::Retry);
    EXPECT_EQ(Vorrendal::PPLivesData::getLivesCount(), lives - 1) << "one life per give-up";
    Screenshot("12_start_popup_retry", {{"Retry", retry->playButton.Get()},
                                        {"close", Named(RootOf(retry), "CloseButton")},
                                        {"the video button", RootOf(retry->btnRewardableAd.Get())}});
    const engine::Ref<Vorrendal::GameScreen> lost(level.screen);
    Tap(retry->playButton.Get());
    ASSERT_TRUE(rig->StepUntil([&] { return !lost; }, 60 * 10)) << "Retry did not reload the level";
    ASSERT_TRUE(UntilScene(Vorrendal::GameScreen::kSceneName));
    level = FindLevel();
    ASSERT_TRUE(level.screen && level.shooter && level.queue && level.logic);
    EXPECT_EQ(level.screen->levelNumber, kLosableLevel);
    ASSERT_TRUE(UntilPlayable(level)) << "the retried level never became playable";

    // Pause, quit, and yes: another life, and the map.
    Tap(World().Find("PauseButton"));
    auto* pause = UntilOpen<Vorrendal::PausePopup>(3);
    ASSERT_NE(pause, nullptr) << "the pause button opened no pause popup";
    GameObject* pauseRoot = RootOf(pause);
    Screenshot("13_pause_popup", {{"music", RootOf(pause->musicButton.Get())},
                                  {"sound", RootOf(pause->soundButton.Get())},
                                  {"help", Named(pauseRoot, "HelpButton")},
                                  {"Continue", Named(pauseRoot, "ContinueButton")},
                                  {"Quit", Named(pauseRoot, "QuitButton")}});
    Tap(Named(pauseRoot, "QuitButton"));
    auto* confirm = UntilOpen<Vorrendal::ConfirmationPopup>(3);
    ASSERT_NE(confirm, nullptr) << "Quit asked nothing";
    Screenshot("14_confirmation_popup", {{"yes", Named(RootOf(confirm), "AcceptButton")},
                                         {"no", Named(RootOf(confirm), "CancelButton")}});
    Tap(Named(RootOf(confirm), "AcceptButton"));
    ASSERT_TRUE(UntilScene(Vorrendal::LevelScreen::kSceneName)) << "the quit did not lead to the map";
    EXPECT_EQ(Vorrendal::PPLivesData::getLivesCount(), lives - 2);

    // No lives left: the map offers lives instead of the level.
    Vorrendal::PPLivesData::setLivesCount(0);
    map = World().FindObjectOfType<Vorrendal::LevelScreen>();
    ASSERT_NE(map, nullptr);
    Tap(map->LevelButton(1));
    auto* buyLives = UntilOpen<Vorrendal::BuyLivesPopup>(3);
    ASSERT_NE(buyLives, nullptr) << "no buy-lives offer with no lives";
    EXPECT_EQ(Open<Vorrendal::StartGamePopup>(), nullptr);
    Screenshot("15_buy_lives_placeholder", {{"close", Named(RootOf(buyLives), "CloseButton")}});
    Tap(Named(RootOf(buyLives), "CloseButton"));
    rig->StepSeconds(0.6);
    EXPECT_EQ(Open<Vorrendal::BuyLivesPopup>(), nullptr) << "its close closes it";
}

}  // namespace

// Faded scene changes, recorded frame by frame: the overlay's alpha, the scene in place, the
// transition canvas and the music's loudness afterwards; frozen time, a second change, an unknown
// scene, and the overlay over everything else.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/frame/BackgroundMusic.h"
#include "game/frame/ScreenTransition.h"
#include "game/frame/Transition.h"
#include "tests/support/AudioRecorder.h"
#include "tests/support/TestRig.h"

namespace {

using engine::GameObject;
using testing_support::TestRig;
using Vorrendal::ScreenTransition;
using Vorrendal::Transition;

constexpr const char* kStartScene = "TransitionTest.Start";
constexpr const char* kOverlayTemplate = "TransitionTest/Overlay";

std::vector<std::string>& SceneLoads() {
    static std::vector<std::string> loads;
    return loads;
}

// Each scene leaves one root named after it, so a test sees which scene's objects are there. The
// game's own scenes of these names are put back afterwards.
class StandInScene {
public:
    explicit StandInScene(std::string name) : name_(std::move(name)) {
        if (const engine::SceneBuilder* real = engine::Scenes::Find(name_)) saved_ = *real;
        engine::Scenes::Register(name_, [name = name_] {
            SceneLoads().push_back(name);
            engine::World::Current().CreateObject("Scene:" + name);
        });
    }
    ~StandInScene() {
        if (saved_) engine::Scenes::Register(name_, saved_);
    }
    StandInScene(const StandInScene&) = delete;
    StandInScene& operator=(const StandInScene&) = delete;

private:
    std::string name_;
    engine::SceneBuilder saved_;
};

ENGINE_REGISTER_TEMPLATE(kOverlayTemplate, [] {
    GameObject* root = engine::World::Current().CreateObject("CurtainOverlay");
    root->SetPosition({300, 200, 0});  // placed at the origin when used
    root->AddComponent<engine::ui::RectTransform>();
    root->AddComponent<engine::ui::Image>();
    return root;
});

struct FrameRecord {
    float alpha;
    std::string scene;  // the name of the scene whose objects are there
    bool canvas;
};

class TransitionTest : public ::testing::Test {
protected:
    TransitionTest() {
        rig.World().LoadScene(kStartScene);
        SceneLoads().clear();
        ScreenTransition::PlayPressedEvent.Add([this] { ++playPressed; });
        rig.Step();
    }
    ~TransitionTest() override { ScreenTransition::PlayPressedEvent.Clear(); }

    engine::AudioSource* Music(float volume) {
        GameObject* music = engine::Templates::Load(Vorrendal::BackgroundMusic::kTemplatePath).Instantiate();
        auto* source = music->GetComponent<engine::AudioSource>();
        source->SetVolume(volume);
        return source;
    }

    ScreenTransition* Changer(const std::string& scene, float duration) {
        auto* changer = rig.World().CreateObject("Changer")->AddComponent<ScreenTransition>();
        changer->Scene = scene;
        changer->Duration = duration;
        return changer;
    }

    static engine::ui::CanvasGroup* OverlayGroup() {
        GameObject* canvas = Transition::canvasObject.Get();
        if (!canvas || canvas->ChildCount() == 0) return nullptr;
        return canvas->GetChild(0)->GetComponent<engine::ui::CanvasGroup>();
    }

    FrameRecord Record() {
        std::string scene;
        for (const char* name : {kStartScene, "GameScreen", "LevelScreen"})
            if (rig.World().Find(std::string("Scene:") + name)) scene = name;
        engine::ui::CanvasGroup* group = OverlayGroup();
        return {group ? group->Alpha() : -1.0f, scene, Transition::canvasObject.Get() != nullptr};
    }

    // The state right after the call, then after every frame until the canvas is gone.
    std::vector<FrameRecord> RunOut(int maxFrames = 240) {
        std::vector<FrameRecord> records{Record()};
        for (int i = 0; i < maxFrames && records.back().canvas; ++i) {
            rig.Step();
            records.push_back(Record());
        }
        return records;
    }

    StandInScene start{kStartScene}, level{"GameScreen"}, map{"LevelScreen"};
    TestRig rig;
    testing_support::AudioRecorder recorder{rig.World()};
    int playPressed = 0;
};

// A fade's last step already reaches the end value; the exact value is then set once more and
// held for a frame before the load (or before the music), so a fade of 0 s shows only that one.
TEST_F(TransitionTest, TheFadeRisesToFullHoldsLoadsFallsToZeroThenSetsTheMusic) {
    struct Case {
        const char* scene;
        float duration;
        float musicFrom, musicTo;
        int playPressedEvents;
    };
    for (const Case& c : {Case{"GameScreen", 1, 1.0f, 0.5f, 0}, Case{"LevelScreen", 1, 0.5f, 1.0f, 1},
                          Case{"GameScreen", 0, 1.0f, 0.5f, 0}, Case{"LevelScreen", 0, 0.5f, 1.0f, 1}}) {
        SCOPED_TRACE(std::string(c.scene) + " over " + std::to_string(c.duration) + " s");
        engine::AudioSource* music = Music(c.musicFrom);
        const std::string before = Record().scene;
        playPressed = 0;
        Changer(c.scene, c.duration)->PerformTransition();
        EXPECT_EQ(playPressed, c.playPressedEvents);
        const std::vector<FrameRecord> r = RunOut();
        ASSERT_FALSE(r.back().canvas);
        const size_t halfFrames = static_cast<size_t>(c.duration * 0.5f / TestRig::kFrameTime + 0.5f);
        const size_t held = c.duration > 0 ? 2 : 1;  // records at exactly 1 before the load

        // Rising, one frame's share of the half at a time, to exactly 1.
        size_t full = 0;
        while (full < r.size() && r[full].alpha != 1.0f) {
            if (full > 0) {
                EXPECT_GT(r[full].alpha, r[full - 1].alpha) << "record " << full;
            }
            EXPECT_GT(r[full].alpha, 0.0f);
            ++full;
        }
        ASSERT_LT(full + held + 1, r.size());
        EXPECT_NEAR(static_cast<double>(full + 1), static_cast<double>(halfFrames), 1.0);
        for (size_t i = full; i < full + held; ++i) {
            EXPECT_EQ(r[i].alpha, 1.0f) << "record " << i;
            EXPECT_EQ(r[i].scene, before) << "record " << i;
        }
        const size_t loaded = full + held;
        EXPECT_EQ(r[loaded].alpha, 1.0f);  // the new scene comes in under full cover
        EXPECT_EQ(r[loaded].scene, c.scene);
        EXPECT_EQ(SceneLoads(), (std::vector<std::string>{c.scene}));

        size_t empty = loaded + 1;
        while (empty < r.size() && r[empty].alpha != 0.0f) {
            EXPECT_LT(r[empty].alpha, r[empty - 1].alpha) << "record " << empty;
            EXPECT_EQ(r[empty].scene, c.scene);
            ++empty;
        }
        EXPECT_NEAR(static_cast<double>(empty - loaded), static_cast<double>(halfFrames), 1.0);
        // Held at zero as long as it was at one, then the canvas goes.
        ASSERT_EQ(r.size(), empty + held + 1);
        for (size_t i = empty; i < empty + held; ++i) EXPECT_EQ(r[i].alpha, 0.0f) << "record " << i;
        EXPECT_EQ(r.back().scene, c.scene);

        // The music moves only once the overlay is gone, and over a second.
        EXPECT_FLOAT_EQ(music->Volume(), c.musicFrom);
        rig.StepSeconds(0.5);
        const float between = music->Volume();
        EXPECT_TRUE((between - c.musicFrom) * (c.musicTo - between) > 0) << between;
        rig.StepSeconds(0.6);
        EXPECT_FLOAT_EQ(music->Volume(), c.musicTo);
        EXPECT_EQ(rig.World().Find(Transition::kCanvasName), nullptr);
        EXPECT_EQ(rig.World().Find(Transition::kObjectName), nullptr);

        rig.World().Destroy(music->GetGameObject());
        rig.World().LoadScene(kStartScene);
        rig.Step();
        SceneLoads().clear();
    }
}

TEST_F(TransitionTest, WithoutMusicTheChangeStillEnds) {
    Changer("GameScreen", 0.2f)->PerformTransition();
    EXPECT_FALSE(RunOut().back().canvas);
    EXPECT_EQ(rig.World().ActiveSceneName(), "GameScreen");
}

TEST_F(TransitionTest, AtTimeScaleZeroTheFadeDoesNotMove) {
    engine::Time::SetTimeScale(0);
    rig.Step();  // so the frame the change starts in has no time either
    Changer("GameScreen", 1)->PerformTransition();
    rig.Step(120);
    const FrameRecord frozen = Record();
    EXPECT_EQ(frozen.alpha, 0.0f);
    EXPECT_EQ(frozen.scene, kStartScene);
    EXPECT_TRUE(frozen.canvas);
    engine::Time::SetTimeScale(1);
    const std::vector<FrameRecord> r = RunOut();
    EXPECT_FALSE(r.back().canvas);
    EXPECT_EQ(r.back().scene, "GameScreen");
}

TEST_F(TransitionTest, ASecondChangeWhileOneRunsIsRefused) {
    ScreenTransition* first = Changer("LevelScreen", 1);
    ScreenTransition* second = Changer("LevelScreen", 0);
    EXPECT_TRUE(first->PerformTransition());
    rig.Step(10);
    rig.ClearLogs();
    EXPECT_FALSE(second->PerformTransition()) << "the caller hears of the refusal";
    EXPECT_EQ(playPressed, 1);  // only the change that started
    EXPECT_EQ(rig.CountLogs(engine::LogLevel::Warning, "already running"), 1);
    EXPECT_EQ(rig.World().CountObjectsOfType<Transition>(), 1);
    const std::vector<FrameRecord> r = RunOut();
    EXPECT_FALSE(r.back().canvas);
    EXPECT_EQ(SceneLoads(), (std::vector<std::string>{"LevelScreen"}));
    // The refused change took nothing with it; once the first is over another may run.
    rig.Step();
    Changer("GameScreen", 0)->PerformTransition();
    EXPECT_FALSE(RunOut().back().canvas);
    EXPECT_EQ(SceneLoads(), (std::vector<std::string>{"LevelScreen", "GameScreen"}));
}

TEST_F(TransitionTest, AnUnknownSceneKeepsTheCurrentOneAndTheFadeStillRunsOut) {
    rig.ClearLogs();
    Changer("NoSuchScene", 0.5f)->PerformTransition();
    const std::vector<FrameRecord> r = RunOut();
    EXPECT_FALSE(r.back().canvas);
    EXPECT_EQ(r.back().scene, kStartScene);
    EXPECT_EQ(rig.CountLogs(engine::LogLevel::Error, "NoSuchScene"), 1);
    EXPECT_TRUE(SceneLoads().empty());
    Changer("GameScreen", 0)->PerformTransition();
    EXPECT_FALSE(RunOut().back().canvas);
    EXPECT_EQ(rig.World().ActiveSceneName(), "GameScreen");
}

TEST_F(TransitionTest, ThePlainOverlayCoversTheScreenAboveEveryCanvasInItsColourAndTakesEveryTouch) {
    engine::ui::UiSystem::Attach(rig.World());
    GameObject* screen = rig.World().CreateObject("Screen");
    screen->AddComponent<engine::ui::Canvas>()->SetSortingOrder(1000);
    screen->AddComponent<engine::ui::CanvasScaler>();
    screen->AddComponent<engine::ui::RectTransform>();
    GameObject* button = rig.World().CreateObject("Button", screen);
    auto* rect = button->AddComponent<engine::ui::RectTransform>();
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    button->AddComponent<engine::ui::Image>();
    rig.Step();
    ASSERT_EQ(engine::ui::UiSystem::HitTest(rig.World(), {540, 960}), button);

    auto* changer = Changer("GameScreen", 1);
    changer->Color = {0.2f, 0.4f, 0.6f, 0.5f};
    changer->PerformTransition();
    GameObject* canvas = Transition::canvasObject.Get();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->Name(), Transition::kCanvasName);
    EXPECT_TRUE(rig.World().IsPersistent(canvas));
    ASSERT_EQ(canvas->ChildCount(), 2);  // the overlay first, the change's own object last
    GameObject* overlay = canvas->GetChild(0);
    EXPECT_EQ(canvas->GetChild(1)->Name(), Transition::kObjectName);
    EXPECT_EQ(overlay->GetComponent<engine::ui::Image>()->GetColor(), (engine::Color{0.2f, 0.4f, 0.6f, 0.5f}));
    EXPECT_FALSE(overlay->GetComponent<engine::ui::CanvasGroup>()->Interactable());
    rig.Step();
    for (engine::Vec2 at : {engine::Vec2{1, 1}, engine::Vec2{540, 960}, engine::Vec2{1079, 1919}})
        EXPECT_EQ(engine::ui::UiSystem::HitTest(rig.World(), at), overlay) << at.x << ", " << at.y;
    RunOut();
    EXPECT_EQ(engine::ui::UiSystem::HitTest(rig.World(), {540, 960}), nullptr);  // the scene went too
    engine::RenderSystem::SetOverlayPass({});
}

TEST_F(TransitionTest, AnOverlayTemplateIsPlacedAtTheOriginAndFadedThroughItsGroup) {
    auto* changer = Changer("GameScreen", 0.5f);
    changer->transitionScreenPrefab = engine::Templates::Load(kOverlayTemplate);
    changer->PerformTransition();
    GameObject* canvas = Transition::canvasObject.Get();
    ASSERT_NE(canvas, nullptr);
    GameObject* overlay = canvas->GetChild(0);
    EXPECT_EQ(overlay->Name(), "CurtainOverlay(Clone)");
    EXPECT_FLOAT_EQ(overlay->LocalPosition().x, 0);
    EXPECT_FLOAT_EQ(overlay->LocalPosition().y, 0);
    ASSERT_NE(overlay->GetComponent<engine::ui::CanvasGroup>(), nullptr);
    rig.Step(5);
    EXPECT_GT(overlay->GetComponent<engine::ui::CanvasGroup>()->Alpha(), 0.0f);
    EXPECT_FALSE(RunOut().back().canvas);
    EXPECT_EQ(rig.World().FindIncludingInactive("CurtainOverlay(Clone)"), nullptr);
}

}  // namespace

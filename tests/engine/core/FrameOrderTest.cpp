// One frame, every phase: each step marks itself with the phase the world reports.

#include "engine/core/Routine.h"
#include "engine/core/Templates.h"
#include "tests/engine/core/CoreFixture.h"
#include "tests/engine/core/RoutineFixture.h"  // PhaseName

namespace core_test {
namespace {

using engine::FramePhase;

void Mark(const std::string& what) {
    Journal::Note(what + " in " + routine_test::PhaseName(engine::World::Current().Phase()));
}

class Probe : public engine::Component {
protected:
    void OnStarted() override { Mark("started"); }
    void Update() override { Mark("update"); }
    void LateUpdate() override { Mark("late update"); }
};

class Doomed : public engine::Component {
protected:
    void OnDestroyed() override { Mark("destroyed"); }
};

// Started between frames 1 and 2, it gets past NextFrame in the Routines phase of frame 2 and past
// EndOfFrame later in that same frame, so one routine marks two phases.
engine::Routine Waits() {
    co_await engine::NextFrame();
    Mark("routine");
    co_await engine::EndOfFrame();
    Mark("end of frame");
}

constexpr const char* kOrderScene = "Tests/OrderScene";
ENGINE_REGISTER_SCENE(kOrderScene, [] { Mark("scene load"); });

TEST_F(CoreTest, PhasesRunInFrameOrder) {
    engine::World& world = World();
    world.CreateObject("Doomed")->AddComponent<Doomed>();
    // Frame 1 runs first, so Doomed is already an established object when it is destroyed and the
    // later marks carry @1 or @2.
    rig.Step(1);
    Journal::Take();

    // Everything below is due in frame 2.
    world.Post([&world] {
        // The job only asks for these two things. The scene loads in the SceneLoad phase near the
        // end of the frame, and Quit lets the frame finish: the shutdown step marks itself last,
        // in Idle@2.
        Mark("job");
        world.LoadScene(kOrderScene);
        world.Quit();
    });
    world.AddPhaseHook(FramePhase::Input, [] { Mark("input"); });
    world.AddPhaseHook(FramePhase::Tweens, [] { Mark("tweens"); });
    world.AddPhaseHook(FramePhase::Draw, [] { Mark("draw"); });
    world.AddShutdownStep([] { Mark("quit"); });
    Probe* probe = world.CreateObject("Probe")->AddComponent<Probe>();
    probe->StartRoutine(Waits());
    // Called between frames, yet the object stays until the Destroy phase of frame 2, after the
    // end-of-frame part of the routine.
    world.Destroy(world.Find("Doomed"));
    Mark("between frames");

    rig.Step(1);
    EXPECT_TRUE(world.HasQuit());
    EXPECT_THAT(Journal::Take(),
                testing::ElementsAre("between frames in Idle@1", "job in Jobs@2", "input in Input@2",
                                     "started in Start@2", "update in Update@2", "tweens in Tweens@2",
                                     "routine in Routines@2", "late update in LateUpdate@2", "draw in Draw@2",
                                     "end of frame in EndOfFrame@2", "destroyed in Destroy@2",
                                     "scene load in SceneLoad@2", "quit in Idle@2"));
}

}  // namespace
}  // namespace core_test

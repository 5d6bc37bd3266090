// Scene loads: when a request runs, replaced and unknown requests, reloads, and what survives.

#include "engine/core/Routine.h"
#include "engine/core/Templates.h"
#include "tests/engine/core/CoreFixture.h"

namespace core_test {
namespace {

using engine::GameObject;
using engine::LogLevel;
using engine::Ref;
using testing::ElementsAre;

constexpr const char* kChain = "Tests/Chain";  // asks for the room while it is being built
ENGINE_REGISTER_SCENE(kChain, [] {
    engine::World::Current().CreateObject("Link")->AddComponent<Recorder>();
    engine::World::Current().LoadScene(kRoom);
});

using Scenes = CoreTest;

TEST_F(Scenes, BetweenFramesLoadsAtOnce) {
    World().LoadScene(kRoom);
    EXPECT_EQ(World().ActiveSceneName(), kRoom);
    EXPECT_FALSE(World().HasPendingSceneLoad());
    EXPECT_NE(World().Find("Lamp"), nullptr);
}

// Two requests in one frame: the second wins, with a warning naming both; only it is built.
TEST_F(Scenes, SecondRequestInAFrameReplacesThePendingOne) {
    World().LoadScene(kHall);
    Actor* actor = SpawnActor();
    actor->onUpdate = [this] {
        if (World().FrameCount() != 1) return;
        World().LoadScene(kRoom);
        World().LoadScene(kHall);
        Journal::Note(World().HasPendingSceneLoad() ? "pending" : "none");
    };
    rig.Step(1);
    EXPECT_TRUE(rig.HasLog(LogLevel::Warning, "Tests/Room"));
    EXPECT_TRUE(rig.HasLog(LogLevel::Warning, "Tests/Hall"));
    EXPECT_EQ(World().ActiveSceneName(), kHall);
    EXPECT_FALSE(World().HasPendingSceneLoad());
    EXPECT_EQ(World().FindIncludingInactive("Lamp"), nullptr);
    EXPECT_THAT(Journal::Take(), ElementsAre("Hall:Created@0", "Hall:Activated@0", "Hall:Started@1", "Hall:Update@1",
                                             "pending@1", "Hall:Deactivated@1", "Hall:Destroyed@1",
                                             "Hall:Created@1", "Hall:Activated@1"));
}

// A request made while a scene is being built waits for a frame's scene-load phase.
TEST_F(Scenes, RequestDuringALoadRunsAtTheNextSceneLoadPhase) {
    World().LoadScene(kChain);
    EXPECT_EQ(World().ActiveSceneName(), kChain);
    EXPECT_TRUE(World().HasPendingSceneLoad());
    Journal::Note("built");
    rig.Step(2);
    EXPECT_EQ(World().ActiveSceneName(), kRoom);
    EXPECT_EQ(rig.CountLogs(LogLevel::Warning), 0);
    EXPECT_THAT(Journal::Take(),
                ElementsAre("Link:Created@0", "Link:Activated@0", "built@0", "Link:Started@1", "Link:Update@1",
                            "Link:Deactivated@1", "Link:Destroyed@1", "Lamp:Created@1", "Lamp:Activated@1",
                            "Lamp:Started@2", "Lamp:Update@2"));
}

struct UnknownCase {
    const char* name;
    bool inFrame;
};

class UnknownScene : public CoreTest, public testing::WithParamInterface<UnknownCase> {};

// An unknown name is an error and changes nothing: not the scene, not a pending load.
TEST_P(UnknownScene, LogsAndKeepsTheScene) {
    World().LoadScene(kRoom);
    const Ref<GameObject> lamp(World().Find("Lamp"));
    Actor* actor = SpawnActor();
    if (GetParam().inFrame) {
        actor->onUpdate = [this] {
            if (World().FrameCount() != 1) return;
            World().LoadScene(kHall);
            World().LoadScene("Tests/Nowhere");
        };
        rig.Step(1);
        EXPECT_EQ(World().ActiveSceneName(), kHall);
    } else {
        World().LoadScene("Tests/Nowhere");
        rig.Step(1);
        EXPECT_EQ(World().ActiveSceneName(), kRoom);
        EXPECT_TRUE(lamp);
    }
    EXPECT_TRUE(rig.HasLog(LogLevel::Error, "Tests/Nowhere"));
    EXPECT_EQ(rig.CountLogs(LogLevel::Warning), 0);
}

INSTANTIATE_TEST_SUITE_P(Kernel, UnknownScene,
                         testing::Values(UnknownCase{"BetweenFrames", false}, UnknownCase{"InFrame", true}),
                         [](const testing::TestParamInfo<UnknownCase>& info) { return info.param.name; });

// Loading the scene that is open builds it anew: fresh components, old handles empty.
TEST_F(Scenes, ReloadBuildsFreshComponents) {
    World().LoadScene(kRoom);
    const Ref<Recorder> before(World().Find("Lamp")->GetComponent<Recorder>());
    before->note = "old";
    rig.Step(1);
    World().LoadScene(kRoom);
    const Ref<Recorder> after(World().Find("Lamp")->GetComponent<Recorder>());
    EXPECT_FALSE(before);
    ASSERT_TRUE(after);
    EXPECT_FALSE(before == after);
    EXPECT_TRUE(after->note.empty());
    EXPECT_FALSE(after->HasStarted());
    rig.Step(1);
    EXPECT_TRUE(after->HasStarted());
    EXPECT_EQ(World().CountObjectsOfType<Recorder>(), 1);
}

engine::Routine CountFrames(int* counter) {
    for (;;) {
        ++*counter;
        co_await engine::NextFrame();
    }
}

// A root kept with DontDestroyOnLoad survives with its children and their routines; the rest
// is deactivated and destroyed, and what the new scene makes starts next frame.
TEST_F(Scenes, PersistentRootSurvivesWithChildrenAndRoutines) {
    Recorder::recordUpdates = false;
    World().LoadScene(kHall);
    GameObject* keeper = Spawn("Keeper");
    GameObject* child = Spawn("KeeperChild", true, keeper);
    World().DontDestroyOnLoad(keeper);
    GameObject* loose = Spawn("Loose");
    GameObject* looseChild = Spawn("LooseChild", false, loose);
    int kept = 0;
    int lost = 0;
    engine::RoutineHandle keptRoutine = child->GetComponent<Recorder>()->StartRoutine(CountFrames(&kept));
    engine::RoutineHandle lostRoutine = loose->GetComponent<Recorder>()->StartRoutine(CountFrames(&lost));
    const Ref<GameObject> looseHandle(loose);
    const Ref<GameObject> looseChildHandle(looseChild);
    rig.Step(1);
    Journal::Take();

    World().LoadScene(kRoom);
    EXPECT_FALSE(looseHandle);
    EXPECT_FALSE(looseChildHandle);
    EXPECT_EQ(World().Find("Hall"), nullptr);
    ASSERT_EQ(World().Find("Keeper/KeeperChild"), child);
    EXPECT_TRUE(World().IsPersistent(child));
    EXPECT_TRUE(keptRoutine.IsRunning());
    EXPECT_FALSE(lostRoutine.IsRunning());
    const int lostAtLoad = lost;
    const int keptAtLoad = kept;
    rig.Step(2);
    EXPECT_EQ(lost, lostAtLoad);
    EXPECT_EQ(kept, keptAtLoad + 2);
    EXPECT_THAT(Journal::Take(),
                ElementsAre("Hall:Deactivated@1", "Loose:Deactivated@1", "Hall:Destroyed@1", "Loose:Destroyed@1",
                            "LooseChild:Destroyed@1", "Lamp:Created@1", "Lamp:Activated@1", "Lamp:Started@2"));
}

}  // namespace
}  // namespace core_test

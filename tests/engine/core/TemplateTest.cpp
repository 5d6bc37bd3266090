// Templates: what an instantiation calls and names, nested builds, bad paths; async loads.

#include <stdexcept>

#include "engine/core/Routine.h"
#include "engine/core/Templates.h"
#include "tests/engine/core/CoreFixture.h"

namespace core_test {
namespace {

using engine::AsyncLoad;
using engine::GameObject;
using engine::LogLevel;
using engine::Templates;
using testing::ElementsAre;

// Looks at the whole tree from OnCreated: the builder must be done by then.
class TreeProbe : public engine::Component {
protected:
    // Notes what it finds instead of asserting, so the result takes its place in the journal among
    // the entries of the Recorders. "Off" is the last child of the nested panel and is inactive,
    // so finding it by its path shows that the nested copy is complete and already carries its
    // "(Clone)" name.
    void OnCreated() override {
        GameObject* self = GetGameObject();
        const bool named = self->Name() == "Probed(Clone)";
        const bool child = self->Find("Inner/Panel(Clone)/Off") != nullptr;
        Journal::Note(std::string("probe sees ") + (named ? "name" : "no name") + ", " + (child ? "tree" : "no tree"));
    }
};

constexpr const char* kProbed = "Tests/Probed";  // a root holding a child that holds a Panel
// The probe sits on the root, whose OnCreated comes first, so it would miss the lower objects if
// hooks ran while the builder was still adding them. The builder names the root plainly "Probed";
// the suffix is added by the instantiation.
ENGINE_REGISTER_TEMPLATE(kProbed, [] {
    engine::World& world = engine::World::Current();
    GameObject* root = world.CreateObject("Probed");
    root->AddComponent<TreeProbe>();
    GameObject* inner = world.CreateObject("Inner", root);
    inner->AddComponent<Recorder>();
    Templates::Load(kPanel).Instantiate(inner);
    return root;
});

constexpr const char* kBroken = "Tests/Broken";
// The return type is spelled out because the body never returns: without it the lambda would
// deduce void and would not fit a builder that yields a GameObject.
ENGINE_REGISTER_TEMPLATE(kBroken, []() -> GameObject* { throw std::runtime_error("no parts"); });

// Builds part of its tree, with a nested template, and then fails.
constexpr const char* kHalfBuilt = "Tests/HalfBuilt";
// When this throws, four kinds of leftovers exist: the root, its Recorder, the "Inner" object and
// a whole nested panel. None of their hooks has run, since those wait until the outermost builder
// is done.
ENGINE_REGISTER_TEMPLATE(kHalfBuilt, []() -> GameObject* {
    engine::World& world = engine::World::Current();
    GameObject* root = world.CreateObject("Half");
    root->AddComponent<Recorder>();
    Templates::Load(kPanel).Instantiate(world.CreateObject("Inner", root));
    throw std::runtime_error("ran out of parts");
});

using TemplateLoads = CoreTest;

TEST_F(TemplateLoads, RootIsNamedCloneAndChildrenKeepTheirNames) {
    GameObject* panel = Templates::Load(kPanel).Instantiate();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Name(), "Panel(Clone)");
    EXPECT_EQ(panel->Parent(), nullptr);
    ASSERT_EQ(panel->ChildCount(), 2);
    EXPECT_EQ(panel->GetChild(0)->Name(), "On");
    EXPECT_EQ(panel->GetChild(1)->Name(), "Off");
    EXPECT_FALSE(panel->GetChild(1)->ActiveSelf());
    EXPECT_EQ(Templates::Load(kPanel).Path(), kPanel);
    // Two copies are two trees.
    GameObject* second = Templates::Load(kPanel).Instantiate();
    EXPECT_NE(second, panel);
    // Each panel carries three Recorders, on the root, "On" and "Off", so two copies make 6. The
    // argument true is needed to count the two on the inactive "Off" objects.
    EXPECT_EQ(World().CountObjectsOfType<Recorder>(true), 6);
}

// Every component of the tree, nested templates included, is created before any is activated,
// and all of it inside the call.
TEST_F(TemplateLoads, CreatesTheWholeTreeThenActivatesInsideTheCall) {
    GameObject* probed = Templates::Load(kProbed).Instantiate();
    Journal::Note("returned");
    ASSERT_NE(probed, nullptr);
    EXPECT_EQ(probed->Find("Inner/Panel(Clone)")->Parent(), probed->Find("Inner"));
    // Creation goes from parent to child and straight through the nested copy; activation then
    // repeats that order. "Off" is created but has no activation entry because its own active flag
    // is off. The @0 is the frame, as no step has been made.
    EXPECT_THAT(Journal::Take(),
                ElementsAre("probe sees name, tree@0", "Inner:Created@0", "Panel(Clone):Created@0", "On:Created@0",
                            "Off:Created@0", "Inner:Activated@0", "Panel(Clone):Activated@0", "On:Activated@0",
                            "returned@0"));
}

// Under an inactive parent nothing is activated until the parent is.
TEST_F(TemplateLoads, UnderAnInactiveParentOnlyCreates) {
    // Update entries are switched off so that the journal holds lifecycle entries only.
    Recorder::recordUpdates = false;
    GameObject* parent = World().CreateObject("Shelf");
    parent->SetActive(false);
    GameObject* panel = Templates::Load(kPanel).Instantiate(parent);
    EXPECT_EQ(panel->Parent(), parent);
    rig.Step(1);
    // Activation happens inside this call, after frame 1, and so is noted @1; the start follows in
    // frame 2. The frame stepped before it left no entry at all, and "Off" stays out because
    // activating the parent does not change its own flag.
    parent->SetActive(true);
    rig.Step(1);
    EXPECT_THAT(Journal::Take(),
                ElementsAre("Panel(Clone):Created@0", "On:Created@0", "Off:Created@0", "Panel(Clone):Activated@1",
                            "On:Activated@1", "Panel(Clone):Started@2", "On:Started@2"));
}

// Under a moved parent the copy keeps the template's local values, as built.
TEST_F(TemplateLoads, UnderAParentKeepsLocalValues) {
    GameObject* parent = World().CreateObject("Shelf");
    parent->SetLocalPosition({5, 5, 0});
    parent->SetLocalScale({2, 2, 1});
    GameObject* panel = Templates::Load(kPanel).Instantiate(parent);
    // Keeping the world placement instead would give a local position of (-2.5, -2.5, 0) and a
    // scale of (0.5, 0.5, 1) under this parent. With local values kept, the world position is 5 +
    // 2 * 0 = 5 on x and y.
    EXPECT_EQ(panel->LocalPosition(), engine::Vec3{});
    EXPECT_EQ(panel->LocalScale(), engine::Vec3::One());
    EXPECT_EQ(panel->Position(), (engine::Vec3{5, 5, 0}));
    EXPECT_EQ(parent->GetChild(0), panel);
}

TEST_F(TemplateLoads, MissingPathIsAnErrorAndAnEmptyTemplate) {
    const engine::Template missing = Templates::Load("Tests/Missing");
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.Path(), "Tests/Missing");
    EXPECT_TRUE(rig.HasLog(LogLevel::Error, "Tests/Missing"));
    EXPECT_EQ(missing.Instantiate(), nullptr);
    // One error came from Load and the second from Instantiate on the empty template, which
    // returns null.
    EXPECT_EQ(rig.CountLogs(LogLevel::Error), 2);
    EXPECT_EQ(World().ObjectCount(), 0u);
}

TEST_F(TemplateLoads, ThrowingBuilderIsAnErrorAndBuildsNothing) {
    // The exception does not leave Instantiate: the caller gets null, and the exception's text
    // goes to the log.
    EXPECT_EQ(Templates::Load(kBroken).Instantiate(), nullptr);
    EXPECT_TRUE(rig.HasLog(LogLevel::Error, "no parts"));
    rig.Step(1);
}

TEST_F(TemplateLoads, ABuilderThatFailsHalfwayLeavesNothingBehind) {
    const size_t before = World().ObjectCount();
    EXPECT_EQ(Templates::Load(kHalfBuilt).Instantiate(), nullptr);
    EXPECT_TRUE(rig.HasLog(LogLevel::Error, "ran out of parts"));
    // Counted before any step, so the partial tree has to be gone when the call returns, not at
    // the end of some later frame.
    EXPECT_EQ(World().ObjectCount(), before);
    rig.Step(2);
    EXPECT_THAT(Journal::Take(), testing::IsEmpty());  // no hook of the half-built tree ever ran
}

// ---- Async loads ----

// Records, at every frame's input phase, whether each load is done.
class AsyncLoads : public CoreTest {
protected:
    // The hook holds its own copy of the load, which still sees the completion because copies
    // share their state. `seen` is kept in the mutable lambda, so the label is noted once, in the
    // first frame whose input phase finds the load done.
    void Watch(const AsyncLoad& load, const std::string& label) {
        World().AddPhaseHook(engine::FramePhase::Input, [load, label, seen = false]() mutable {
            if (load.IsDone() && !seen) {
                seen = true;
                Journal::Note(label + " done");
            }
        });
    }
};

TEST_F(AsyncLoads, CompleteOnTheNextFrameWhetherAskedBetweenOrInFrames) {
    rig.Step(2);
    const AsyncLoad between = World().LoadAsync(kPanel);
    EXPECT_FALSE(between.IsDone());
    Watch(between, "between");
    Actor* actor = SpawnActor();
    AsyncLoad inFrame;
    actor->onUpdate = [this, &inFrame] {
        if (World().FrameCount() == 3) {
            inFrame = World().LoadAsync(kPanel);
            Watch(inFrame, "in frame");
        }
    };
    // The watch is added during Update of frame 3, after that frame's input phase, so it first
    // looks in frame 4 and could not tell a load that completed within frame 3. This check in
    // LateUpdate covers that gap.
    actor->onLateUpdate = [this, &inFrame] {
        if (World().FrameCount() == 3 && inFrame.IsDone()) Journal::Note("in frame done too early");
    };
    rig.Step(3);
    EXPECT_THAT(Journal::Take(), ElementsAre("between done@3", "in frame done@4"));
    ASSERT_TRUE(between.Result());
    EXPECT_EQ(between.Result().Path(), kPanel);
    EXPECT_EQ(between.Path(), kPanel);
    EXPECT_EQ(World().ObjectCount(), 1u);  // a load builds nothing by itself
}

// A job runs in the same phase that completes loads; its load still waits for the next frame.
TEST_F(AsyncLoads, AskedByAJobCompletesNextFrame) {
    rig.Step(1);
    AsyncLoad load;
    // Posted after frame 1, the job runs in frame 2, so its load is due in frame 3. `load` is
    // captured by reference and has to outlive the steps below.
    World().Post([this, &load] {
        load = World().LoadAsync(kPanel);
        Watch(load, "from job");
    });
    rig.Step(2);
    EXPECT_THAT(Journal::Take(), ElementsAre("from job done@3"));
}

TEST_F(AsyncLoads, HeldLoadsCompleteTheFrameAfterRelease) {
    rig.HoldAsyncLoads();
    const AsyncLoad first = World().LoadAsync(kPanel);
    rig.Step(1);
    const AsyncLoad second = World().LoadAsync(kPanel);
    Watch(first, "first");
    Watch(second, "second");
    rig.Step(5);
    EXPECT_FALSE(first.IsDone());
    // Releasing completes nothing by itself, as the next two checks show. Six frames have run by
    // now, so both loads, though asked for a frame apart, complete together in frame 7.
    rig.ReleaseAsyncLoads();
    EXPECT_FALSE(first.IsDone());
    EXPECT_FALSE(second.IsDone());
    rig.Step(2);
    EXPECT_THAT(Journal::Take(), ElementsAre("first done@7", "second done@7"));
}

TEST_F(AsyncLoads, MissingPathCompletesEmptyWithAnError) {
    const AsyncLoad load = World().LoadAsync("Tests/Missing");
    // Asking for an unknown path logs nothing yet; the error appears when the load completes, in
    // the next frame.
    EXPECT_EQ(rig.CountLogs(LogLevel::Error), 0);
    rig.Step(1);
    EXPECT_TRUE(load.IsDone());
    EXPECT_FALSE(load.Result());
    EXPECT_TRUE(rig.HasLog(LogLevel::Error, "Tests/Missing"));
}

// Instantiates right after the wait, so the panel's creation entries carry the same frame number
// as "resumed". The world and the flag are bare pointers and must outlive the routine; the flag is
// set last, so it also proves that the build went through.
engine::Routine LoadAndBuild(engine::World* world, bool* finished) {
    const AsyncLoad load = world->LoadAsync(kPanel);
    co_await load;
    Journal::Note("resumed");
    load.Result().Instantiate();
    *finished = true;
}

struct AwaitCase {
    const char* name;
    bool hold;
    std::vector<std::string> expected;
};

class AwaitedLoad : public CoreTest, public testing::WithParamInterface<AwaitCase> {};

TEST_P(AwaitedLoad, RoutineResumesInTheFrameTheLoadCompletes) {
    Recorder::recordUpdates = false;
    if (GetParam().hold) rig.HoldAsyncLoads();
    GameObject* owner = World().CreateObject("Owner");
    Actor* actor = owner->AddComponent<Actor>();
    bool finished = false;
    rig.Step(1);
    // Started between frames 1 and 2, so a free load completes in frame 2. A held one sits through
    // frames 2 and 3 and completes in 4, the first frame after the release.
    actor->StartRoutine(LoadAndBuild(&World(), &finished));
    rig.Step(2);
    if (GetParam().hold) {
        EXPECT_FALSE(finished);
        rig.ReleaseAsyncLoads();
        rig.Step(1);
    }
    EXPECT_TRUE(finished);
    EXPECT_THAT(Journal::Take(), testing::ElementsAreArray(GetParam().expected));
}

// The held row has no Started entries because its run stops with frame 4, the frame that builds
// the panel; the free row runs one frame more and so reaches them.
INSTANTIATE_TEST_SUITE_P(
    Kernel, AwaitedLoad,
    testing::Values(AwaitCase{"Free", false,
                              {"resumed@2", "Panel(Clone):Created@2", "On:Created@2", "Off:Created@2",
                               "Panel(Clone):Activated@2", "On:Activated@2", "Panel(Clone):Started@3",
                               "On:Started@3"}},
                    AwaitCase{"Held", true,
                              {"resumed@4", "Panel(Clone):Created@4", "On:Created@4", "Off:Created@4",
                               "Panel(Clone):Activated@4", "On:Activated@4"}}),
    [](const testing::TestParamInfo<AwaitCase>& info) { return info.param.name; });

}  // namespace
}  // namespace core_test

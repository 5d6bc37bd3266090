// The lifecycle table: which hook runs in which frame for loads, added components, activation,
// destroys, scene loads, pause and quit.

#include <stdexcept>

#include "engine/core/Notice.h"
#include "engine/core/Templates.h"
#include "tests/engine/core/CoreFixture.h"

namespace core_test {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::Templates;
using testing::ElementsAreArray;

// One row of the table: the script drives the world, and the journal it leaves must equal
// expected, entry by entry and in order. Entries read "Object:Hook@frame". A hook that runs
// between frames carries the number of the last frame stepped, so work done before the first Step
// is marked @0.
struct LifecycleCase {
    const char* name;
    // Takes the base fixture because Lifecycle is declared further down and is itself
    // parameterized on this struct; L() casts back.
    std::function<void(CoreTest&)> script;
    std::vector<std::string> expected;
};

class Lifecycle : public CoreTest, public testing::WithParamInterface<LifecycleCase> {
public:
    // The fixture's helpers for the scripts in the table.
    using CoreTest::rig;
    using CoreTest::Spawn;
    using CoreTest::SpawnActor;
    using CoreTest::World;
};

// The downcast holds because RecordsTheTable, a test class derived from Lifecycle, passes itself
// to the script. Calling a script with a plain CoreTest would be undefined behaviour.
Lifecycle& L(CoreTest& t) { return static_cast<Lifecycle&>(t); }

// The pattern behind the rows: Created and Activated run at once, inside the call that makes or
// activates the component, while Started waits for the next frame and comes just before the first
// Update. Destroys and scene loads asked for inside a frame wait until after its LateUpdate.
const LifecycleCase kCases[] = {
    {"LoadBetweenFrames",
     [](CoreTest& t) {
         auto& s = L(t);
         s.rig.Step(2);
         // The whole tree gets Created before any of it gets Activated, and both passes finish
         // before Instantiate returns. "Off" is inactive in the template, so it is created but not
         // activated.
         GameObject* panel = Templates::Load(kPanel).Instantiate();
         Journal::Note("returned");
         panel->GetComponent<Recorder>()->note = "blue";  // configured before it starts
         s.rig.Step(2);
         // Activated between frames 4 and 5, so the journal has Off:Activated@4 and Off:Started@5.
         // That start comes before all the updates of frame 5, even those of the older objects.
         panel->Find("Off")->SetActive(true);
         s.rig.Step(1);
     },
     {"Panel(Clone):Created@2", "On:Created@2", "Off:Created@2", "Panel(Clone):Activated@2", "On:Activated@2",
      "returned@2",
      "Panel(Clone):Started(blue)@3", "On:Started@3", "Panel(Clone):Update@3", "On:Update@3",
      "Panel(Clone):Update@4", "On:Update@4",
      "Off:Activated@4",
      "Off:Started@5", "Panel(Clone):Update@5", "On:Update@5", "Off:Update@5"}},

    {"LoadInsideFrame",
     [](CoreTest& t) {
         auto& s = L(t);
         Actor* spawner = s.SpawnActor();
         spawner->onUpdate = [&s] {
             if (s.World().FrameCount() != 2) return;
             // Being inside an update does not delay Created and Activated: they are in the
             // journal before "returned". Started and Update do wait, so the panel has no update
             // in frame 2.
             GameObject* panel = Templates::Load(kPanel).Instantiate();
             Journal::Note("returned");
             panel->GetComponent<Recorder>()->note = "blue";
             // Switching children before the start decides who starts.
             panel->Find("On")->SetActive(false);
             // Started goes to what is active when the next start phase comes. "On" was activated
             // but is switched off by then, so it gets neither Started nor Update; "Off" gets both
             // in frame 3.
             panel->Find("Off")->SetActive(true);
         };
         s.rig.Step(3);
     },
     {"Panel(Clone):Created@2", "On:Created@2", "Off:Created@2", "Panel(Clone):Activated@2", "On:Activated@2",
      "returned@2", "On:Deactivated@2", "Off:Activated@2",
      "Panel(Clone):Started(blue)@3", "Off:Started@3", "Panel(Clone):Update@3", "Off:Update@3"}},

    {"LoadFromAJob",  // made before the frame's start phase, still starts next frame
     [](CoreTest& t) {
         auto& s = L(t);
         s.rig.Step(1);
         // Posted after frame 1, so it runs at the start of frame 2. The Input hook below makes
         // the box later in that frame but still ahead of the start phase, and neither object may
         // start before frame 3.
         s.World().Post([] { Templates::Load(kPanel).Instantiate(); });
         s.World().AddPhaseHook(engine::FramePhase::Input, [&s] {
             if (s.World().FrameCount() == 2) s.Spawn("Box");
         });
         s.rig.Step(2);
     },
     {"Panel(Clone):Created@2", "On:Created@2", "Off:Created@2", "Panel(Clone):Activated@2", "On:Activated@2",
      "Box:Created@2", "Box:Activated@2",
      "Panel(Clone):Started@3", "On:Started@3", "Box:Started@3", "Panel(Clone):Update@3", "On:Update@3",
      "Box:Update@3"}},

    {"AddComponentToActiveObject",
     [](CoreTest& t) {
         auto& s = L(t);
         s.rig.Step(1);
         // Created and Activated must both be recorded before AddComponent returns, hence the
         // "returned" note after them.
         s.World().CreateObject("Box")->AddComponent<Recorder>();
         Journal::Note("returned");
         s.rig.Step(2);
     },
     {"Box:Created@1", "Box:Activated@1", "returned@1", "Box:Started@2", "Box:Update@2", "Box:Update@3"}},

    {"AddComponentToInactiveObject",
     [](CoreTest& t) {
         auto& s = L(t);
         s.rig.Step(1);
         // Made inactive, the box gets Created alone. Frames 2 and 3 leave no entry for it, and
         // Started comes in frame 4, after the activation, not in the first frame after creation.
         GameObject* box = s.Spawn("Box", false);
         s.rig.Step(2);
         box->SetActive(true);
         s.rig.Step(1);
     },
     {"Box:Created@1", "Box:Activated@3", "Box:Started@4", "Box:Update@4"}},

    {"AddComponentInsideFrame",
     [](CoreTest& t) {
         auto& s = L(t);
         // The object is bare through frame 1, and its component arrives during the updates of
         // frame 2. That component must not join the update pass already running: its first Update
         // is in frame 3.
         GameObject* box = s.World().CreateObject("Box");
         Actor* actor = s.SpawnActor();
         actor->onUpdate = [&s, box] {
             if (s.World().FrameCount() == 2) box->AddComponent<Recorder>();
         };
         s.rig.Step(3);
     },
     {"Box:Created@2", "Box:Activated@2", "Box:Started@3", "Box:Update@3"}},

    {"DeactivateAndReactivate",
     [](CoreTest& t) {
         auto& s = L(t);
         GameObject* box = s.Spawn("Box");
         s.rig.Step(2);
         box->SetActive(false);
         s.rig.Step(1);
         // Started belongs to the first activation only. The second one gives Activated@3 and goes
         // straight to Update@4, and frame 3, spent inactive, leaves no update.
         box->SetActive(true);
         s.rig.Step(1);
     },
     {"Box:Created@0", "Box:Activated@0", "Box:Started@1", "Box:Update@1", "Box:Update@2", "Box:Deactivated@2",
      "Box:Activated@3", "Box:Update@4"}},

    {"DeactivateParentReachesActiveChildrenOnly",
     [](CoreTest& t) {
         auto& s = L(t);
         // Updates are left out of the journal here, so the list shows just the hooks this case is
         // about.
         Recorder::recordUpdates = false;
         GameObject* panel = Templates::Load(kPanel).Instantiate();
         s.rig.Step(1);
         panel->SetActive(false);
         panel->Find("Off")->SetActive(true);  // still inactive in the hierarchy
         // "Off" had its own flag set while the parent was inactive, which recorded nothing.
         // Activating the parent now reaches it along with "On", and in frame 2 it alone starts,
         // as the other two already did in frame 1.
         panel->SetActive(true);
         s.rig.Step(1);
     },
     {"Panel(Clone):Created@0", "On:Created@0", "Off:Created@0", "Panel(Clone):Activated@0", "On:Activated@0",
      "Panel(Clone):Started@1", "On:Started@1", "Panel(Clone):Deactivated@1", "On:Deactivated@1",
      "Panel(Clone):Activated@1", "On:Activated@1", "Off:Activated@1", "Off:Started@2"}},

    {"DisableAndEnableComponent",
     [](CoreTest& t) {
         auto& s = L(t);
         auto* box = s.Spawn("Box")->GetComponent<Recorder>();
         s.rig.Step(1);
         box->SetEnabled(false);
         // The repeated call changes nothing, so the journal has a single Deactivated@1.
         box->SetEnabled(false);
         s.rig.Step(1);
         box->SetEnabled(true);
         s.rig.Step(1);
     },
     {"Box:Created@0", "Box:Activated@0", "Box:Started@1", "Box:Update@1", "Box:Deactivated@1", "Box:Activated@2",
      "Box:Update@3"}},

    {"DisabledBeforeItStarted",
     [](CoreTest& t) {
         auto& s = L(t);
         auto* box = s.Spawn("Box")->GetComponent<Recorder>();
         // The component was activated on creation, so disabling it records Deactivated although
         // it has not started. The pending start is held back, not lost: after enabling at frame 2
         // it comes in frame 3.
         box->SetEnabled(false);
         s.rig.Step(2);
         box->SetEnabled(true);
         s.rig.Step(1);
     },
     {"Box:Created@0", "Box:Activated@0", "Box:Deactivated@0", "Box:Activated@2", "Box:Started@3", "Box:Update@3"}},

    {"EnabledFlagOnInactiveObject",
     [](CoreTest& t) {
         auto& s = L(t);
         GameObject* box = s.Spawn("Box", false);
         auto* rec = box->GetComponent<Recorder>();
         // No Deactivated here: on an inactive object the component was not active and enabled to
         // begin with. Both conditions are first met at the SetEnabled(true) below, hence
         // Activated@1.
         rec->SetEnabled(false);
         box->SetActive(true);  // disabled: no change of "active and enabled"
         s.rig.Step(1);
         rec->SetEnabled(true);
         s.rig.Step(1);
     },
     {"Box:Created@0", "Box:Activated@1", "Box:Started@2", "Box:Update@2"}},

    {"DestroyBetweenFrames",
     [](CoreTest& t) {
         auto& s = L(t);
         GameObject* panel = Templates::Load(kPanel).Instantiate();
         const Ref<GameObject> handle(panel);
         const Ref<Recorder> child(panel->Find("On")->GetComponent<Recorder>());
         s.rig.Step(1);
         s.World().Destroy(panel);
         // Destroy() is only a request, so both handles still resolve here. The test uses && for
         // "set" here and || after the frame, so one handle out of step with the other gives the
         // wrong note either way.
         Journal::Note(handle && child ? "handles set" : "handles empty");
         // The Draw phase comes after the updates and before the destroy phase, so the handles
         // must still be set. Afterwards the whole tree is deactivated first and then destroyed;
         // "Off" gets Destroyed without Deactivated because it was never active.
         s.World().AddPhaseHook(engine::FramePhase::Draw, [handle, child] {
             Journal::Note(handle && child ? "handles set at draw" : "handles empty at draw");
         });
         s.rig.Step(1);
         Journal::Note(handle || child ? "handles set" : "handles empty");
     },
     {"Panel(Clone):Created@0", "On:Created@0", "Off:Created@0", "Panel(Clone):Activated@0", "On:Activated@0",
      "Panel(Clone):Started@1", "On:Started@1", "Panel(Clone):Update@1", "On:Update@1", "handles set@1",
      "Panel(Clone):Update@2", "On:Update@2", "handles set at draw@2",
      "Panel(Clone):Deactivated@2", "On:Deactivated@2",
      "Panel(Clone):Destroyed@2", "On:Destroyed@2", "Off:Destroyed@2", "handles empty@2"}},

    {"DestroyInsideFrame",
     [](CoreTest& t) {
         auto& s = L(t);
         Recorder::recordLateUpdates = true;
         GameObject* box = s.Spawn("Box");
         Actor* actor = s.SpawnActor();
         // The box is older than the actor, so its Update@2 has already run when the destroy is
         // asked for, and its LateUpdate@2 still follows. It is gone by frame 3, where the frame
         // check keeps the captured pointer from being used.
         actor->onUpdate = [&s, box] {
             if (s.World().FrameCount() == 2) s.World().Destroy(box);
         };
         s.rig.Step(3);
     },
     {"Box:Created@0", "Box:Activated@0", "Box:Started@1", "Box:Update@1", "Box:LateUpdate@1", "Box:Update@2",
      "Box:LateUpdate@2", "Box:Deactivated@2", "Box:Destroyed@2"}},

    {"DestroyComponentKeepsObject",
     [](CoreTest& t) {
         auto& s = L(t);
         GameObject* box = s.Spawn("Box");
         const Ref<Recorder> rec(box->GetComponent<Recorder>());
         s.rig.Step(1);
         // Destroying one component is deferred like destroying an object: it still updates in
         // frame 2, then goes, while the box stays and can be found by name.
         s.World().Destroy(rec.Get());
         Journal::Note(rec ? "component set" : "component empty");
         s.rig.Step(1);
         Journal::Note(rec ? "component set" : "component empty");
         Journal::Note(s.World().Find("Box") && !box->GetComponent<Recorder>() ? "object stays bare" : "wrong");
     },
     {"Box:Created@0", "Box:Activated@0", "Box:Started@1", "Box:Update@1", "component set@1", "Box:Update@2",
      "Box:Deactivated@2", "Box:Destroyed@2", "component empty@2", "object stays bare@2"}},

    {"SceneLoadBetweenFrames",
     [](CoreTest& t) {
         auto& s = L(t);
         GameObject* keeper = s.Spawn("Keeper");
         s.World().DontDestroyOnLoad(keeper);
         s.World().LoadScene(kRoom);
         Journal::Note("returned");
         s.rig.Step(1);
         // Between frames the load is carried out inside the call: the old lamp is deactivated and
         // destroyed and the new one created and activated before "returned". The keeper has no
         // entries here and does not start again in frame 2.
         s.World().LoadScene(kRoom);
         Journal::Note("returned");
         s.rig.Step(1);
     },
     {"Keeper:Created@0", "Keeper:Activated@0", "Lamp:Created@0", "Lamp:Activated@0", "returned@0",
      "Keeper:Started@1", "Lamp:Started@1", "Keeper:Update@1", "Lamp:Update@1",
      "Lamp:Deactivated@1", "Lamp:Destroyed@1", "Lamp:Created@1", "Lamp:Activated@1", "returned@1",
      "Lamp:Started@2", "Keeper:Update@2", "Lamp:Update@2"}},

    {"SceneLoadInsideFrame",
     [](CoreTest& t) {
         auto& s = L(t);
         Recorder::recordLateUpdates = true;
         s.World().LoadScene(kRoom);
         Actor* actor = s.SpawnActor();  // part of the scene: goes with it
         actor->onUpdate = [&s] {
             if (s.World().FrameCount() == 1) {
                 // Inside a frame the load is only requested. The note must still name the old
                 // scene, and the lamp gets its LateUpdate@1 before it is replaced by the hall,
                 // which starts in frame 2.
                 s.World().LoadScene(kHall);
                 Journal::Note(s.World().ActiveSceneName());
             }
         };
         s.rig.Step(2);
     },
     {"Lamp:Created@0", "Lamp:Activated@0", "Lamp:Started@1", "Lamp:Update@1", "Tests/Room@1", "Lamp:LateUpdate@1",
      "Lamp:Deactivated@1", "Lamp:Destroyed@1", "Hall:Created@1", "Hall:Activated@1",
      "Hall:Started@2", "Hall:Update@2", "Hall:LateUpdate@2"}},

    {"PauseReachesActiveComponentsOnChange",
     [](CoreTest& t) {
         auto& s = L(t);
         Recorder::recordUpdates = false;
         s.Spawn("Awake");
         s.Spawn("Asleep", false);
         s.rig.Step(1);
         s.rig.Pause(true);
         // Repeating the same state must not notify again, so the journal holds one Pause(on) and
         // one Pause(off). The frame number still advances while paused, which puts Pause(off) at
         // @2.
         s.rig.Pause(true);
         s.rig.Step(1);
         s.rig.Pause(false);
         s.rig.Pause(false);
     },
     {"Awake:Created@0", "Awake:Activated@0", "Asleep:Created@0", "Awake:Started@1", "Awake:Pause(on)@1",
      "Awake:Pause(off)@2"}},

    {"QuitBetweenFrames",
     [](CoreTest& t) {
         auto& s = L(t);
         s.Spawn("Awake");
         s.Spawn("Asleep", false);
         s.World().AddShutdownStep([] { Journal::Note("shut-down step"); });
         s.rig.Step(1);
         // Between frames too, Quit() is a request: HasQuit() stays false, and frame 2 still runs
         // its updates before the teardown. The inactive object gets Quit and Destroyed but no
         // Deactivated, and the shut-down step runs after the last Destroyed.
         s.World().Quit();
         Journal::Note(s.World().HasQuit() ? "quit" : "quit requested");
         s.rig.Step(1);
         Journal::Note(s.World().HasQuit() ? "quit" : "running");
         // The frame number stays at 2, which is why the last note reads "after@2".
         s.rig.Step(2);  // no more frames
         Journal::Note("after");
     },
     {"Awake:Created@0", "Awake:Activated@0", "Asleep:Created@0", "Awake:Started@1", "Awake:Update@1",
      "quit requested@1", "Awake:Update@2", "Awake:Quit@2", "Asleep:Quit@2", "Awake:Deactivated@2",
      "Awake:Destroyed@2", "Asleep:Destroyed@2", "shut-down step@2", "quit@2", "after@2"}},

    {"QuitInsideFrame",
     [](CoreTest& t) {
         auto& s = L(t);
         Recorder::recordLateUpdates = true;
         GameObject* box = s.Spawn("Box");
         s.World().DontDestroyOnLoad(box);  // quit takes persistent objects too
         Actor* actor = s.SpawnActor();
         actor->onUpdate = [&s] {
             // Frame 2 is finished first, LateUpdate included, and then Quit, Deactivated and
             // Destroyed follow in the same frame. The third step requested below leaves no
             // entries.
             if (s.World().FrameCount() == 2) s.World().Quit();
         };
         s.rig.Step(3);
     },
     {"Box:Created@0", "Box:Activated@0", "Box:Started@1", "Box:Update@1", "Box:LateUpdate@1", "Box:Update@2",
      "Box:LateUpdate@2", "Box:Quit@2", "Box:Deactivated@2", "Box:Destroyed@2"}},
};

// The log check covers what the journal can't show: an exception escaping a hook is logged and the
// frame goes on, so it might leave the list of hooks intact.
TEST_P(Lifecycle, RecordsTheTable) {
    GetParam().script(*this);
    EXPECT_THAT(Journal::Take(), ElementsAreArray(GetParam().expected));
    EXPECT_EQ(rig.CountLogs(engine::LogLevel::Error), 0);
}

// The row's name becomes part of the test name, so it must be unique and made of characters
// GoogleTest accepts there, which rules out spaces.
INSTANTIATE_TEST_SUITE_P(Kernel, Lifecycle, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<LifecycleCase>& info) { return info.param.name; });

// Components update in the order they were made, whatever object they sit on.
TEST_F(CoreTest, ComponentsUpdateInCreationOrder) {
    GameObject* first = Spawn("A");
    Spawn("B");
    first->AddComponent<Recorder>();  // third, though on the oldest object
    Spawn("C", true, first);
    rig.Step(1);
    std::vector<std::string> updates;
    // The second "A:Update@1" belongs after "B:Update@1". Updating object by object would put both
    // A entries side by side.
    for (const auto& line : Journal::Take())
        if (line.find(":Update") != std::string::npos) updates.push_back(line);
    EXPECT_THAT(updates, ElementsAreArray({"A:Update@1", "B:Update@1", "A:Update@1", "C:Update@1"}));
}

// ---- Exceptions escaping a callback are logged with the object's name; the frame goes on ----

enum class Hook { Created, Activated, Started, Update, LateUpdate, Deactivated, Destroyed, Pause, Quit, ParentChanged };

// Throws from the one hook chosen in throwIn and does nothing in the others, so a single class
// serves all the cases.
class Thrower : public engine::Component {
public:
    // Static because OnCreated runs inside AddComponent, before a caller has an instance to
    // configure. It is shared by all Throwers and keeps its value between tests, so each case sets
    // it before making one.
    static inline Hook throwIn = Hook::Created;

protected:
    void OnCreated() override { Throw(Hook::Created); }
    void OnActivated() override { Throw(Hook::Activated); }
    void OnStarted() override { Throw(Hook::Started); }
    void Update() override { Throw(Hook::Update); }
    void LateUpdate() override { Throw(Hook::LateUpdate); }
    void OnDeactivated() override { Throw(Hook::Deactivated); }
    void OnDestroyed() override { Throw(Hook::Destroyed); }
    void OnApplicationPause(bool) override { Throw(Hook::Pause); }
    void OnApplicationQuit() override { Throw(Hook::Quit); }
    void OnParentChanged() override { Throw(Hook::ParentChanged); }

private:
    static void Throw(Hook h) {
        if (h == throwIn) throw std::runtime_error("boom");
    }
};

struct ThrowCase {
    const char* name;
    Hook hook;
    const char* logged;
};

class CallbackErrors : public CoreTest, public testing::WithParamInterface<ThrowCase> {
protected:
    // Every hook of both objects, through frames, a reparent, a pause, a destroy and the quit.
    void DriveEveryHook();
};

// "Thrower" is made and reparented ahead of "After", so a throw that cut a pass short would cost
// "After" its hook. The frames are 1 and 2 for start and updates, 3 while paused, 4 for the
// destroy and 5 for the quit.
void CallbackErrors::DriveEveryHook() {
    engine::World& world = World();
    GameObject* thrower = world.CreateObject("Thrower");
    thrower->AddComponent<Thrower>();
    GameObject* after = world.CreateObject("After");
    after->AddComponent<Recorder>();
    GameObject* holder = world.CreateObject("Holder");
    rig.Step(2);
    thrower->SetParent(holder);
    after->SetParent(holder);
    // Switching the parent off and on takes both children through Deactivated and Activated again,
    // this time after they have started.
    holder->SetActive(false);
    holder->SetActive(true);
    rig.Pause(true);
    rig.Step(1);
    world.Destroy(holder);
    rig.Step(1);
    // The first pair went with the holder in frame 4. The quit needs live components to reach, so
    // a second pair with the same names is made; it also starts and updates in frame 5.
    world.CreateObject("Thrower")->AddComponent<Thrower>();
    world.CreateObject("After")->AddComponent<Recorder>();
    rig.QuitAndStep();
}

TEST_P(CallbackErrors, LoggedWithTheObjectAndTheFrameGoesOn) {
    // Set before the drive, since OnCreated throws as early as the first AddComponent.
    Thrower::throwIn = GetParam().hook;
    DriveEveryHook();
    EXPECT_TRUE(rig.HasLog(engine::LogLevel::Error, GetParam().logged)) << GetParam().logged;
    EXPECT_TRUE(World().HasQuit());
    // The neighbour saw every hook it would have seen without the throw.
    EXPECT_THAT(Journal::Take(),
                ElementsAreArray({"After:Created@0", "After:Activated@0", "After:Started@1", "After:Update@1",
                                  "After:Update@2", "After:ParentChanged@2", "After:Deactivated@2",
                                  "After:Activated@2", "After:Pause(on)@2", "After:Update@3", "After:Update@4",
                                  "After:Deactivated@4", "After:Destroyed@4", "After:Created@4",
                                  "After:Activated@4", "After:Started@5", "After:Update@5", "After:Quit@5",
                                  "After:Deactivated@5", "After:Destroyed@5"}));
}

// The logged text uses the method's own name, such as OnApplicationPause for Pause, followed by
// the object's name and the exception's message.
INSTANTIATE_TEST_SUITE_P(
    Kernel, CallbackErrors,
    testing::Values(ThrowCase{"Created", Hook::Created, "Exception in OnCreated of 'Thrower': boom"},
                    ThrowCase{"Activated", Hook::Activated, "Exception in OnActivated of 'Thrower': boom"},
                    ThrowCase{"Started", Hook::Started, "Exception in OnStarted of 'Thrower': boom"},
                    ThrowCase{"Update", Hook::Update, "Exception in Update of 'Thrower': boom"},
                    ThrowCase{"LateUpdate", Hook::LateUpdate, "Exception in LateUpdate of 'Thrower': boom"},
                    ThrowCase{"Deactivated", Hook::Deactivated, "Exception in OnDeactivated of 'Thrower': boom"},
                    ThrowCase{"Destroyed", Hook::Destroyed, "Exception in OnDestroyed of 'Thrower': boom"},
                    ThrowCase{"Pause", Hook::Pause, "Exception in OnApplicationPause of 'Thrower': boom"},
                    ThrowCase{"Quit", Hook::Quit, "Exception in OnApplicationQuit of 'Thrower': boom"},
                    ThrowCase{"ParentChanged", Hook::ParentChanged, "Exception in OnParentChanged of 'Thrower': boom"}),
    [](const testing::TestParamInfo<ThrowCase>& info) { return info.param.name; });

// A notice handler that throws while a component raises it: logged against that component.
TEST_F(CoreTest, ThrowingNoticeHandlerIsLoggedAgainstTheRaiser) {
    engine::Notice<> ping;
    ping.Add([] { throw std::runtime_error("handler broke"); });
    Actor* raiser = SpawnActor("Raiser");
    // The exception passes out of Raise() and then out of the component's Update, so it is
    // reported as an error of "Raiser".
    raiser->onUpdate = [&ping] { ping.Raise(); };
    Spawn("After");
    rig.Step(2);
    // Two errors in two frames: the throw neither removes the handler nor stops "Raiser" from
    // updating again.
    EXPECT_EQ(rig.CountLogs(engine::LogLevel::Error, "Exception in Update of 'Raiser': handler broke"), 2);
    EXPECT_THAT(Journal::Starting("After:Update"), ElementsAreArray({"After:Update@1", "After:Update@2"}));
}

// A throwing frame hook does not stop the frame.
TEST_F(CoreTest, ThrowingPhaseHookIsLoggedAndTheFrameGoesOn) {
    // Input comes before the start and update phases, so After:Update@1 shows that the frame
    // carried on through both.
    World().AddPhaseHook(engine::FramePhase::Input, [] { throw std::runtime_error("input broke"); });
    Spawn("After");
    rig.Step(1);
    EXPECT_TRUE(rig.HasLog(engine::LogLevel::Error, "input broke"));
    EXPECT_THAT(Journal::Starting("After:Update"), ElementsAreArray({"After:Update@1"}));
}

}  // namespace
}  // namespace core_test

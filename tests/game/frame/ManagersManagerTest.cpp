/*
 * Loads a scene whose bootstrap component lists four service templates, two that build and two
 * that fail, and checks which services appear and what is logged. One probe component writes its
 * object's name into a process-wide list when it is created, and a second probe counts the
 * services during the same load. Both records are static, so BootRig resets them before a test
 * loads anything. Checks made after rig.Step() see the world once the bootstrap has removed
 * itself.
 */
#include "game/frame/ManagersManager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Templates.h"
#include "game/frame/HomeScene.h"
#include "tests/game/frame/FrameTestSupport.h"
#include "tests/support/TestRig.h"

namespace {

using Vorrendal::ManagersManager;
using testing_support::TestRig;

// Names in creation order. This is the test's own record, separate from the
// ManagersManager::Created notice that the tests subscribe to.
std::vector<std::string>& Created() {
    static std::vector<std::string> order;
    return order;
}

// A service that notes when its creation handler runs.
struct ProbeServiceMarker : engine::Component {
    void OnCreated() override { Created().push_back(GetGameObject()->Name()); }
};

engine::GameObject* BuildService(const char* name) {
    engine::GameObject* root = engine::World::Current().CreateObject(name);
    root->AddComponent<ProbeServiceMarker>();
    return root;
}
ENGINE_REGISTER_TEMPLATE("FrameTest/ServiceA", [] { return BuildService("ServiceA"); });
ENGINE_REGISTER_TEMPLATE("FrameTest/ServiceB", [] { return BuildService("ServiceB"); });
ENGINE_REGISTER_TEMPLATE("FrameTest/BrokenService", []() -> engine::GameObject* {
    throw std::runtime_error("broken service");
});

// Another object of the boot scene, made after the bootstrap: the services are there already.
struct ProbeEarlyReader : engine::Component {
    // -1 means the handler has not run, which a count of 0 could not show.
    static inline int servicesSeen = -1;
    void OnCreated() override {
        servicesSeen = GetGameObject()->GetWorld().CountObjectsOfType<ProbeServiceMarker>();
    }
};

constexpr const char* kBootSceneName = "FrameTest.Boot";
void BuildBootScene() {
    engine::World& world = engine::World::Current();
    auto* bootstrap = world.CreateObject("ManagersManager")->AddComponent<ManagersManager>();
    // The two entries that fail stand between the two that build, so ServiceB appears only if the
    // bootstrap goes on past both an unregistered name and a builder that throws.
    bootstrap->managers = {engine::Templates::Find("FrameTest/ServiceA"),
                           engine::Templates::Find("FrameTest/NoSuchService"),
                           engine::Templates::Find("FrameTest/BrokenService"),
                           engine::Templates::Find("FrameTest/ServiceB")};
    world.CreateObject("EarlyReader")->AddComponent<ProbeEarlyReader>();
}
ENGINE_REGISTER_SCENE(kBootSceneName, BuildBootScene);

int BootstrapObjects(engine::World& world) { return world.CountObjectsOfType<ManagersManager>(true); }

// A rig whose probes start with nothing seen, whatever ran before in this process.
struct BootRig : TestRig {
    BootRig() {
        Created().clear();
        ProbeEarlyReader::servicesSeen = -1;
    }
};

TEST(ManagersManager, CreatesEveryLoadableServiceInOrderAsPersistentObjects) {
    BootRig rig;
    engine::World& world = rig.World();
    world.LoadScene(kBootSceneName);

    // The "(Clone)" suffix shows that the entries come from instantiated objects, not from the
    // roots as BuildService names them.
    EXPECT_EQ(Created(), (std::vector<std::string>{"ServiceA(Clone)", "ServiceB(Clone)"}));
    EXPECT_TRUE(ManagersManager::IsInitialized());
    EXPECT_EQ(ProbeEarlyReader::servicesSeen, 2);
    for (ProbeServiceMarker* service : world.FindObjectsOfType<ProbeServiceMarker>())
        EXPECT_TRUE(world.IsPersistent(service->GetGameObject())) << service->Name();

    // Each template that built nothing is named in an error line.
    EXPECT_EQ(rig.CountLogs(engine::LogLevel::Error, "FrameTest/NoSuchService"), 1);
    EXPECT_EQ(rig.CountLogs(engine::LogLevel::Error, "ManagersManager: service template 'FrameTest/BrokenService'"), 1);

    rig.Step();
    EXPECT_EQ(BootstrapObjects(world), 0);
    // Changing the scene removes what belongs to it, so the two services counted next are there
    // because they are persistent.
    world.LoadScene(frame_test::kEmptySceneName);
    EXPECT_EQ(world.CountObjectsOfType<ProbeServiceMarker>(), 2);
}

TEST(ManagersManager, ALaterBootstrapOnlyRemovesItselfAndCreatedIsRaisedOnce) {
    BootRig rig;
    engine::World& world = rig.World();
    int raised = 0;
    int removedRaised = 0;
    int servicesAtRaise = -1;
    // Counting inside the handler pins the order: a notice raised before both services exist would
    // record less than 2.
    const engine::NoticeToken counter = ManagersManager::Created.Add([&] {
        ++raised;
        servicesAtRaise = world.CountObjectsOfType<ProbeServiceMarker>();
    });
    const engine::NoticeToken removed = ManagersManager::Created.Add([&removedRaised] { ++removedRaised; });
    ManagersManager::Created.Remove(removed);

    world.LoadScene(kBootSceneName);
    rig.Step();
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(servicesAtRaise, 2);
    // Taken after the frame, when the bootstrap is gone but the boot scene's reader is still
    // alive. That reader is the one object missing from the count at the end.
    const size_t objects = world.ObjectCount();

    for (const char* scene : {kBootSceneName, Vorrendal::kHomeSceneName}) {
        SCOPED_TRACE(scene);
        // The first load logged errors for its two failing templates. The boot scene lists them
        // again on the first pass here, so zero errors shows that a later bootstrap does not try
        // its templates at all.
        rig.ClearLogs();
        world.LoadScene(scene);
        EXPECT_EQ(BootstrapObjects(world), 1);
        rig.Step();
        EXPECT_EQ(BootstrapObjects(world), 0);
        EXPECT_EQ(world.CountObjectsOfType<ProbeServiceMarker>(), 2);
        EXPECT_EQ(rig.CountLogs(engine::LogLevel::Error), 0);
    }
    EXPECT_EQ(Created().size(), 2u);
    EXPECT_EQ(world.ObjectCount(), objects - 1);  // the boot scene's reader is gone with its scene
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(removedRaised, 0);
    // The notice outlives this test and the handler refers to its locals, so it has to come off
    // before they go out of scope.
    ManagersManager::Created.Remove(counter);
}

TEST(HomeScene, IsRegisteredAndItsBootstrapIsGoneAfterTheFirstFrame) {
    TestRig rig;
    engine::World& world = rig.World();
    EXPECT_STREQ(Vorrendal::kHomeSceneName, "HomeScreen");
    ASSERT_TRUE(engine::Scenes::Contains(Vorrendal::kHomeSceneName));
    int raised = 0;
    const engine::NoticeToken counter = ManagersManager::Created.Add([&raised] { ++raised; });

    world.LoadScene(Vorrendal::kHomeSceneName);
    EXPECT_EQ(world.ActiveSceneName(), "HomeScreen");
    const std::vector<engine::GameObject*> roots = world.RootObjects();
    // The next check calls front(), which is undefined on an empty vector, so the test must stop
    // here if there are no roots.
    ASSERT_FALSE(roots.empty());
    EXPECT_NE(roots.front()->GetComponent<ManagersManager>(), nullptr) << "the bootstrap is the first object";
    EXPECT_TRUE(ManagersManager::IsInitialized());
    EXPECT_EQ(raised, 1);

    rig.Step();
    EXPECT_EQ(BootstrapObjects(world), 0);
    EXPECT_EQ(world.FindIncludingInactive("ManagersManager"), nullptr);
    EXPECT_EQ(rig.CountLogs(engine::LogLevel::Error), 0);
    ManagersManager::Created.Remove(counter);
}

}  // namespace

/*
 * Drives a per-type service through its life: made on first access or taken from an active object
 * in the scene, then shut down when that object is destroyed or the game quits. Empty or nearly
 * empty probe classes stand as the services, so what is seen is the base's own behaviour. Each
 * test first makes a TestRig, whose world holds the objects and whose log is counted. No test
 * resets a service by hand, so each counts on starting with one that is not shut down.
 */
#include "game/frame/Singleton.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>

#include "engine/platform/Platform.h"
#include "tests/game/frame/FrameTestSupport.h"
#include "tests/support/TestRig.h"

// Services live in the game's namespace, so their object names read as the game's do.
namespace Vorrendal {

class ProbeService : public Singleton<ProbeService> {};

// Reads its own Instance while it is being made.
class ProbeSelfReader : public Singleton<ProbeSelfReader> {
public:
    // Counts the handler's runs, so a second creation on the same object would show as more than
    // 1.
    int created = 0;
    ProbeSelfReader* seenWhileCreated = nullptr;

protected:
    void OnCreated() override {
        ++created;
        // The outer Instance() has not returned yet, so this read works only if the object being
        // made can already be found; otherwise it would yield null or start a second creation.
        seenWhileCreated = Instance();
    }
};

// Its own destruction handler forgets the base one.
class ProbeForgetfulService : public Singleton<ProbeForgetfulService> {
protected:
    // With the base handler skipped nothing marks the type as shut down, so a later Instance()
    // makes a new object instead of returning null.
    void OnDestroyed() override {}
};

}  // namespace Vorrendal

namespace {

using Vorrendal::ProbeService;
using testing_support::TestRig;

constexpr const char* kServiceName = "Vorrendal.ProbeService (Singleton)";
constexpr const char* kDestroyedWarning =
    "[Singleton] Instance 'Vorrendal.ProbeService' already destroyed. Returning null.";

int CountServices(TestRig& rig) { return rig.World().CountObjectsOfType<ProbeService>(true); }

TEST(Singleton, FirstAccessCreatesOneNamedObjectThatSurvivesSceneLoads) {
    TestRig rig;
    ProbeService* service = ProbeService::Instance();
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->GetGameObject()->Name(), kServiceName);
    EXPECT_TRUE(rig.World().IsPersistent(service->GetGameObject()));
    EXPECT_EQ(ProbeService::Instance(), service);
    EXPECT_EQ(CountServices(rig), 1);

    // Taken before the load so that a destroyed service would test false here instead of leaving a
    // dangling pointer to compare.
    const engine::Ref<ProbeService> kept(service);
    rig.World().LoadScene(frame_test::kEmptySceneName);
    rig.Step();
    ASSERT_TRUE(kept);
    EXPECT_EQ(ProbeService::Instance(), kept.Get());
    EXPECT_EQ(CountServices(rig), 1);
    EXPECT_FALSE(ProbeService::IsShuttingDown());
    EXPECT_EQ(rig.CountLogs(engine::LogLevel::Warning), 0);
}

TEST(Singleton, AfterItsObjectIsDestroyedYieldsNothingEvenWithANewObject) {
    TestRig rig;
    ProbeService* service = ProbeService::Instance();
    ASSERT_NE(service, nullptr);
    rig.World().Destroy(service->GetGameObject());
    rig.Step();

    EXPECT_EQ(ProbeService::Instance(), nullptr);
    // Comparing the whole list also rules out any other warning.
    EXPECT_EQ(rig.LogTexts(engine::LogLevel::Warning), std::vector<std::string>{kDestroyedWarning});

    // A fresh object of T does not bring the service back.
    rig.World().CreateObject("Newcomer")->AddComponent<ProbeService>();
    EXPECT_EQ(ProbeService::Instance(), nullptr);
    // Each read after the shutdown warns again: one before the newcomer, one after it.
    EXPECT_EQ(rig.CountLogs(engine::LogLevel::Warning, kDestroyedWarning), 2);
    // Only the newcomer is left, so neither null read made an object.
    EXPECT_EQ(CountServices(rig), 1);
}

TEST(Singleton, QuitShutsTheServiceDownForLaterQuitHandlers) {
    TestRig rig;
    ASSERT_NE(ProbeService::Instance(), nullptr);
    // Three outcomes stay apart: empty if the handler never ran, false if it still got a service,
    // true if it got null.
    std::optional<bool> sawNothing;
    frame_test::AddQuitProbe(rig.World(), [&sawNothing] { sawNothing = ProbeService::Instance() == nullptr; });

    rig.QuitAndStep();
    ASSERT_TRUE(sawNothing.has_value());
    EXPECT_TRUE(*sawNothing);
    EXPECT_TRUE(ProbeService::IsShuttingDown());
    // The one warning is the handler's read; IsShuttingDown() asks without adding another.
    EXPECT_EQ(rig.CountLogs(engine::LogLevel::Warning, kDestroyedWarning), 1);
}

TEST(Singleton, CreationIsReentrantForAServiceReadingItselfWhileMade) {
    TestRig rig;
    Vorrendal::ProbeSelfReader* service = Vorrendal::ProbeSelfReader::Instance();
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->created, 1);
    EXPECT_EQ(service->seenWhileCreated, service);
    EXPECT_EQ(rig.World().CountObjectsOfType<Vorrendal::ProbeSelfReader>(true), 1);
    EXPECT_EQ(Vorrendal::ProbeSelfReader::Instance(), service);
}

TEST(Singleton, UsesAnActiveSceneObjectWithoutMarkingItToSurvive) {
    TestRig rig;
    engine::GameObject* hidden = rig.World().CreateObject("Hidden");
    hidden->AddComponent<ProbeService>();
    hidden->SetActive(false);
    engine::GameObject* existing = rig.World().CreateObject("Existing");
    auto* placed = existing->AddComponent<ProbeService>();
    // Taken after both objects exist, so an equal count below proves that Instance() made nothing.
    const size_t objects = rig.World().ObjectCount();

    EXPECT_EQ(ProbeService::Instance(), placed);
    EXPECT_EQ(rig.World().ObjectCount(), objects);
    EXPECT_EQ(existing->Name(), "Existing");
    EXPECT_FALSE(rig.World().IsPersistent(existing));

    // It goes with its scene, and its destruction shuts the service down.
    rig.World().LoadScene(frame_test::kEmptySceneName);
    // No step comes between the load and this read, so the load itself must have destroyed the
    // object and run its handler.
    EXPECT_EQ(ProbeService::Instance(), nullptr);
    EXPECT_EQ(rig.CountLogs(engine::LogLevel::Warning, kDestroyedWarning), 1);
}

TEST(Singleton, AnInactiveSceneObjectIsNotFound) {
    TestRig rig;
    engine::GameObject* hidden = rig.World().CreateObject("Hidden");
    auto* inactive = hidden->AddComponent<ProbeService>();
    hidden->SetActive(false);

    ProbeService* service = ProbeService::Instance();
    ASSERT_NE(service, nullptr);
    EXPECT_NE(service, inactive);
    EXPECT_EQ(service->GetGameObject()->Name(), kServiceName);
}

TEST(Singleton, ADestructionHandlerWithoutTheBaseLeavesTheServiceUsable) {
    TestRig rig;
    auto* first = Vorrendal::ProbeForgetfulService::Instance();
    ASSERT_NE(first, nullptr);
    const engine::Ref<Vorrendal::ProbeForgetfulService> firstRef(first);
    rig.World().Destroy(first->GetGameObject());
    rig.Step();
    ASSERT_FALSE(firstRef);

    EXPECT_FALSE(Vorrendal::ProbeForgetfulService::IsShuttingDown());
    auto* second = Vorrendal::ProbeForgetfulService::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetGameObject()->Name(), "Vorrendal.ProbeForgetfulService (Singleton)");
    // The cache did not hand back the freed object: a fresh one was made.
    EXPECT_EQ(rig.World().FindObjectOfType<Vorrendal::ProbeForgetfulService>(), second);
    EXPECT_EQ(rig.CountLogs(engine::LogLevel::Warning), 0);
}

// Only debug builds check the thread, on every call; release builds do not pay for it.
TEST(SingletonDeathTest, AccessOffTheMainThread) {
    TestRig rig;
    ProbeService* service = ProbeService::Instance();
    auto readOffThread = [] {
        ProbeService* seen = nullptr;
        std::thread worker([&seen] { seen = ProbeService::Instance(); });
        worker.join();
        return seen;
    };
    auto expectDeath = [&readOffThread] {
        // EXPECT_DEATH runs its block in a child process, so the sink is dropped there alone and
        // this process keeps its log.
        EXPECT_DEATH(
            {
                engine::Log::SetSink(nullptr);  // to standard error, where the death test looks
                readOffThread();
            },
            "\\[Singleton\\] Instance 'Vorrendal.ProbeService' used off the main thread");
    };

    if constexpr (engine::kDebugBuild) {
        expectDeath();
    } else {
        EXPECT_EQ(readOffThread(), service);
    }

    // The read is tried again after shutdown: in debug builds the thread check must come before
    // the null answer, while release builds just return null.
    rig.World().Destroy(service->GetGameObject());
    rig.Step();
    if constexpr (engine::kDebugBuild) {
        expectDeath();
    } else {
        EXPECT_EQ(readOffThread(), nullptr);
    }
}

}  // namespace

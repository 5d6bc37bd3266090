/*
 * Exercises how PrefabSingleton finds or makes its service: by type, by object name, from a
 * template named by an attribute, or as a new empty object. Small probe classes stand in for real
 * services, one class for each attribute outcome, because the attribute belongs to the type.
 * Instance() caches what it found, and while that cache is filled each further access counts the
 * live objects and throws if there are two. Several tests therefore depend on which access is the
 * first one. Each test makes its own rig, and the cache is expected to be empty again with each
 * new one.
 */
#include "game/frame/PrefabSingleton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Templates.h"
#include "game/frame/PrefabAttribute.h"
#include "tests/game/frame/FrameTestSupport.h"
#include "tests/support/TestRig.h"

namespace Vorrendal {

// Has no attribute, so it goes through the scene lookup alone. The namespace matters, since the
// object name searched for is the full one, "Vorrendal.ProbeBoard".
class ProbeBoard : public PrefabSingleton<ProbeBoard> {};

// Made from templates named by their attribute.
class ProbeLoaded : public PrefabSingleton<ProbeLoaded> {
public:
    // Set by the template's builder alone. A component that Instance() adds itself keeps false,
    // which is how the tests tell the two apart.
    bool fromTemplate = false;
};
class ProbeDefaultPath : public PrefabSingleton<ProbeDefaultPath> {
public:
    bool fromTemplate = false;
};
// Without the flag, MadeByTemplate reports false for this type and the two after it.
class ProbeBareTemplate : public PrefabSingleton<ProbeBareTemplate> {};
class ProbeMissingTemplate : public PrefabSingleton<ProbeMissingTemplate> {};
class ProbeThrowingTemplate : public PrefabSingleton<ProbeThrowingTemplate> {};

}  // namespace Vorrendal

VORRENDAL_PREFAB_ATTRIBUTE(Vorrendal::ProbeLoaded, "FrameTest/ProbeLoaded");
VORRENDAL_PREFAB_ATTRIBUTE(Vorrendal::ProbeDefaultPath, "");
VORRENDAL_PREFAB_ATTRIBUTE(Vorrendal::ProbeBareTemplate, "FrameTest/ProbeBare");
VORRENDAL_PREFAB_ATTRIBUTE(Vorrendal::ProbeMissingTemplate, "FrameTest/NoSuchPrefab");
VORRENDAL_PREFAB_ATTRIBUTE(Vorrendal::ProbeThrowingTemplate, "FrameTest/ThrowingPrefab");

namespace {

using namespace Vorrendal;
using testing_support::TestRig;

// The root name is unlike the type's name, so finding it on the service's object proves that the
// template was used.
template <class T> engine::GameObject* BuildMarked(const char* rootName) {
    engine::GameObject* root = engine::World::Current().CreateObject(rootName);
    root->AddComponent<T>()->fromTemplate = true;
    return root;
}
ENGINE_REGISTER_TEMPLATE("FrameTest/ProbeLoaded", [] { return BuildMarked<ProbeLoaded>("LoadedBoard"); });
ENGINE_REGISTER_TEMPLATE("Vorrendal.ProbeDefaultPath", [] { return BuildMarked<ProbeDefaultPath>("DefaultBoard"); });
// Builds an object without the service component, so Instance() has to add one to the clone.
ENGINE_REGISTER_TEMPLATE("FrameTest/ProbeBare", [] { return engine::World::Current().CreateObject("BareBoard"); });
ENGINE_REGISTER_TEMPLATE("FrameTest/ThrowingPrefab", []() -> engine::GameObject* {
    throw std::runtime_error("board art missing");
});

constexpr const char* kAttributeError = "could not instantiate prefab even though prefab attribute was set: ";

// ---- Lookup without an attribute ----

struct LookupCase {
    const char* label;
    // Builds the scene; returns the object the service should end up on, or null for a new one.
    std::function<engine::GameObject*(engine::World&)> setUp;
};

// GoogleTest finds this by argument type and prints the label in failure messages. Without it the
// parameter would be shown as raw bytes.
void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.label; }

class PrefabSingletonLookup : public ::testing::TestWithParam<LookupCase> {};

TEST_P(PrefabSingletonLookup, FindsOrCreatesTheSceneObject) {
    TestRig rig;
    engine::World& world = rig.World();
    engine::GameObject* expected = GetParam().setUp(world);
    // Counted after the scene is set up and before the first access, so the difference is what
    // Instance() itself created.
    const size_t before = world.ObjectCount();

    ProbeBoard* board = ProbeBoard::Instance();
    ASSERT_NE(board, nullptr);
    if (expected) {
        EXPECT_EQ(board->GetGameObject(), expected);
        EXPECT_EQ(world.ObjectCount(), before);
    } else {
        EXPECT_EQ(board->GetGameObject()->Name(), "Vorrendal.ProbeBoard");
        EXPECT_EQ(world.ObjectCount(), before + 1);
    }
    // A type match must not get a second component, and a name match must get exactly one.
    EXPECT_EQ(board->GetGameObject()->GetComponents<ProbeBoard>().size(), 1u);
    EXPECT_FALSE(world.IsPersistent(board->GetGameObject()));
    // The repeated access goes through the cache and the count of live objects, and with a single
    // object it returns the same service without an error.
    EXPECT_EQ(ProbeBoard::Instance(), board);
    EXPECT_TRUE(rig.Logs().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrefabSingletonLookup,
    ::testing::Values(
        LookupCase{"NothingInTheScene", [](engine::World&) -> engine::GameObject* { return nullptr; }},
        LookupCase{"ByType",
                   [](engine::World& w) {
                       w.CreateObject("Vorrendal.ProbeBoard");  // a name match loses to a type match
                       engine::GameObject* o = w.CreateObject("AnyName");
                       o->AddComponent<ProbeBoard>();
                       return o;
                   }},
        LookupCase{"ByFullName", [](engine::World& w) { return w.CreateObject("Vorrendal.ProbeBoard"); }},
        LookupCase{"ByCloneName", [](engine::World& w) { return w.CreateObject("Vorrendal.ProbeBoard(Clone)"); }},
        LookupCase{"FullNameBeforeCloneName",
                   [](engine::World& w) {
                       // The clone is created first, so taking whichever object came first would
                       // pick the wrong one.
                       w.CreateObject("Vorrendal.ProbeBoard(Clone)");
                       return w.CreateObject("Vorrendal.ProbeBoard");
                   }},
        LookupCase{"InactiveObjectsIgnored",
                   [](engine::World& w) -> engine::GameObject* {
                       engine::GameObject* typed = w.CreateObject("Typed");
                       typed->AddComponent<ProbeBoard>();
                       typed->SetActive(false);
                       // Both a type match and a name match are present but inactive, so a new
                       // object is expected even though two candidates exist.
                       w.CreateObject("Vorrendal.ProbeBoard(Clone)")->SetActive(false);
                       return nullptr;
                   }}),
    [](const ::testing::TestParamInfo<LookupCase>& info) { return std::string(info.param.label); });

// ---- Too many ----

TEST(PrefabSingleton, TwoLiveObjectsFailOnceOneIsCachedButNotOnTheFirstAccess) {
    TestRig rig;
    engine::World& world = rig.World();
    auto* first = world.CreateObject("First")->AddComponent<ProbeBoard>();
    world.CreateObject("Second")->AddComponent<ProbeBoard>();

    // The cache is empty here, so the lookup returns the first match and does not notice the
    // second object.
    EXPECT_EQ(ProbeBoard::Instance(), first);
    EXPECT_TRUE(rig.Logs().empty());

    try {
        ProbeBoard::Instance();
        // Reached only if the call above did not throw.
        ADD_FAILURE() << "a second live object went unnoticed";
    } catch (const std::runtime_error& e) {
        // The message uses the short type name, while object names use the full one.
        EXPECT_STREQ(e.what(), "Too many (2) prefab singletons of type: ProbeBoard");
    }
    EXPECT_EQ(rig.LogTexts(engine::LogLevel::Error), std::vector<std::string>{"Singleton: there are 2 of ProbeBoard"});
}

TEST(PrefabSingleton, TooManyInsideUpdateEndsOnlyThatUpdate) {
    struct Asker : engine::Component {
        int asked = 0;
        int answered = 0;
        void Update() override {
            // Counted before the call that can throw, with answered after it, so the gap between
            // the two is the number of updates that were cut short.
            ++asked;
            ProbeBoard::Instance();
            ++answered;
        }
    };
    struct Bystander : engine::Component {
        int updates = 0;
        void Update() override { ++updates; }
    };
    TestRig rig;
    engine::World& world = rig.World();
    world.CreateObject("First")->AddComponent<ProbeBoard>();
    // Fills the cache while there is one object. Without this, the asker's first update would be
    // an uncounted first access and would succeed.
    ASSERT_NE(ProbeBoard::Instance(), nullptr);
    engine::GameObject* second = world.CreateObject("Second");
    second->AddComponent<ProbeBoard>();
    auto* asker = world.CreateObject("Asker")->AddComponent<Asker>();
    auto* bystander = world.CreateObject("Bystander")->AddComponent<Bystander>();

    rig.Step(2);
    EXPECT_EQ(asker->asked, 2);
    EXPECT_EQ(asker->answered, 0);
    // The exception stays within the asker's update: the other component still runs in both
    // frames, and the asker itself is called again in the second.
    EXPECT_EQ(bystander->updates, 2);
    EXPECT_EQ(rig.CountLogs(engine::LogLevel::Error,
                            "Exception in Update of 'Asker': Too many (2) prefab singletons of type: ProbeBoard"),
              2);

    world.Destroy(second);  // gone at the end of the frame
    // The first of these frames still sees two objects and throws, and the second sees one and
    // answers, so answered ends at 1 and not 2.
    rig.Step(2);
    EXPECT_EQ(asker->answered, 1);
}

// ---- Made from the attribute's template ----

struct AttributeCase {
    const char* label;
    // The service, and whether it is the template's own component.
    std::function<std::pair<engine::Component*, bool>()> instance;
    const char* objectName;
    bool fromTemplate;         // the template's own component is the service
    const char* failedPath;    // the path in the error line, or null when it loads
};

void PrintTo(const AttributeCase& c, std::ostream* os) { *os << c.label; }

class PrefabSingletonAttribute : public ::testing::TestWithParam<AttributeCase> {};

TEST_P(PrefabSingletonAttribute, LoadsTheTemplateOrFallsBackToAnEmptyObject) {
    const AttributeCase& c = GetParam();
    TestRig rig;
    const auto [service, fromTemplate] = c.instance();
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->GetGameObject()->Name(), c.objectName);
    EXPECT_EQ(fromTemplate, c.fromTemplate);
    // One component means that the service was not added a second time beside the template's own.
    EXPECT_EQ(service->GetGameObject()->Components().size(), 1u);
    EXPECT_FALSE(rig.World().IsPersistent(service->GetGameObject()));

    const std::vector<std::string> errors = rig.LogTexts(engine::LogLevel::Error);
    if (!c.failedPath) {
        EXPECT_TRUE(errors.empty());
        return;
    }
    std::vector<std::string> attributeErrors;
    // A builder that throws may leave other error lines as well, so only those with the
    // attribute's prefix are counted.
    std::copy_if(errors.begin(), errors.end(), std::back_inserter(attributeErrors),
                 [](const std::string& line) { return line.starts_with(kAttributeError); });
    ASSERT_EQ(attributeErrors.size(), 1u);
    // A message, then the template path on its own line.
    const std::string tail = std::string("\n") + c.failedPath;
    const std::string& line = attributeErrors.front();
    EXPECT_TRUE(line.ends_with(tail)) << line;
    // Strictly longer than prefix and path together, so there must be some message text between
    // them without the test fixing its wording.
    EXPECT_GT(line.size(), std::string(kAttributeError).size() + tail.size()) << line;
}

template <class T> bool MadeByTemplate(engine::Component* c) {
    // Decided at compile time, because the probes without the flag would not compile with the
    // access below. The cast relies on the component really being a T, which holds because Case
    // passes the service it got from T.
    if constexpr (requires(T t) { t.fromTemplate; })
        return static_cast<T*>(c)->fromTemplate;
    else
        return false;
}

template <class T> AttributeCase Case(const char* label, const char* objectName, bool fromTemplate,
                                      const char* failedPath) {
    // Stored and called later. The table is built while tests are being registered, when no rig
    // exists, so the service must not be asked for until the test body runs.
    auto instance = [] {
        T* service = T::Instance();
        // The null check keeps a missing service from being dereferenced here, so that the test's
        // own assertion reports it.
        return std::pair<engine::Component*, bool>(service, service && MadeByTemplate<T>(service));
    };
    return AttributeCase{label, instance, objectName, fromTemplate, failedPath};
}

// An object made from a template carries "(Clone)" in its name. The two templates that fail fall
// back to a new object with the type's full name and no suffix.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrefabSingletonAttribute,
    ::testing::Values(Case<ProbeLoaded>("NamedPath", "LoadedBoard(Clone)", true, nullptr),
                      Case<ProbeDefaultPath>("EmptyPathMeansFullName", "DefaultBoard(Clone)", true, nullptr),
                      Case<ProbeBareTemplate>("TemplateWithoutTheComponent", "BareBoard(Clone)", false, nullptr),
                      Case<ProbeMissingTemplate>("MissingTemplate", "Vorrendal.ProbeMissingTemplate", false,
                                                 "FrameTest/NoSuchPrefab"),
                      Case<ProbeThrowingTemplate>("ThrowingBuilder", "Vorrendal.ProbeThrowingTemplate", false,
                                                  "FrameTest/ThrowingPrefab")),
    [](const ::testing::TestParamInfo<AttributeCase>& info) { return std::string(info.param.label); });

// ---- SetParent ----

struct ParentCase {
    const char* label;
    const char* parentName;
    // Builds the scene; returns the object that should become the parent, or null when a new
    // root object of that name is expected (or, for a null name, no parent at all).
    std::function<engine::GameObject*(engine::World&)> setUp;
};

void PrintTo(const ParentCase& c, std::ostream* os) { *os << c.label; }

class PrefabSingletonSetParent : public ::testing::TestWithParam<ParentCase> {};

TEST_P(PrefabSingletonSetParent, PutsTheServiceUnderTheNamedObject) {
    const ParentCase& c = GetParam();
    TestRig rig;
    engine::World& world = rig.World();
    engine::GameObject* expected = c.setUp(world);
    ProbeBoard* board = ProbeBoard::Instance();
    // Set before the parent changes, so the test can see whether the place in the world survives
    // the move.
    board->GetGameObject()->SetLocalPosition({3, 4, 0});
    // Taken after Instance() has made the service, so a difference can come from SetParent alone.
    const size_t before = world.ObjectCount();

    board->SetParent(c.parentName);
    engine::GameObject* parent = board->GetGameObject()->Parent();
    if (!c.parentName) {
        EXPECT_EQ(parent, nullptr);
        // A null name must not create a parent object.
        EXPECT_EQ(world.ObjectCount(), before);
        return;
    }
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->Name(), c.parentName);
    if (expected) {
        EXPECT_EQ(parent, expected);
        EXPECT_EQ(world.ObjectCount(), before);
    } else {
        // A parent that had to be created is expected at the root, active, and as the one new
        // object.
        EXPECT_EQ(parent->Parent(), nullptr);
        EXPECT_TRUE(parent->ActiveSelf());
        EXPECT_EQ(world.ObjectCount(), before + 1);
    }
    const engine::Vec3 p = board->GetGameObject()->Position();
    EXPECT_FLOAT_EQ(p.x, 3);  // keeps its place on screen
    EXPECT_FLOAT_EQ(p.y, 4);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrefabSingletonSetParent,
    ::testing::Values(
        ParentCase{"NullName", nullptr, [](engine::World&) -> engine::GameObject* { return nullptr; }},
        ParentCase{"RootObject", "Boards", [](engine::World& w) { return w.CreateObject("Boards"); }},
        ParentCase{"NestedObject", "Boards",
                   [](engine::World& w) {
                       engine::GameObject* canvas = w.CreateObject("Canvas");
                       // The parent chain is away from the origin, so a service that kept its
                       // local position instead of its world position would no longer be at (3,
                       // 4).
                       canvas->SetLocalPosition({10, 20, 0});
                       return w.CreateObject("Boards", canvas);
                   }},
        ParentCase{"InactiveObjectIgnored", "Boards",
                   [](engine::World& w) -> engine::GameObject* {
                       // An object of the right name exists, but being inactive it must be passed
                       // over, and a second "Boards" is made beside it.
                       w.CreateObject("Boards")->SetActive(false);
                       return nullptr;
                   }},
        ParentCase{"MissingObject", "Boards", [](engine::World&) -> engine::GameObject* { return nullptr; }}),
    [](const ::testing::TestParamInfo<ParentCase>& info) { return std::string(info.param.label); });

// ---- Lifetime ----

TEST(PrefabSingleton, IsAwakeFollowsTheServiceObjectAndItsScene) {
    TestRig rig;
    // Asked before any access: the answer is false.
    EXPECT_FALSE(ProbeBoard::IsAwake());
    ASSERT_NE(ProbeBoard::Instance(), nullptr);
    EXPECT_TRUE(ProbeBoard::IsAwake());

    // The service is not persistent, so it goes with its scene, and the cached pointer must no
    // longer count as awake.
    rig.World().LoadScene(frame_test::kEmptySceneName);
    EXPECT_FALSE(ProbeBoard::IsAwake());

    // The first access after the change does not count the objects; the next one does.
    engine::World& world = rig.World();
    auto* a = world.CreateObject("A")->AddComponent<ProbeBoard>();
    world.CreateObject("B")->AddComponent<ProbeBoard>();
    EXPECT_EQ(ProbeBoard::Instance(), a);
    EXPECT_TRUE(ProbeBoard::IsAwake());
    EXPECT_TRUE(rig.Logs().empty());
    // The access above filled the cache again, so this one counts both objects and fails.
    EXPECT_THROW(ProbeBoard::Instance(), std::runtime_error);
}

TEST(PrefabSingleton, QuitClearsTheCacheBeforeLaterQuitHandlers) {
    TestRig rig;
    ASSERT_NE(ProbeBoard::Instance(), nullptr);
    // Stays empty if the quit handler does not run, which a plain false could not be told from.
    std::optional<bool> awake;
    // Added after the first access to the service, so the probe's handler comes later than what
    // that access set up, and it sees the state left behind.
    frame_test::AddQuitProbe(rig.World(), [&awake] { awake = ProbeBoard::IsAwake(); });

    rig.QuitAndStep();
    ASSERT_TRUE(awake.has_value());
    EXPECT_FALSE(*awake);
}

}  // namespace

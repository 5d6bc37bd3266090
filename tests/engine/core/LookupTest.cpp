// World lookups: by component type (oldest first, persistent objects included), by name and path.

#include "engine/core/Templates.h"
#include "tests/engine/core/CoreFixture.h"

namespace core_test {
namespace {

using engine::GameObject;
using testing::ElementsAre;

class Service : public engine::Component {};
class SpecialService : public Service {};

using Lookups = CoreTest;

TEST_F(Lookups, FirstActiveObjectOldestFirst) {
    GameObject* old = World().CreateObject("Old");
    Service* oldService = old->AddComponent<Service>();
    GameObject* young = World().CreateObject("Young");
    Service* youngService = young->AddComponent<SpecialService>();
    // A component added later to the older object still makes it the first.
    GameObject* bare = World().CreateObject("Bare");
    World().CreateObject("Young2")->AddComponent<Service>();
    Service* bareService = bare->AddComponent<Service>();

    EXPECT_EQ(World().FindObjectOfType<Service>(), oldService);
    EXPECT_EQ(World().FindObjectOfType<SpecialService>(), youngService);  // derived types match
    old->SetActive(false);
    EXPECT_EQ(World().FindObjectOfType<Service>(), youngService);
    EXPECT_EQ(World().FindObjectOfType<Service>(true), oldService);
    young->SetActive(false);
    EXPECT_EQ(World().FindObjectOfType<Service>(), bareService);
    EXPECT_EQ(World().FindObjectOfType<SpecialService>(), nullptr);
    EXPECT_EQ(World().FindObjectOfType<SpecialService>(true), youngService);
}

TEST_F(Lookups, PersistentObjectsAreSearchedAcrossSceneLoads) {
    GameObject* keeper = World().CreateObject("Keeper");
    Service* kept = World().CreateObject("Inside", keeper)->AddComponent<Service>();
    World().DontDestroyOnLoad(keeper);
    World().LoadScene(kRoom);
    World().Find("Lamp")->AddComponent<Service>();
    EXPECT_EQ(World().FindObjectOfType<Service>(), kept);
    World().LoadScene(kHall);
    EXPECT_EQ(World().FindObjectOfType<Service>(), kept);
    EXPECT_EQ(World().CountObjectsOfType<Service>(), 1);
    EXPECT_EQ(World().Find("Keeper/Inside")->GetComponent<Service>(), kept);
}

// Counting is per object, derived types included, and destroyed objects drop out at the destroy
// phase.
TEST_F(Lookups, CountObjectsOfType) {
    GameObject* a = World().CreateObject("A");
    a->AddComponent<Service>();
    a->AddComponent<SpecialService>();
    World().CreateObject("B")->AddComponent<SpecialService>();
    GameObject* c = World().CreateObject("C");
    c->SetActive(false);
    c->AddComponent<Service>();
    EXPECT_EQ(World().CountObjectsOfType<Service>(), 2);
    EXPECT_EQ(World().CountObjectsOfType<Service>(true), 3);
    EXPECT_EQ(World().CountObjectsOfType<SpecialService>(), 2);
    EXPECT_THAT(World().FindObjectsOfType<Service>(), testing::SizeIs(3));
    World().Destroy(a);
    EXPECT_EQ(World().CountObjectsOfType<Service>(), 2);  // until the destroy phase
    rig.Step(1);
    EXPECT_EQ(World().CountObjectsOfType<Service>(), 1);
    EXPECT_EQ(World().CountObjectsOfType<Service>(true), 2);
}

TEST_F(Lookups, ByNameAndPath) {
    GameObject* panel = engine::Templates::Load(kPanel).Instantiate();
    GameObject* deep = World().CreateObject("Deep", panel->Find("On"));
    EXPECT_EQ(World().Find("Panel(Clone)"), panel);
    EXPECT_EQ(World().Find("Panel"), nullptr);
    EXPECT_EQ(World().Find("Panel(Clone)/On/Deep"), deep);
    EXPECT_EQ(panel->Find("On/Deep"), deep);
    EXPECT_EQ(panel->Find("Deep"), nullptr);  // children only, not grandchildren
    EXPECT_EQ(panel->Find("On/Nope"), nullptr);
    EXPECT_EQ(panel->Find("Off"), panel->GetChild(1));  // an object's own search sees inactive children
    // The world's search skips inactive objects, unless asked by name.
    EXPECT_EQ(World().Find("Off"), nullptr);
    EXPECT_EQ(World().Find("Panel(Clone)/Off"), nullptr);
    EXPECT_EQ(World().FindIncludingInactive("Off"), panel->GetChild(1));
    EXPECT_EQ(World().Find("On"), panel->GetChild(0));
    EXPECT_TRUE(deep->IsChildOf(panel));
    EXPECT_FALSE(panel->IsChildOf(deep));
    EXPECT_EQ(deep->Root(), panel);
}

}  // namespace
}  // namespace core_test

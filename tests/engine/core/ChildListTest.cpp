// Children lists under heavy traffic: a parent emptied in any order keeps its order and sibling
// indices; reparenting between parents placed alike keeps the local values exactly; component
// lookups through base classes and second bases give the right object every time.

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "tests/engine/core/CoreFixture.h"

namespace core_test {
namespace {

using engine::GameObject;
using engine::Vec3;

// Collects the children's names as numbers in list order, so one vector comparison checks both who
// is left and in which order. std::stoi throws on a name that does not start with a number, so a
// parent passed here may hold only children named like "12".
std::vector<int> Numbers(const GameObject* parent) {
    std::vector<int> out;
    for (const GameObject* c : parent->Children()) out.push_back(std::stoi(c->Name()));
    return out;
}

// Which of n children leave, in the order they leave.
struct LeaveCase {
    const char* name;
    int count;
    std::vector<int> (*leavers)(int n);
    bool destroy;  // destroyed at the frame's end rather than moved to another parent
};
void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }

// Leaves the last three in place: for n = 6 it gives 0, 1, 2 and keeps 3, 4, 5. With n of 3 or
// less nobody leaves.
std::vector<int> FrontFirst(int n) {
    std::vector<int> out;
    for (int i = 0; i < n - 3; ++i) out.push_back(i);
    return out;
}
std::vector<int> BackFirst(int n) {
    std::vector<int> out;
    for (int i = n - 1; i >= 3; --i) out.push_back(i);
    return out;
}
std::vector<int> EveryOther(int n) {
    std::vector<int> out;
    for (int i = 1; i < n; i += 2) out.push_back(i);
    return out;
}
// Works outward from the middle, one from the upper half and one from the lower in turn. For n =
// 300 it gives 150, 149, 151, 148 and so on to 298, 1; the bound n / 2 - 1 stops d at 148, so
// children 0 and 299 stay.
std::vector<int> MiddleOut(int n) {
    std::vector<int> out;
    for (int d = 0; d < n / 2 - 1; ++d) {
        out.push_back(n / 2 + d);
        out.push_back(n / 2 - 1 - d);
    }
    return out;
}

class ChildrenLeave : public CoreTest, public testing::WithParamInterface<LeaveCase> {};

TEST_P(ChildrenLeave, KeepOrderAndIndices) {
    const LeaveCase& c = GetParam();
    GameObject* parent = World().CreateObject("P");
    GameObject* other = World().CreateObject("Other");
    std::vector<GameObject*> kids;
    for (int i = 0; i < c.count; ++i) kids.push_back(World().CreateObject(std::to_string(i), parent));
    const std::vector<int> leavers = c.leavers(c.count);
    // Indexed by the child's number. Reading the flags from 0 up gives the expected survivors,
    // since a removal must not change the order of those who stay.
    std::vector<bool> gone(static_cast<size_t>(c.count), false);
    for (size_t k = 0; k < leavers.size(); ++k) {
        GameObject* kid = kids[static_cast<size_t>(leavers[k])];
        // Destroyed children go only at the frame's end, so in that mode the parent is not read
        // inside the loop, and the Step after it is needed before the checks.
        if (c.destroy) {
            World().Destroy(kid);
        } else {
            kid->SetParent(other);
        }
        gone[static_cast<size_t>(leavers[k])] = true;
        // Read now and then in between, so holes are closed at different moments.
        if (!c.destroy && k % 7 == 3) {
            // With k % 7 == 3 the reads come after the 4th, 11th, 18th departure and so on, which
            // lets several holes gather before each one. The cases with six children have three
            // leavers, so they are read only after the loop.
            std::vector<int> stay;
            for (int i = 0; i < c.count; ++i)
                if (!gone[static_cast<size_t>(i)]) stay.push_back(i);
            ASSERT_EQ(Numbers(parent), stay) << "after " << k + 1 << " left";
        }
    }
    if (c.destroy) rig.Step(1);

    std::vector<int> stay;
    for (int i = 0; i < c.count; ++i)
        if (!gone[static_cast<size_t>(i)]) stay.push_back(i);
    EXPECT_EQ(Numbers(parent), stay);
    // An ASSERT, because the loop below uses the child's position as an index into stay, and a
    // longer child list would read past its end.
    ASSERT_EQ(parent->ChildCount(), static_cast<int>(stay.size()));
    for (int i = 0; i < parent->ChildCount(); ++i) {
        EXPECT_EQ(parent->GetChild(i)->SiblingIndex(), i);
        EXPECT_EQ(parent->GetChild(i)->Name(), std::to_string(stay[static_cast<size_t>(i)]));
    }
    EXPECT_EQ(parent->GetChild(parent->ChildCount()), nullptr);
    if (!c.destroy) {
        // The leavers are compared unsorted: BackFirst with six children must give 5, 4, 3 here.
        EXPECT_EQ(Numbers(other), leavers) << "the other parent takes them in arrival order";
        for (int i = 0; i < other->ChildCount(); ++i) EXPECT_EQ(other->GetChild(i)->SiblingIndex(), i);
    }

    // Newcomers go last, and moves inside the list still land where asked.
    GameObject* late = World().CreateObject("1000", parent);
    EXPECT_EQ(late->SiblingIndex(), static_cast<int>(stay.size()));
    late->SetAsFirstSibling();
    stay.insert(stay.begin(), 1000);
    EXPECT_EQ(Numbers(parent), stay);
    parent->GetChild(1)->SetAsLastSibling();
    // The vector repeats the move by hand. With 1000, 3, 4, 5 the child at index 1 is 3; its value
    // is copied to the end before the old entry is erased, giving 1000, 4, 5, 3.
    stay.push_back(stay[1]);
    stay.erase(stay.begin() + 1);
    EXPECT_EQ(Numbers(parent), stay);
    for (int i = 0; i < parent->ChildCount(); ++i) EXPECT_EQ(parent->GetChild(i)->SiblingIndex(), i);
    EXPECT_EQ(parent->Find("1000"), late);
}

INSTANTIATE_TEST_SUITE_P(Kernel, ChildrenLeave,
                         testing::Values(LeaveCase{"FewFrontFirst", 6, FrontFirst, false},
                                         LeaveCase{"FewBackFirst", 6, BackFirst, false},
                                         LeaveCase{"ManyFrontFirst", 300, FrontFirst, false},
                                         LeaveCase{"ManyBackFirst", 300, BackFirst, false},
                                         LeaveCase{"ManyEveryOther", 300, EveryOther, false},
                                         LeaveCase{"ManyMiddleOut", 300, MiddleOut, false},
                                         LeaveCase{"ManyDestroyedFrontFirst", 300, FrontFirst, true},
                                         LeaveCase{"ManyDestroyedEveryOther", 300, EveryOther, true}),
                         [](const testing::TestParamInfo<LeaveCase>& info) { return info.param.name; });

// A parent that keeps giving and taking children, never read in between, still reads right.
TEST_F(CoreTest, ChildrenChurnWithoutReadsStaysInOrder) {
    GameObject* shelf = World().CreateObject("Shelf");
    GameObject* table = World().CreateObject("Table");
    std::vector<GameObject*> items;
    for (int i = 0; i < 200; ++i) items.push_back(World().CreateObject(std::to_string(i), shelf));
    for (int round = 0; round < 20; ++round) {
        // Round 0 moves 0, 3, 6 up to 198 out and back, so they end up behind 199 in index order;
        // rounds 1 and 2 do the same with the other two thirds. The table is emptied again before
        // the next round starts.
        for (int i = round % 3; i < 200; i += 3) items[static_cast<size_t>(i)]->SetParent(table);
        for (int i = round % 3; i < 200; i += 3) items[static_cast<size_t>(i)]->SetParent(shelf);
    }
    // Each round moved a third to the back, in index order.
    std::vector<int> expected;
    for (int i = 0; i < 200; ++i) expected.push_back(i);
    for (int round = 0; round < 20; ++round) {
        std::vector<int> front;
        std::vector<int> back;
        // Splits without changing the order inside either part, which works because numbers with
        // the same remainder stay ascending throughout. The last three rounds move remainders 2, 0
        // and 1, so the final list is 2, 5 to 197, then 0, 3 to 198, then 1, 4 to 199.
        for (int v : expected) (v % 3 == round % 3 ? back : front).push_back(v);
        expected = front;
        expected.insert(expected.end(), back.begin(), back.end());
    }
    EXPECT_EQ(Numbers(shelf), expected);
    EXPECT_EQ(table->ChildCount(), 0);
    for (int i = 0; i < shelf->ChildCount(); ++i) EXPECT_EQ(shelf->GetChild(i)->SiblingIndex(), i);
}

// ---------------------------------------------------------------------------------------------
// Reparenting between two parents under a common root; the child starts under the first.

struct Placement {
    Vec3 position;
    float rotation;
    Vec3 scale;
};
struct AlikeCase {
    const char* name;
    Placement from;
    Placement to;
    bool alike;  // then the local values stay bit for bit
};
void PrintTo(const AlikeCase& c, std::ostream* os) { *os << c.name; }

const Placement kTurned{{3.1f, -7.3f, 0}, 33.3f, {1.7f, 0.3f, 1}};

class ReparentAlike : public CoreTest, public testing::WithParamInterface<AlikeCase> {};

TEST_P(ReparentAlike, KeepsLocalValuesOnlyBetweenParentsPlacedAlike) {
    const AlikeCase& c = GetParam();
    GameObject* root = World().CreateObject("Root");
    root->SetLocalPosition({0.7f, 1.9f, 0});
    root->SetLocalRotationZ(-12.5f);
    auto place = [&](const char* name, const Placement& p) {
        GameObject* o = World().CreateObject(name, root);
        o->SetLocalPosition(p.position);
        o->SetLocalRotationZ(p.rotation);
        o->SetLocalScale(p.scale);
        return o;
    };
    GameObject* from = place("From", c.from);
    GameObject* to = place("To", c.to);
    GameObject* child = World().CreateObject("Child", from);
    // Must not be the origin: a child at its parent's origin would have the same local position
    // under From and To in the turned and scaled cases, and the EXPECT_NE below would fail.
    const Vec3 local{0.123f, 4.567f, 0};
    child->SetLocalPosition(local);
    child->SetLocalRotationZ(71.1f);
    child->SetLocalScale({0.9f, 1.1f, 1});
    const Vec3 world = child->Position();
    const float worldRotation = child->RotationZ();
    const Vec3 worldScale = child->LossyScale();

    child->SetParent(to);
    EXPECT_NEAR(child->Position().x, world.x, 1e-4f);
    EXPECT_NEAR(child->Position().y, world.y, 1e-4f);
    EXPECT_NEAR(child->RotationZ(), worldRotation, 1e-3f);
    EXPECT_NEAR(child->LossyScale().x, worldScale.x, 1e-4f);
    EXPECT_NEAR(child->LossyScale().y, worldScale.y, 1e-4f);
    if (c.alike) {
        EXPECT_EQ(child->LocalPosition(), local);
        EXPECT_EQ(child->LocalRotationZ(), 71.1f);
        EXPECT_EQ(child->LocalScale(), (Vec3{0.9f, 1.1f, 1}));
    } else {
        // In ScaledApart the parent's y scale goes from 0.3 to 0.6 with the rest equal, so the
        // local y of 4.567 must become about 2.28 for the child to stay put in the world.
        EXPECT_NE(child->LocalPosition(), local);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kernel, ReparentAlike,
    testing::Values(AlikeCase{"SamePlacement", kTurned, kTurned, true},
                    AlikeCase{"BothUntouched", {{0, 0, 0}, 0, Vec3::One()}, {{0, 0, 0}, 0, Vec3::One()}, true},
                    AlikeCase{"MovedApart", kTurned, {{3.1f, -7.0f, 0}, 33.3f, {1.7f, 0.3f, 1}}, false},
                    AlikeCase{"TurnedApart", kTurned, {{3.1f, -7.3f, 0}, 40.0f, {1.7f, 0.3f, 1}}, false},
                    AlikeCase{"ScaledApart", kTurned, {{3.1f, -7.3f, 0}, 33.3f, {1.7f, 0.6f, 1}}, false}),
    [](const testing::TestParamInfo<AlikeCase>& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------------
// A hook of an activation walk moves a sibling the walk has not reached yet, to a parent of the
// same activity: the sibling's components catch up inside the move, not later.

class MoverOnChange : public engine::Component {
public:
    // Left null while the component is added, so that a hook run by AddComponent notes itself and
    // moves nobody.
    GameObject* target = nullptr;
    GameObject* to = nullptr;

protected:
    void OnActivated() override { Move("Activated"); }
    void OnDeactivated() override { Move("Deactivated"); }

private:
    // Brackets the move with two lines: whatever the target's own hooks write between "Mover:..."
    // and "moved" was written inside SetParent. Clearing target makes the move happen once, even
    // if a later hook of the mover runs.
    void Move(const char* hook) {
        Journal::Note(std::string("Mover:") + hook);
        if (!target) return;
        target->SetParent(to);
        target = nullptr;
        Journal::Note("moved");
    }
};

struct MidWalkCase {
    const char* name;
    bool activate;  // the walk activates the root; otherwise it deactivates it
    std::vector<std::string> journal;
};
void PrintTo(const MidWalkCase& c, std::ostream* os) { *os << c.name; }

class MoveDuringWalk : public CoreTest, public testing::WithParamInterface<MidWalkCase> {};

TEST_P(MoveDuringWalk, CatchesUpInsideTheMove) {
    const MidWalkCase& c = GetParam();
    Recorder::recordUpdates = false;
    GameObject* root = World().CreateObject("Root");
    GameObject* elsewhere = World().CreateObject("Elsewhere");
    // The root starts in the state opposite to the walk's, and Elsewhere is in the state the walk
    // leads to, so Late has to change its activity on arrival in both cases.
    if (c.activate) {
        root->SetActive(false);
    } else {
        elsewhere->SetActive(false);
    }
    // Created before Late, so that the walk through the root's children meets the mover first.
    GameObject* mover = World().CreateObject("M", root);
    auto* move = mover->AddComponent<MoverOnChange>();
    GameObject* late = Spawn("Late", true, root);
    // Drops the lines from the set-up, such as the mover's own Activated under an active root.
    Journal::Take();
    move->target = late;
    move->to = elsewhere;
    root->SetActive(c.activate);
    // The exact match also shows that the walk, on returning from the hook, does not tell Late a
    // second time.
    EXPECT_EQ(Journal::Take(), c.journal);
    EXPECT_EQ(late->Parent(), elsewhere);
    EXPECT_EQ(late->GetComponent<Recorder>()->IsLiveForFrame(), c.activate);
}

INSTANTIATE_TEST_SUITE_P(
    Kernel, MoveDuringWalk,
    testing::Values(MidWalkCase{"ActivatedToAnActiveParent",
                                true,
                                {"Mover:Activated@0", "Late:Activated@0", "Late:ParentChanged@0", "moved@0"}},
                    MidWalkCase{"DeactivatedToAnInactiveParent",
                                false,
                                {"Mover:Deactivated@0", "Late:Deactivated@0", "Late:ParentChanged@0", "moved@0"}}),
    [](const testing::TestParamInfo<MidWalkCase>& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------------
// Lookups through base classes, where the wanted base may sit at an offset inside the component.

class Tagged {
public:
    virtual ~Tagged() = default;
    virtual std::string Label() const = 0;
};
class Plain : public engine::Component {};
class FirstTagged : public engine::Component, public Tagged {
public:
    std::string Label() const override { return "first"; }
};
class Padding {
public:
    virtual ~Padding() = default;
    double pad[3] = {};
};
class LaterTagged : public engine::Component, public Padding, public Tagged {
public:
    std::string Label() const override { return "later"; }
};
class DeeperTagged : public LaterTagged {
public:
    std::string Label() const override { return "deeper"; }
};

TEST_F(CoreTest, LookupsThroughSecondBasesFindTheRightObjectEveryTime) {
    GameObject* a = World().CreateObject("A");
    a->AddComponent<Plain>();
    auto* first = a->AddComponent<FirstTagged>();
    GameObject* b = World().CreateObject("B", a);
    b->AddComponent<Plain>();
    auto* later = b->AddComponent<LaterTagged>();
    auto* deeper = b->AddComponent<DeeperTagged>();
    GameObject* c = World().CreateObject("C", a);
    c->AddComponent<Plain>();

    // Twice: the second round answers from what the first learned.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Comparing as Tagged* matters: the cast shifts the address from the component to its
        // Tagged part. The ASSERT comes before Label() is called, since a pointer to the wrong
        // spot would make that virtual call undefined.
        ASSERT_EQ(a->GetComponent<Tagged>(), static_cast<Tagged*>(first));
        EXPECT_EQ(a->GetComponent<Tagged>()->Label(), "first");
        ASSERT_EQ(b->GetComponent<Tagged>(), static_cast<Tagged*>(later));
        EXPECT_EQ(b->GetComponent<Tagged>()->Label(), "later");
        EXPECT_EQ(c->GetComponent<Tagged>(), nullptr);
        EXPECT_EQ(b->GetComponent<DeeperTagged>(), deeper);
        // Both LaterTagged and DeeperTagged on B qualify here, as the second derives from the
        // first; the one added first wins.
        EXPECT_EQ(b->GetComponent<LaterTagged>(), later);
        EXPECT_EQ(a->GetComponent<LaterTagged>(), nullptr);
        EXPECT_EQ(b->GetComponent<FirstTagged>(), nullptr);
        const std::vector<Tagged*> tagged = b->GetComponents<Tagged>();
        ASSERT_EQ(tagged.size(), 2u);
        EXPECT_EQ(tagged[0]->Label(), "later");
        EXPECT_EQ(tagged[1]->Label(), "deeper");
        std::vector<std::string> labels;
        for (Tagged* t : a->GetComponentsInChildren<Tagged>()) labels.push_back(t->Label());
        EXPECT_EQ(labels, (std::vector<std::string>{"first", "later", "deeper"}));
        EXPECT_EQ(a->GetComponentsInChildren<Plain>().size(), 3u);
        EXPECT_EQ(a->GetComponentsInChildren<engine::Component>().size(), 6u);
        // Counts objects rather than components: three Tagged components sit on two objects, A and
        // B.
        EXPECT_EQ(World().CountObjectsOfType<Tagged>(), 2);
    }
}

// More classes than the lookup remembers per wanted type, each with the wanted base at its own
// offset: answers stay right while older ones are forgotten and learnt again.
template <int N> class Numbered : public engine::Component, public Padding, public Tagged {
public:
    std::string Label() const override { return std::to_string(N); }

private:
    // The + 1 keeps the array at one byte for N = 0, since an array of size zero is not standard
    // C++. N = 39 gives 313 bytes.
    char spare_[N * 8 + 1] = {};
};

// The fold over the comma operator runs the lambda once per N from left to right, so with a
// sequence counting up from 0 the object at index i carries Numbered<i>. Plain is added first, so
// the wanted component is not the first one on its object.
template <int... N> std::vector<GameObject*> SpawnNumbered(engine::World& world, std::integer_sequence<int, N...>) {
    std::vector<GameObject*> out;
    (..., [&] {
        std::string name = "N";
        name += std::to_string(N);
        GameObject* o = world.CreateObject(std::move(name));
        o->AddComponent<Plain>();
        o->AddComponent<Numbered<N>>();
        out.push_back(o);
    }());
    return out;
}

TEST_F(CoreTest, LookupsStayRightAcrossManyClasses) {
    const std::vector<GameObject*> objects = SpawnNumbered(World(), std::make_integer_sequence<int, 40>{});
    for (int round = 0; round < 3; ++round)
        for (size_t i = 0; i < objects.size(); ++i) {
            Tagged* t = objects[i]->GetComponent<Tagged>();
            ASSERT_NE(t, nullptr) << i;
            EXPECT_EQ(t->Label(), std::to_string(i)) << "round " << round;
            EXPECT_EQ(objects[i]->GetComponent<FirstTagged>(), nullptr);
        }
}

}  // namespace
}  // namespace core_test

// GameObject hierarchy: reparenting with world or local values, sibling order, parent-changed
// and activation through reparenting, tags and layers, component searches up and down.

#include <cmath>

#include "tests/engine/core/CoreFixture.h"

namespace core_test {
namespace {

using engine::GameObject;
using engine::Vec3;
using testing::ElementsAre;

// Compares each component within 1e-4. A NaN fails the match, since a comparison with NaN is
// false.
MATCHER_P(NearVec, expected, "") {
    return std::abs(arg.x - expected.x) < 1e-4f && std::abs(arg.y - expected.y) < 1e-4f &&
           std::abs(arg.z - expected.z) < 1e-4f;
}

struct ReparentCase {
    const char* name;
    bool worldPositionStays;
    Vec3 localPosition;
    float localRotation;
    Vec3 localScale;
    Vec3 worldPosition;
    float worldRotation;
};

class Reparent : public CoreTest, public testing::WithParamInterface<ReparentCase> {};

// Parent at (10, 0) turned 90 degrees and doubled; the child starts as a root at (10, 4),
// turned 30 degrees, scaled 2.
TEST_P(Reparent, KeepsWorldOrLocalValues) {
    const ReparentCase& c = GetParam();
    GameObject* parent = World().CreateObject("Parent");
    parent->SetLocalPosition({10, 0, 0});
    parent->SetLocalRotationZ(90);
    parent->SetLocalScale({2, 2, 1});
    GameObject* child = World().CreateObject("Child");
    child->SetLocalPosition({10, 4, 0});
    child->SetLocalRotationZ(30);
    child->SetLocalScale({2, 2, 1});

    // With true the child's local values are worked out anew so that its world placement holds;
    // with false they are kept and the world placement follows from the new parent.
    child->SetParent(parent, c.worldPositionStays);
    EXPECT_EQ(child->Parent(), parent);
    EXPECT_THAT(child->LocalPosition(), NearVec(c.localPosition));
    EXPECT_NEAR(child->LocalRotationZ(), c.localRotation, 1e-4f);
    EXPECT_THAT(child->LocalScale(), NearVec(c.localScale));
    EXPECT_THAT(child->Position(), NearVec(c.worldPosition));
    EXPECT_NEAR(child->RotationZ(), c.worldRotation, 1e-4f);

    // And back to the root keeps the world placement.
    child->SetParent(nullptr);
    EXPECT_EQ(child->Parent(), nullptr);
    EXPECT_THAT(child->Position(), NearVec(c.worldPosition));
    EXPECT_NEAR(child->RotationZ(), c.worldRotation, 1e-4f);
}

// WorldStays: the child is (0, 4) away from the parent; turned back by 90 degrees that is (4, 0),
// halved it is (2, 0), and 30 - 90 gives -60. LocalStays: (10, 4) doubled is (20, 8), turned by 90
// degrees (-8, 20), and moved by (10, 0) it ends at (2, 20), with 30 + 90 = 120.
INSTANTIATE_TEST_SUITE_P(Kernel, Reparent,
                         testing::Values(ReparentCase{"WorldStays", true, {2, 0, 0}, -60, {1, 1, 1}, {10, 4, 0}, 30},
                                         ReparentCase{"LocalStays", false, {10, 4, 0}, 30, {2, 2, 1}, {2, 20, 0},
                                                      120}),
                         [](const testing::TestParamInfo<ReparentCase>& info) { return info.param.name; });

// Either move would close a loop in the tree, B under itself or A under its own child. Each
// refusal leaves the tree as it was and logs one error, hence the count of 2.
TEST_F(CoreTest, ReparentUnderItselfOrItsChildIsRefused) {
    GameObject* a = World().CreateObject("A");
    GameObject* b = World().CreateObject("B", a);
    b->SetParent(b);
    a->SetParent(b);
    EXPECT_EQ(a->Parent(), nullptr);
    EXPECT_EQ(b->Parent(), a);
    EXPECT_EQ(rig.CountLogs(engine::LogLevel::Error), 2);
}

std::vector<std::string> ChildNames(const GameObject* parent) {
    std::vector<std::string> out;
    for (const GameObject* c : parent->Children()) out.push_back(c->Name());
    return out;
}

struct SiblingCase {
    const char* name;
    std::function<void(GameObject* a, GameObject* b, GameObject* c)> move;
    std::vector<std::string> order;
};

class SiblingOrder : public CoreTest, public testing::WithParamInterface<SiblingCase> {};

TEST_P(SiblingOrder, Moves) {
    GameObject* parent = World().CreateObject("P");
    GameObject* a = World().CreateObject("a", parent);
    GameObject* b = World().CreateObject("b", parent);
    GameObject* c = World().CreateObject("c", parent);
    EXPECT_EQ(a->SiblingIndex(), 0);
    EXPECT_EQ(c->SiblingIndex(), 2);
    GetParam().move(a, b, c);
    EXPECT_EQ(ChildNames(parent), GetParam().order);
    // The names above check the list itself; this loop checks that each child's own index agrees
    // with its place in it.
    for (int i = 0; i < parent->ChildCount(); ++i) EXPECT_EQ(parent->GetChild(i)->SiblingIndex(), i);
    // With three children the valid indices are 0 to 2; one step outside on either side gives
    // null.
    EXPECT_EQ(parent->GetChild(3), nullptr);
    EXPECT_EQ(parent->GetChild(-1), nullptr);
}

// The index is the child's place after the move: c set to 1 gives a, c, b. Values out of range are
// brought to the nearest end, so 9 puts a last and -4 puts c first.
INSTANTIATE_TEST_SUITE_P(
    Kernel, SiblingOrder,
    testing::Values(
        SiblingCase{"SetIndex", [](GameObject*, GameObject*, GameObject* c) { c->SetSiblingIndex(1); },
                    {"a", "c", "b"}},
        SiblingCase{"SetIndexPastTheEnd", [](GameObject* a, GameObject*, GameObject*) { a->SetSiblingIndex(9); },
                    {"b", "c", "a"}},
        SiblingCase{"SetNegativeIndex", [](GameObject*, GameObject*, GameObject* c) { c->SetSiblingIndex(-4); },
                    {"c", "a", "b"}},
        SiblingCase{"First", [](GameObject*, GameObject* b, GameObject*) { b->SetAsFirstSibling(); }, {"b", "a", "c"}},
        SiblingCase{"Last", [](GameObject* a, GameObject*, GameObject*) { a->SetAsLastSibling(); }, {"b", "c", "a"}},
        SiblingCase{"ReparentGoesLast",
                    [](GameObject* a, GameObject*, GameObject*) {
                        // Kept before the first SetParent, because afterwards a->Parent() is null.
                        // Coming back counts as a new arrival, so a loses its old place at the
                        // front.
                        GameObject* p = a->Parent();
                        a->SetParent(nullptr);
                        a->SetParent(p);
                    },
                    {"b", "c", "a"}}),
    [](const testing::TestParamInfo<SiblingCase>& info) { return info.param.name; });

TEST_F(CoreTest, RootsAreOrderedByCreation) {
    GameObject* a = World().CreateObject("a");
    GameObject* b = World().CreateObject("b");
    // Objects without a parent have sibling indices too, counted among the world's roots.
    EXPECT_EQ(a->SiblingIndex(), 0);
    EXPECT_EQ(b->SiblingIndex(), 1);
    ASSERT_EQ(World().RootObjects().size(), 2u);
    EXPECT_EQ(World().RootObjects()[1], b);
}

// Reparenting tells the whole moved subtree, after any change of activation it caused.
TEST_F(CoreTest, ReparentTellsTheSubtreeAndFollowsActivation) {
    Recorder::recordUpdates = false;
    GameObject* shelf = World().CreateObject("Shelf");
    shelf->SetActive(false);
    GameObject* box = Spawn("Box");
    Spawn("Lid", true, box);
    Journal::Take();
    // Shelf is inactive, so the move switches the subtree off. Deactivated reaches both Box and
    // Lid before either hears ParentChanged, so a ParentChanged hook runs when the whole subtree
    // has already been told of its new state.
    box->SetParent(shelf);
    Journal::Note("moved in");
    box->SetParent(nullptr, false);
    box->SetParent(nullptr);  // same parent: nothing
    EXPECT_THAT(Journal::Take(), ElementsAre("Box:Deactivated@0", "Lid:Deactivated@0", "Box:ParentChanged@0",
                                             "Lid:ParentChanged@0", "moved in@0", "Box:Activated@0",
                                             "Lid:Activated@0", "Box:ParentChanged@0", "Lid:ParentChanged@0"));
}

// A subtree once found to hold nobody who listens is not looked through again on later moves,
// but a listener added since, on the object or on a new child, is still told.
TEST_F(CoreTest, AListenerAddedToADeafSubtreeIsStillToldOfTheNextMove) {
    Recorder::recordUpdates = false;
    GameObject* pool = World().CreateObject("Pool");
    GameObject* grid = World().CreateObject("Grid");
    GameObject* bubble = World().CreateObject("Bubble", pool);
    // Actor does not override OnParentChanged, so with Actors alone nobody in the subtree listens.
    bubble->AddComponent<Actor>();
    World().CreateObject("Sprite", bubble)->AddComponent<Actor>();
    bubble->SetParent(grid);
    bubble->SetParent(pool);  // now known to be deaf
    Journal::Take();
    bubble->AddComponent<Recorder>();
    bubble->SetParent(grid);
    // Cover comes as a new child, so this change happens below Bubble and not on it; the next move
    // still has to reach it, after Bubble.
    Spawn("Cover", true, bubble);
    bubble->SetParent(pool);
    EXPECT_THAT(Journal::Take(), ElementsAre("Bubble:Created@0", "Bubble:Activated@0", "Bubble:ParentChanged@0",
                                             "Cover:Created@0", "Cover:Activated@0", "Bubble:ParentChanged@0",
                                             "Cover:ParentChanged@0"));
}

TEST_F(CoreTest, TagAndLayer) {
    GameObject* o = World().CreateObject("Ball");
    EXPECT_EQ(o->Tag(), "Untagged");
    EXPECT_EQ(o->Layer(), "Default");
    o->SetTag("Player");
    o->SetLayer("Bubble");
    EXPECT_EQ(o->Tag(), "Player");
    EXPECT_EQ(o->Layer(), "Bubble");
    o->SetName("Shot");
    EXPECT_EQ(o->Name(), "Shot");
}

TEST_F(CoreTest, EnabledFlagAndActiveAndEnabled) {
    GameObject* parent = World().CreateObject("P");
    GameObject* o = World().CreateObject("O", parent);
    auto* r = o->AddComponent<Recorder>();
    EXPECT_TRUE(r->Enabled());
    EXPECT_TRUE(r->IsActiveAndEnabled());
    r->SetEnabled(false);
    EXPECT_FALSE(r->Enabled());
    EXPECT_FALSE(r->IsActiveAndEnabled());
    // Enabled again first, so the false results below come from the inactive parent alone: the
    // component keeps its own flag, and the object its ActiveSelf, while the parent is off.
    r->SetEnabled(true);
    parent->SetActive(false);
    EXPECT_TRUE(o->ActiveSelf());
    EXPECT_FALSE(o->ActiveInHierarchy());
    EXPECT_TRUE(r->Enabled());
    EXPECT_FALSE(r->IsActiveAndEnabled());
    EXPECT_EQ(r->GetGameObject(), o);
    EXPECT_EQ(r->Name(), "O");
}

class Base : public engine::Component {};
class Derived : public Base {};
class Unrelated : public engine::Component {};

// Root (Base) / Mid (inactive, Derived) / Leaf (Unrelated), and Side (Derived) after Mid.
class ComponentSearch : public CoreTest {
protected:
    // The base class and its rig are built before this body runs, so World() is ready. Mid is
    // created before Side, which puts it first in searches that go down from Root.
    ComponentSearch() {
        root = World().CreateObject("Root");
        rootBase = root->AddComponent<Base>();
        mid = World().CreateObject("Mid", root);
        mid->SetActive(false);
        midDerived = mid->AddComponent<Derived>();
        // Leaf is not switched off itself but counts as inactive through Mid.
        leaf = World().CreateObject("Leaf", mid);
        leaf->AddComponent<Unrelated>();
        side = World().CreateObject("Side", root);
        sideDerived = side->AddComponent<Derived>();
    }
    GameObject* root;
    GameObject* mid;
    GameObject* leaf;
    GameObject* side;
    Base* rootBase;
    Derived* midDerived;
    Derived* sideDerived;
};

TEST_F(ComponentSearch, InChildrenSkipsInactiveUnlessAsked) {
    EXPECT_EQ(root->GetComponentInChildren<Base>(), rootBase);  // itself first
    // Mid comes first in the tree but is inactive, so the plain search passes over it to Side;
    // with true it finds Mid.
    EXPECT_EQ(root->GetComponentInChildren<Derived>(), sideDerived);
    EXPECT_EQ(root->GetComponentInChildren<Derived>(true), midDerived);
    EXPECT_EQ(root->GetComponentInChildren<Unrelated>(), nullptr);
    EXPECT_NE(root->GetComponentInChildren<Unrelated>(true), nullptr);
    // The starting object is held to the same rule: Mid has a Derived, but is inactive itself.
    EXPECT_EQ(mid->GetComponentInChildren<Derived>(), nullptr);
    EXPECT_THAT(root->GetComponentsInChildren<Base>(), ElementsAre(rootBase, sideDerived));
    EXPECT_THAT(root->GetComponentsInChildren<Base>(true), ElementsAre(rootBase, midDerived, sideDerived));
    EXPECT_EQ(root->GetComponent<Base>(), rootBase);
    EXPECT_THAT(side->GetComponents<Base>(), ElementsAre(sideDerived));
}

TEST_F(ComponentSearch, InParentStartsAtItselfAndSkipsInactiveUnlessAsked) {
    EXPECT_EQ(side->GetComponentInParent<Base>(), sideDerived);
    // Mid holds the only Derived on the way up and is inactive, so it is skipped; Root has just a
    // Base, which does not count as a Derived.
    EXPECT_EQ(leaf->GetComponentInParent<Derived>(), nullptr);
    EXPECT_EQ(leaf->GetComponentInParent<Derived>(true), midDerived);
    EXPECT_EQ(leaf->GetComponentInParent<Unrelated>(true), leaf->GetComponent<Unrelated>());
    // Activating Mid brings Leaf back as well, so the same searches now work without the flag.
    mid->SetActive(true);
    EXPECT_EQ(leaf->GetComponentInParent<Derived>(), midDerived);
    // Root also has a Base; the nearest one going up wins.
    EXPECT_EQ(leaf->GetComponentInParent<Base>(), midDerived);
    // Through the component's own helpers as well.
    EXPECT_EQ(midDerived->GetComponentInParent<Derived>(), midDerived);
    // The same search from Root gave null in the test above, where Mid was still inactive.
    EXPECT_EQ(rootBase->GetComponentInChildren<Unrelated>(), leaf->GetComponent<Unrelated>());
    EXPECT_EQ(sideDerived->GetComponent<Base>(), sideDerived);
}

}  // namespace
}  // namespace core_test

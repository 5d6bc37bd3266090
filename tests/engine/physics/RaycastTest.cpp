// Ray casts: order, the start inside a collider, the point query, and what a cast never sees.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/LayerMask.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

using engine::LayerMask;
using engine::Physics2D::CircleCastAll;
using engine::Physics2D::Raycast;
using engine::Physics2D::RaycastAll;
using physics_tests::Distances;
using physics_tests::Names;
using physics_tests::PhysicsTest;
using Strings = std::vector<std::string>;
using engine::Vec2;

// Carries no data: a test adds it to an object just to look it up again through a hit.
struct Marker : engine::Component {};

// ---- Order ----

TEST_F(PhysicsTest, HitsComeNearestFirstEachAtItsEntry) {
    // Made out of distance order, so creation order cannot pass for a sorted result. "aside"
    // covers x from 2 to 4 and never touches the ray at x = 0.
    Circle("middle", {0, 5}, 0.5f);
    Circle("near", {0, 2}, 0.5f);
    Circle("far", {0, 8}, 1);
    Circle("aside", {3, 4}, 1);

    // The direction is normalised: distances are world units along the ray.
    const auto hits = RaycastAll({0, 0}, {0, 3});
    EXPECT_EQ(Names(hits), (Strings{"near", "middle", "far"}));
    // Entries are the centre less the radius: 2 - 0.5 = 1.5, 5 - 0.5 = 4.5 and 8 - 1 = 7. Measured
    // in lengths of the direction given, the first would be 0.5.
    EXPECT_EQ(Distances(hits), (std::vector<float>{1.5f, 4.5f, 7}));
    for (const auto& h : hits) {
        EXPECT_FLOAT_EQ(h.point.x, 0);
        EXPECT_FLOAT_EQ(h.point.y, h.distance);
        // A ray has no radius, so the centre at contact is the touched point itself.
        EXPECT_EQ(h.centroid, h.point);
    }

    // A length of 5 takes in the entries at 1.5 and 4.5 but not the one at 7; a length of 1 stops
    // short of them all.
    EXPECT_EQ(Names(RaycastAll({0, 0}, {0, 1}, 5)), (Strings{"near", "middle"}));
    EXPECT_TRUE(RaycastAll({0, 0}, {0, 1}, 1).empty());
    EXPECT_TRUE(RaycastAll({0, 0}, {0, -1}).empty());

    const auto nearest = Raycast({0, 0}, {0, 3});
    ASSERT_TRUE(nearest);
    EXPECT_EQ(nearest->GetGameObject()->Name(), "near");
    EXPECT_FLOAT_EQ(nearest->distance, 1.5f);
    EXPECT_FALSE(Raycast({0, 0}, {0, -1}));
}

// Two circles mirrored about the ray are entered at the same distance: the one made first comes
// first, wherever it stands.
TEST(PhysicsOrder, EqualDistancesKeepCreationOrder) {
    for (const bool leftFirst : {true, false}) {
        SCOPED_TRACE(leftFirst ? "left made first" : "right made first");
        testing_support::TestRig rig;
        auto place = [&](const char* name, Vec2 at) {
            engine::GameObject* o = rig.World().CreateObject(name);
            o->SetLocalPosition(engine::Vec3(at));
            // The radius stays at its default, so both mirrored circles are the same size and are
            // entered at the same distance.
            o->AddComponent<engine::CircleCollider2D>();
        };
        // Made first but expected last: creation order settles ties and does not override
        // distance.
        place("beyond", {0, 9});
        if (leftFirst) place("left", {-0.3f, 5});
        place("right", {0.3f, 5});
        if (!leftFirst) place("left", {-0.3f, 5});

        const Strings expected = leftFirst ? Strings{"left", "right", "beyond"} : Strings{"right", "left", "beyond"};
        const auto hits = RaycastAll({0, 0}, {0, 1});
        ASSERT_EQ(Names(hits), expected);
        // Exact equality proves a real tie. With a tiny difference the order above could come from
        // distance alone.
        EXPECT_EQ(hits[0].distance, hits[1].distance);
        // The single cast must settle the tie the same way as the full list.
        EXPECT_EQ(Raycast({0, 0}, {0, 1})->GetGameObject()->Name(), expected[0]);
    }
}

TEST_F(PhysicsTest, AHitCarriesItsColliderAndObject) {
    engine::CircleCollider2D* c = Circle("bubble", {0, 2}, 0.5f);
    c->GetGameObject()->AddComponent<Marker>();
    const auto hit = Raycast({0, 0}, {0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider.Get(), c);
    EXPECT_EQ(hit->GetGameObject(), c->GetGameObject());
    EXPECT_NE(hit->GetComponent<Marker>(), nullptr);

    // The hit is deliberately kept past its object's life. Once the frame has destroyed the object
    // the hit must answer null instead of a stale pointer, and c may no longer be used.
    rig.World().Destroy(c->GetGameObject());
    rig.Step();
    EXPECT_EQ(hit->GetGameObject(), nullptr);
    EXPECT_EQ(hit->GetComponent<Marker>(), nullptr);
}

// ---- Starting inside or on a collider ----

// Every direction leads away from the collider, so only the start can hit it at distance 0.
TEST_F(PhysicsTest, ACastStartingInsideOrOnAColliderHitsItAtTheOrigin) {
    // The shapes stand about 10 units apart, so an origin can touch no more than one of them.
    Circle("circle", {0, 0}, 1);
    Box("box", {10, 0}, {2, 1});
    Box("turned box", {20, 0}, {2, 1}, 90);
    Edge("edge", {{30, 0}, {32, 0}, {32, 2}});
    struct Case {
        const char* where;
        Vec2 origin;
        Vec2 away;
        const char* hit;  // null: nothing
    };
    // A start 0.00005 outside still counts as touching and one 0.001 outside does not, so the
    // tolerance lies between. The 2 by 1 box turned by 90 degrees reaches 0.5 in x and 1 in y from
    // its centre, which puts (20, 0.9) inside and (20.9, 0) outside; unturned it would be the
    // other way round.
    const Case cases[] = {
        {"circle centre", {0, 0}, {1, 0}, "circle"},
        {"circle boundary", {0, 1}, {0, 1}, "circle"},
        {"just outside the circle", {0, 1.00005f}, {0, 1}, "circle"},
        {"clear of the circle", {0, 1.001f}, {0, 1}, nullptr},
        {"box inside", {10.9f, 0.4f}, {1, 0}, "box"},
        {"box face", {11, 0.2f}, {1, 0}, "box"},
        {"box corner", {11, 0.5f}, {1, 1}, "box"},
        {"just outside the box face", {11.00005f, 0}, {1, 0}, "box"},
        {"clear of the box", {11.001f, 0}, {1, 0}, nullptr},
        {"turned box, inside only once turned", {20, 0.9f}, {0, 1}, "turned box"},
        {"turned box, outside once turned", {20.9f, 0}, {1, 0}, nullptr},
        {"on an edge segment", {31, 0}, {0, -1}, "edge"},
        {"on an edge corner", {32, 0}, {1, -1}, "edge"},
        {"just beside an edge", {32.00005f, 1}, {1, 0}, "edge"},
        {"clear of an edge", {32.001f, 1}, {1, 0}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        auto hits = RaycastAll(c.origin, c.away);
        // Some rays go on to meet another shape: from the circle's centre along x the box is
        // entered at 9. Dropping hits beyond 0 leaves those made at the start.
        std::erase_if(hits, [](const engine::RaycastHit2D& h) { return h.distance > 0; });
        ASSERT_EQ(Names(hits), c.hit ? Strings{c.hit} : Strings{});
        if (!c.hit) continue;
        EXPECT_EQ(hits[0].point, c.origin);
        EXPECT_EQ(hits[0].centroid, c.origin);
    }
}

// ---- The point query ----

TEST_F(PhysicsTest, AZeroDirectionFindsTheCollidersHoldingThePoint) {
    // The point (0.6, 0) lies in the circle of radius 1, in the box from x = 0 to 1, and on the
    // edge at x = 0.6. All three are hit at distance 0, so they come back in creation order.
    Circle("circle", {0, 0}, 1);
    Box("box", {0.5f, 0}, {1, 1});
    Circle("elsewhere", {5, 0}, 1);
    Edge("edge", {{0.6f, -2}, {0.6f, 2}});

    // Lengths of 5e-7 and 9e-7 still count as zero and the 2e-6 at the end does not, so the limit
    // lies between them.
    for (const Vec2 zero : {Vec2{0, 0}, Vec2{5e-7f, 0}, Vec2{0, -9e-7f}}) {
        SCOPED_TRACE(zero.x + zero.y);
        const auto hits = RaycastAll({0.6f, 0}, zero);
        EXPECT_EQ(Names(hits), (Strings{"circle", "box", "edge"}));
        for (const auto& h : hits) {
            EXPECT_EQ(h.distance, 0);
            EXPECT_EQ(h.point, (Vec2{0.6f, 0}));
        }
        EXPECT_EQ(Raycast({0.6f, 0}, zero)->GetGameObject()->Name(), "circle");
        // At x = 2.5 the point is past the circle, which ends at 1, and before "elsewhere", which
        // begins at 4.
        EXPECT_TRUE(RaycastAll({2.5f, 0}, zero).empty());
        EXPECT_FALSE(Raycast({2.5f, 0}, zero));
    }
    // Just above the limit it is a ray again, and meets "elsewhere" on its way.
    EXPECT_EQ(Names(RaycastAll({2.5f, 0}, {2e-6f, 0})), (Strings{"elsewhere"}));
}

// ---- What a cast never sees ----

TEST_F(PhysicsTest, DisabledInactiveAndMaskedCollidersAreSkipped) {
    engine::GameObject* parent = Object("parent");
    Circle("kept", {0, 1}, 0.5f, nullptr, "Bubble");
    auto* disabled = Circle("disabled", {0, 2}, 0.5f, nullptr, "Bubble");
    auto* inactive = Circle("inactive", {0, 3}, 0.5f, nullptr, "Bubble");
    // The parent sits at the origin, so this local position is also the world position, in line
    // with the others.
    auto* orphaned = Circle("under inactive parent", {0, 4}, 0.5f, parent, "Bubble");
    Box("wall", {0, 5}, {1, 0.5f}, 0, nullptr, "Wall");
    Box("top", {0, 6}, {1, 0.5f});

    // Three ways to drop out: the component is disabled, its own object is inactive, or an
    // ancestor is. No frame is stepped before the casts, so the switches must take effect at once.
    disabled->SetEnabled(false);
    inactive->GetGameObject()->SetActive(false);
    parent->SetActive(false);
    const Strings visible{"kept", "wall", "top"};
    EXPECT_EQ(Names(RaycastAll({0, 0}, {0, 1})), visible);
    EXPECT_EQ(Names(CircleCastAll({0, 0}, 0.1f, {0, 1})), visible);
    EXPECT_TRUE(RaycastAll({0, 2}, {0, 0}).empty()) << "point query on a disabled collider";

    struct Case {
        const char* mask;
        LayerMask value;
        Strings hits;
    };
    // The switched-off bubbles are still off here, so the Bubble layer yields just "kept". Hits
    // follow distance and not the order of names in the mask: "Wall and Bubble" gives "kept"
    // first.
    const Case masks[] = {
        {"Wall", LayerMask::Of({"Wall"}), {"wall"}},
        {"Wall and Bubble", LayerMask::Of({"Wall", "Bubble"}), {"kept", "wall"}},
        {"Default", LayerMask::Of({"Default"}), {"top"}},
        {"Wall | Default", LayerMask::Of({"Wall"}) | LayerMask::Of({"Default"}), {"wall", "top"}},
        {"nothing", LayerMask::Nothing(), {}},
    };
    for (const Case& m : masks) {
        SCOPED_TRACE(m.mask);
        EXPECT_EQ(Names(RaycastAll({0, 0}, {0, 1}, engine::Physics2D::kInfinity, m.value)), m.hits);
        EXPECT_EQ(Names(CircleCastAll({0, 0}, 0.1f, {0, 1}, engine::Physics2D::kInfinity, m.value)), m.hits);
    }

    // Seen again once back.
    disabled->SetEnabled(true);
    inactive->GetGameObject()->SetActive(true);
    parent->SetActive(true);
    EXPECT_EQ(Names(RaycastAll({0, 0}, {0, 1})),
              (Strings{"kept", "disabled", "inactive", "under inactive parent", "wall", "top"}));
    EXPECT_EQ(orphaned->Layer(), "Bubble");
}

TEST_F(PhysicsTest, AColliderOnALayerOutsideTheTableIsSeenOnlyByEveryLayer) {
    Circle("ui thing", {0, 1}, 0.5f, nullptr, "UI");
    EXPECT_EQ(Names(RaycastAll({0, 0}, {0, 1})), (Strings{"ui thing"}));
    // Naming these layers one by one is not the same as the default mask, which found the object
    // on the line above.
    EXPECT_TRUE(RaycastAll({0, 0}, {0, 1}, engine::Physics2D::kInfinity, LayerMask::Of({"Default", "Wall", "Bubble"})).empty());

    // An unknown name adds nothing to the mask and leaves a warning, so "Walls" next to "Wall"
    // gives the mask of "Wall" alone.
    EXPECT_EQ(LayerMask::Of({"Walls", "Wall"}), LayerMask::Of({"Wall"}));
    EXPECT_TRUE(rig.HasLog(engine::LogLevel::Warning, "unknown layer 'Walls'"));
}

// The collider's layer is its object's, so a hit is on the layer its object reads.
TEST_F(PhysicsTest, TheLayerIsTheObjects) {
    auto* c = Circle("bubble", {0, 1}, 0.5f);
    // The layer is set first through the collider and then through its object. The cast must use
    // the later one, so a copy taken when the collider was made would fail here.
    c->SetLayer("Bubble");
    EXPECT_EQ(c->GetGameObject()->Layer(), "Bubble");
    c->GetGameObject()->SetLayer("Wall");
    EXPECT_EQ(Names(RaycastAll({0, 0}, {0, 1}, engine::Physics2D::kInfinity, LayerMask::Of({"Wall"}))),
              (Strings{"bubble"}));
}

TEST_F(PhysicsTest, DestroyedCollidersAreGoneAfterTheDestroyPhase) {
    // Covers both ways to go: the collider is removed while its object stays, or the object is
    // destroyed and takes its collider along.
    auto* removed = Circle("component removed", {0, 1}, 0.5f);
    engine::GameObject* destroyed = Circle("object destroyed", {0, 2}, 0.5f)->GetGameObject();
    Circle("kept", {0, 3}, 0.5f);
    rig.World().Destroy(removed);
    rig.World().Destroy(destroyed);
    rig.Step();
    EXPECT_EQ(Names(RaycastAll({0, 0}, {0, 1})), (Strings{"kept"}));
}

// A world torn down frees its colliders without OnDestroyed; the next world must not see them.
TEST(PhysicsWorlds, ANewWorldSeesNoneOfAnEarliersColliders) {
    {
        testing_support::TestRig first;
        first.World().CreateObject("old")->AddComponent<engine::CircleCollider2D>();
        // Shows that the old collider could be hit while its world lived; without this the check
        // on the second world might pass for the wrong reason. The casts take no world argument,
        // so a collider left registered would turn up there.
        ASSERT_EQ(RaycastAll({0, 0}, {0, 0}).size(), 1u);
    }
    testing_support::TestRig second;
    second.World().CreateObject("new")->AddComponent<engine::CircleCollider2D>();
    EXPECT_EQ(Names(RaycastAll({0, 0}, {0, 0})), (Strings{"new"}));
}

// Input that cannot be cast answers nothing rather than garbage or a crash in the sort.
TEST_F(PhysicsTest, UncastableInputHitsNothing) {
    Circle("a", {0, 1}, 0.5f);
    Circle("b", {0, 3}, 0.5f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        Vec2 origin, direction;
        float maxDistance;
    };
    // Each row spoils one value and keeps the others usable, so an empty answer can be put down to
    // that value. Comparisons with NaN are false, so a NaN distance would break the ordering that
    // a sort relies on.
    const Case cases[] = {
        {"NaN origin", {nan, 0}, {0, 1}, inf},
        {"infinite origin", {0, -inf}, {0, 1}, inf},
        {"NaN direction", {0, 0}, {0, nan}, inf},
        {"infinite direction", {0, 0}, {0, inf}, inf},
        {"NaN length", {0, 0}, {0, 1}, nan},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(RaycastAll(c.origin, c.direction, c.maxDistance).empty());
        EXPECT_FALSE(Raycast(c.origin, c.direction, c.maxDistance));
        EXPECT_TRUE(CircleCastAll(c.origin, 0.1f, c.direction, c.maxDistance).empty());
    }
    // The radius is an input of its own and has to be checked as well.
    EXPECT_TRUE(CircleCastAll({0, 0}, nan, {0, 1}).empty());

    // A huge but finite direction is still a direction, and a negative length only sees the start.
    EXPECT_EQ(Names(RaycastAll({0, 0}, {0, 3e38f})), (Strings{"a", "b"}));
    // The origin is the centre of "a", which is therefore hit at distance 0, while "b" lies ahead
    // and a length of -5 does not reach it.
    EXPECT_EQ(Names(RaycastAll({0, 1}, {0, 1}, -5)), (Strings{"a"}));

    // A collider whose object went to NaN is never hit.
    Circle("lost", {nan, 2}, 0.5f);
    // "lost" was made last with a y between the two circles; it must neither appear nor disturb
    // their order.
    EXPECT_EQ(Names(RaycastAll({0, 0}, {0, 1})), (Strings{"a", "b"}));
}

}  // namespace

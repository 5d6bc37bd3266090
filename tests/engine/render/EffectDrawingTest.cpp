// Particles and skeleton looks on the frame's draw list, headless: one quad per live particle at
// its size and colour in either space, the skeleton's sprite moved and tinted by its pose, and
// both sorted with sprites by sorting layer, order in layer, then hierarchy.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/engine/render/DrawListProbe.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/support/TestRig.h"

namespace {

using engine::Color;
using engine::DrawList;
using engine::GameObject;
using engine::Particle;
using engine::ParticleSystem;
using engine::Rgba8;
using engine::SkeletonAnimation;
using engine::Vec2;
using engine::Vec3;

// In logical pixels, so a twentieth of a pixel.
constexpr float kTol = 0.05f;

// A world with one camera at 100 pixels per unit and the origin at (540, 960), so expected
// positions below can be worked out by hand.
class EffectDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder is empty, so no image files on the machine running the test can change the
        // sprites.
        engine::Sprites::SetFileFolder(noFiles.Path());
        render_test::MakeCamera(rig.World(), "camera");
    }

    // A system that emits nothing by itself; tests place its particles.
    ParticleSystem* Particles(const char* name, GameObject* parent = nullptr) {
        auto* p = rig.World().CreateObject(name, parent)->AddComponent<ParticleSystem>();
        p->playOnActivation = false;
        p->rateOverTime = 0;
        return p;
    }
    // By default all of the life is left, so settings that change over the lifetime are still at
    // their start.
    static Particle At(Vec3 position, float size, Color color = Color::White(), float life = 1, float left = 1) {
        Particle q;
        q.position = position;
        q.startSize = size;
        q.startColor = color;
        q.startLifetime = life;
        q.remainingLifetime = left;
        return q;
    }

    // Each call refills the one shared list, so a reference kept from an earlier call shows the
    // newest build.
    const DrawList& Build() {
        engine::RenderSystem::Build(rig.World(), list);
        return list;
    }
    std::vector<std::string> Order() { return render_test::QuadSprites(Build()); }
    // A quad's centre and its extent along the screen axes (of an unturned quad: its size).
    static Vec2 Centre(const DrawList& l, size_t quad) {
        // A quad has four vertices in a row, and its first and third are opposite corners, so
        // their mean is the centre whatever the turn.
        return (l.vertices[quad * 4].position + l.vertices[quad * 4 + 2].position) * 0.5f;
    }
    // The result is signed: a quad turned a quarter would give a negative width, so this also
    // shows whether it is upright.
    static Vec2 Extent(const DrawList& l, size_t quad) {
        return l.vertices[quad * 4 + 2].position - l.vertices[quad * 4].position;
    }

    testing_support::TestRig rig;
    testing_support::TempFolder noFiles;
    DrawList list;
};

void ExpectNear(Vec2 actual, Vec2 expected, const char* what) { render_test::ExpectNear(actual, expected, what, kTol); }

TEST_F(EffectDrawingTest, EachLiveParticleIsAQuadAtItsPlaceSizeAndColour) {
    struct Case {
        const char* what;
        ParticleSystem::Space space;
        Particle particle;
        Vec2 centre, extent;  // logical pixels
        Rgba8 color;
    };
    // The system's object sits at (2, 1), turned a quarter and scaled 2.
    const Case cases[] = {
        {"local: moved, turned and scaled with the object", ParticleSystem::Space::Local,
         At({1, 0, 0}, 0.5f, {1, 0, 0, 1}), {740, 1260}, {100, 100}, {255, 0, 0, 255}},
        {"world: where it is, at its own size", ParticleSystem::Space::World, At({1, 0, 0}, 0.5f, {0, 0, 1, 1}),
         {640, 960}, {50, 50}, {0, 0, 255, 255}},
        // Size 1 -> 0 and alpha 1 -> 0 over the life; a quarter of it is left.
        {"late in its life: smaller and fainter", ParticleSystem::Space::World,
         At({0, 0, 0}, 2, {1, 1, 1, 1}, 1, 0.25f), {540, 960}, {50, 50}, {255, 255, 255, 64}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ParticleSystem* p = Particles("fx");
        GameObject* o = p->GetGameObject();
        o->SetPosition({2, 1, 0});
        o->SetLocalRotationZ(90);
        o->SetLocalScale({2, 2, 1});
        p->simulationSpace = c.space;
        p->sizeOverLifetime = {1, 0};
        p->colorOverLifetime = {Color{1, 1, 1, 1}, Color{1, 1, 1, 0}};
        // Places the particle directly, so no emission or step changes its age or position before
        // the build.
        p->SetParticles(&c.particle, 1);
        const DrawList& l = Build();
        ASSERT_EQ(l.QuadCount(), 1u);
        EXPECT_EQ(engine::Sprites::Get(l.commands[0].sprite).name, "circle");
        // Local case: (1, 0) scaled by 2 is (2, 0), turned a quarter is (0, 2), and moved by (2,
        // 1) is (2, 3), which lands on (740, 1260). In world space the object's transform is left
        // out, so (1, 0) lands on (640, 960).
        ExpectNear(Centre(l, 0), c.centre, "centre");
        // The object is turned, yet the local particle's own quad stays upright; turned with it,
        // the width would come out as -100. The ageing particle is 2 * 0.25 = 0.5 units, or 50
        // pixels.
        ExpectNear(Extent(l, 0), c.extent, "upright extent");
        // A quarter of full alpha is 63.75, which rounds to 64.
        EXPECT_EQ(l.vertices[0].color, c.color);
        // Texture v runs downward, so the bottom-left corner takes v = 1 and the top-right takes v
        // = 0.
        EXPECT_EQ(l.vertices[0].uv, (Vec2{0, 1}));
        EXPECT_EQ(l.vertices[2].uv, (Vec2{1, 0}));
        rig.World().Destroy(o);
        // A step follows the destruction, so the next case starts without this object and the
        // count of one quad holds again.
        rig.Step();
    }
}

TEST_F(EffectDrawingTest, ParticlesDrawWhileAliveInTheSpriteNamed) {
    ParticleSystem* p = Particles("fx");
    p->startLifetime = 0.5f;
    // Without speed the particles stay where they were emitted and cannot leave the screen during
    // the test.
    p->startSpeed = 0;
    // A single burst of seven at time 0; with no rate and no looping, nothing replaces them once
    // they expire.
    p->bursts = {{0, 7}};
    p->looping = false;
    p->duration = 1;
    EXPECT_EQ(Build().QuadCount(), 0u) << "nothing emitted yet";
    p->Play();
    rig.Step();
    EXPECT_EQ(Build().QuadCount(), 7u);
    // No step follows, so particles already alive must take the new sprite at the next build.
    p->sprite = "white";
    ASSERT_EQ(Build().commands.size(), 1u) << "one sprite, one batch";
    EXPECT_EQ(engine::Sprites::Get(list.commands[0].sprite).name, "white");
    p->SetEnabled(false);
    EXPECT_EQ(Build().QuadCount(), 0u) << "disabled";
    p->SetEnabled(true);
    // 31 frames are about 0.517 s, just over the 0.5 s lifetime.
    rig.Step(31);  // past the half-second life
    EXPECT_EQ(Build().QuadCount(), 0u) << "expired";
}

TEST_F(EffectDrawingTest, TheSkeletonsSpriteFollowsItsPoseAndColour) {
    struct Case {
        const char* what;
        engine::AnimationTrack track;
        Vec2 centre;
        Vec2 bottomLeft;  // the first corner shows the turn
        uint8_t alpha;
    };
    // "circle" is 64 pixels: 0.64 units. The object sits at (1, 1) scaled 2, so at rest the sprite
    // is 128 pixels wide around (640, 1060).
    const Case cases[] = {
        {"moved", engine::AnimationTrack::Position({{0, {1, 0.5f, 0}}}), {840, 1160}, {776, 1096}, 128},
        {"scaled", engine::AnimationTrack::Scale({{0, {0.5f, 0.5f, 1}}}), {640, 1060}, {608, 1028}, 128},
        {"turned a quarter", engine::AnimationTrack::RotationZ({{0, 90.0f}}), {640, 1060}, {704, 996}, 128},
        {"faded", engine::AnimationTrack::GraphicAlpha({{0, 0.5f}}), {640, 1060}, {576, 996}, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* s = rig.World().CreateObject("skeleton")->AddComponent<SkeletonAnimation>();
        s->GetGameObject()->SetPosition({1, 1, 0});
        s->GetGameObject()->SetLocalScale({2, 2, 1});
        s->SetSprite("circle");
        s->SetColor({1, 0, 0, 0.5f});
        // The track has a single key at time 0, so the pose is the same at whatever time it is
        // sampled.
        s->AddClip("Pose", 1).Track(c.track);
        s->SetAnimation(0, "Pose", true);
        // Built without a step in between, so the pose must show as soon as the animation is set.
        const DrawList& l = Build();
        ASSERT_EQ(l.QuadCount(), 1u);
        // Moved case: the offset (1, 0.5) is doubled by the object's scale to (2, 1) and added to
        // (1, 1), giving (3, 2), or (840, 1160) on screen.
        ExpectNear(Centre(l, 0), c.centre, "centre");
        // At rest the corner lies (-64, -64) from the centre. A quarter turn takes that to (64,
        // -64), hence (704, 996), and half scale makes it (-32, -32), hence (608, 1028). The
        // centre alone would not show either.
        ExpectNear(l.vertices[0].position, c.bottomLeft, "first corner");
        // Alpha 0.5 is 127.5 and rounds to 128; the fading track multiplies it by 0.5 again,
        // giving 63.75 and so 64.
        EXPECT_EQ(l.vertices[0].color, (Rgba8{255, 0, 0, c.alpha}));
        rig.World().Destroy(s->GetGameObject());
        rig.Step();
    }
}

TEST_F(EffectDrawingTest, ASkeletonWithoutASpriteDrawsNothing) {
    auto* s = rig.World().CreateObject("skeleton")->AddComponent<SkeletonAnimation>();
    s->AddClip("Idle", 1);
    s->SetAnimation(0, "Idle", true);
    EXPECT_EQ(Build().QuadCount(), 0u);
    s->SetSprite("circle");
    EXPECT_EQ(Build().QuadCount(), 1u);
    // A sprite has already been drawn by now, so this catches a stale lookup that a first
    // assignment could not.
    s->SetSprite("white");
    ASSERT_EQ(Build().QuadCount(), 1u);
    EXPECT_EQ(engine::Sprites::Get(list.commands[0].sprite).name, "white") << "a new sprite is looked up again";
}

TEST_F(EffectDrawingTest, EffectsSortWithSpritesByLayerOrderThenHierarchy) {
    // The three kinds of renderer that must share one sorting order.
    enum Kind { Sprite, Fx, Skeleton };
    struct Node {
        Kind kind;
        const char* sprite;
        const char* layer;
        int order;
        int parent;  // index of an earlier node, or -1
    };
    struct Case {
        const char* what;
        std::vector<Node> nodes;
        std::vector<std::string> expected;  // one per quad; a particle system draws two
    };
    const Case cases[] = {
        {"order in layer across kinds",
         {{Sprite, "s", "Default", 3, -1}, {Fx, "p", "Default", 1, -1}, {Skeleton, "k", "Default", 2, -1}},
         {"p", "p", "k", "s"}},
        {"the UI layer over any order",
         {{Fx, "p", "UI", -5, -1}, {Skeleton, "k", "Default", 50, -1}, {Sprite, "s", "Default", 0, -1}},
         {"s", "k", "p", "p"}},
        {"hierarchy breaks ties: parent, its children, then the next root",
         {{Skeleton, "k", "Default", 0, -1}, {Sprite, "s", "Default", 0, -1}, {Fx, "p", "Default", 0, 0}},
         {"k", "p", "p", "s"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<GameObject*> made;
        for (const Node& n : c.nodes) {
            // A parent is looked up by its index in made, so it has to stand before its children
            // in the list.
            GameObject* o = rig.World().CreateObject(n.sprite, n.parent >= 0 ? made[static_cast<size_t>(n.parent)] : nullptr);
            // Layer and order belong to the common base type, so they are set once below for
            // whichever kind was made.
            engine::Renderer* r = nullptr;
            switch (n.kind) {
            case Sprite: {
                auto* sprite = o->AddComponent<engine::SpriteRenderer>();
                sprite->SetSprite(n.sprite);
                r = sprite;
                break;
            }
            case Fx: {
                auto* p = o->AddComponent<ParticleSystem>();
                p->playOnActivation = false;
                p->sprite = n.sprite;
                // Both particles are well inside the screen, so the name appears twice, and side
                // by side if the system is sorted as one unit.
                const Particle two[] = {At({-1, 0, 0}, 0.2f), At({1, 0, 0}, 0.2f)};
                p->SetParticles(two, 2);
                r = p;
                break;
            }
            case Skeleton: {
                auto* s = o->AddComponent<SkeletonAnimation>();
                s->SetSprite(n.sprite);
                r = s;
                break;
            }
            }
            r->SetSortingLayer(n.layer);
            r->SetSortingOrder(n.order);
            made.push_back(o);
        }
        // In the last case p was created after s but is a child of k, so it comes before the next
        // root, s.
        EXPECT_EQ(Order(), c.expected);
        // Destroying a root takes its children along, so only the roots are destroyed here.
        for (GameObject* o : made)
            if (!o->Parent()) rig.World().Destroy(o);
        rig.Step();
    }
}

TEST_F(EffectDrawingTest, ParticlesOffScreenAreCulledOneByOne) {
    ParticleSystem* p = Particles("fx");
    p->simulationSpace = ParticleSystem::Space::World;
    // The screen reaches 5.4 units to each side and 9.6 up and down. 30 units is far outside
    // either way, while the particle centred on 5.4 still has its left half in view.
    const Particle some[] = {At({0, 0, 0}, 0.5f), At({30, 0, 0}, 0.5f), At({0, -30, 0}, 0.5f), At({5.4f, 0, 0}, 0.5f)};
    p->SetParticles(some, 4);
    const DrawList& l = Build();
    ASSERT_EQ(l.QuadCount(), 2u) << "the centre one and the one across the right edge";
    ExpectNear(Centre(l, 1), {1080, 960}, "at the edge");
    // One quad on screen is enough to make the whole system count as visible.
    EXPECT_TRUE(p->IsVisible());
}

}  // namespace

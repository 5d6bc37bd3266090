// Ray casts over a board of 294 bubble colliders under a grid container. RaycastAll is measured
// against a plain loop of ray-circle tests over a flat array of the same circles, which must find
// the same bubbles in the same order; the ratio is the counter "times the plain loop".

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <numbers>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"

namespace {

using engine::Vec2;

constexpr int kRows = 28;  // 11 and 10 cells in turn: 294 bubbles
constexpr float kTile = 0.536f;
constexpr float kRadius = 0.285f;
constexpr Vec2 kLauncher{2.68f, -9};
constexpr float kScroll = 6;
constexpr int kAims = 16;

struct Circle {
    Vec2 centre;
    float radius;
};

std::vector<Circle> BoardCircles() {
    std::vector<Circle> out;
    for (int r = 0; r < kRows; ++r) {
        const int cells = r % 2 == 0 ? 11 : 10;
        for (int c = 0; c < cells; ++c)
            out.push_back({{c * kTile + (r % 2) * kTile / 2, -r * kTile * 0.866f}, kRadius});
    }
    return out;
}

// A fan of aims across the accepted band.
std::vector<Vec2> Aims() {
    std::vector<Vec2> out;
    for (int i = 0; i < kAims; ++i) {
        const float degrees = 31 + 118.0f * static_cast<float>(i) / (kAims - 1);
        const float a = degrees * std::numbers::pi_v<float> / 180;
        out.push_back({std::cos(a), std::sin(a)});
    }
    return out;
}

struct PlainHit {
    int index;
    float distance;
};

// The reference: entry distances over the flat array, sorted the same way.
void PlainCast(const std::vector<Circle>& circles, Vec2 aim, std::vector<PlainHit>& found) {
    found.clear();
    for (int i = 0; i < static_cast<int>(circles.size()); ++i) {
        const Circle& c = circles[static_cast<size_t>(i)];
        const Vec2 m = kLauncher - c.centre;
        const float b = m.Dot(aim);
        const float d = b * b - (m.Dot(m) - c.radius * c.radius);
        if (b > 0 || d < 0) continue;
        found.push_back({i, -b - std::sqrt(d)});
    }
    std::stable_sort(found.begin(), found.end(), [](const PlainHit& a, const PlainHit& b) { return a.distance < b.distance; });
}

// The board as the game builds it: bubbles under a container that scrolls. The flat array holds
// the same circles in world space.
struct Board {
    engine::World world;
    std::vector<Circle> flat = BoardCircles();
    std::map<const engine::Collider2D*, int> index;

    Board() {
        engine::GameObject* grid = world.CreateObject("grid");
        grid->SetLocalPosition({0, kScroll, 0});
        for (int i = 0; i < static_cast<int>(flat.size()); ++i) {
            Circle& c = flat[static_cast<size_t>(i)];
            engine::GameObject* o = world.CreateObject("bubble", grid);
            o->SetLocalPosition(engine::Vec3(c.centre));
            o->SetLayer("Bubble");
            auto* collider = o->AddComponent<engine::CircleCollider2D>();
            collider->SetRadius(c.radius);
            index[collider] = i;
            c.centre.y += kScroll;
        }
    }

    // Both find the same bubbles in the same order.
    bool Agrees(const std::vector<Vec2>& aims) const {
        std::vector<PlainHit> plain;
        for (const Vec2 aim : aims) {
            const auto hits = engine::Physics2D::RaycastAll(kLauncher, aim);
            PlainCast(flat, aim, plain);
            if (hits.size() != plain.size()) return false;
            for (size_t i = 0; i < hits.size(); ++i)
                if (index.at(hits[i].collider.Get()) != plain[i].index) return false;
        }
        return true;
    }
};

void BM_RaycastAll(benchmark::State& state) {
    Board board;
    const std::vector<Vec2> aims = Aims();
    if (!board.Agrees(aims)) {
        state.SkipWithError("RaycastAll and the plain loop disagree");
        return;
    }
    size_t hits = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (const Vec2 aim : aims) {
            const auto found = engine::Physics2D::RaycastAll(kLauncher, aim);
            hits += found.size();
            benchmark::DoNotOptimize(found.data());
        }
    }
    const double castSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double casts = static_cast<double>(state.iterations()) * kAims;
    // The same number of casts through the plain loop, timed here so the ratio is of one run.
    std::vector<PlainHit> plain;
    const auto begin = std::chrono::steady_clock::now();
    for (benchmark::IterationCount i = 0; i < state.iterations(); ++i)
        for (const Vec2 aim : aims) {
            PlainCast(board.flat, aim, plain);
            benchmark::DoNotOptimize(plain.data());
        }
    const double plainSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    state.SetItemsProcessed(state.iterations() * kAims);
    state.counters["hits per cast"] = static_cast<double>(hits) / casts;
    state.counters["plain us per cast"] = plainSeconds * 1e6 / casts;
    state.counters["times the plain loop"] = plainSeconds > 0 ? castSeconds / plainSeconds : 0;
}
BENCHMARK(BM_RaycastAll)->Unit(benchmark::kMicrosecond);

void BM_Raycast(benchmark::State& state) {
    Board board;
    const std::vector<Vec2> aims = Aims();
    for (auto _ : state)
        for (const Vec2 aim : aims) benchmark::DoNotOptimize(engine::Physics2D::Raycast(kLauncher, aim));
    state.SetItemsProcessed(state.iterations() * kAims);
}
BENCHMARK(BM_Raycast)->Unit(benchmark::kMicrosecond);

void BM_CircleCastAll(benchmark::State& state) {
    Board board;
    const std::vector<Vec2> aims = Aims();
    for (auto _ : state)
        for (const Vec2 aim : aims) benchmark::DoNotOptimize(engine::Physics2D::CircleCastAll(kLauncher, 0.1f, aim, 30));
    state.SetItemsProcessed(state.iterations() * kAims);
}
BENCHMARK(BM_CircleCastAll)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

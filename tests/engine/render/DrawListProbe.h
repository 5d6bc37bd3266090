#pragma once
// Shared by the draw-list tests: the camera they look through, and readings of a built list.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"

namespace render_test {

// 100 logical pixels per world unit, the origin at the screen's centre (540, 960).
inline engine::Camera* MakeCamera(engine::World& world, const char* name, float depth = 0) {
    engine::GameObject* o = world.CreateObject(name);
    o->SetPosition({0, 0, -10});
    engine::Camera* c = o->AddComponent<engine::Camera>();
    c->SetOrthographicSize(9.6f);
    c->SetDepth(depth);
    return c;
}

// Sprite names in draw order, one per quad.
inline std::vector<std::string> QuadSprites(const engine::DrawList& list) {
    std::vector<std::string> names;
    for (const auto& c : list.commands)
        for (uint32_t q = 0; q < c.quadCount; ++q) names.push_back(engine::Sprites::Get(c.sprite).name);
    return names;
}

inline void ExpectNear(engine::Vec2 actual, engine::Vec2 expected, const char* what, float tolerance = 0.01f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
}

}  // namespace render_test

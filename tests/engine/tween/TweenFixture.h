#pragma once
// A rig, objects to move, and a record of what happened in which frame.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "tests/support/TestRig.h"

namespace tween_tests {

// Runs a hook from its Update (before the tween phase of the same frame).
struct UpdateHook : engine::Component {
    std::function<void()> hook;
    void Update() override {
        if (hook) hook();
    }
};

class TweenTest : public ::testing::Test {
protected:
    testing_support::TestRig rig;
    std::vector<std::string> events;

    engine::GameObject* Make(const char* name, engine::Vec3 at = {}, engine::GameObject* parent = nullptr) {
        engine::GameObject* o = rig.World().CreateObject(name, parent);
        o->SetLocalPosition(at);
        return o;
    }
    // A callback that records `what` with the frame it ran in.
    std::function<void()> Note(std::string what) {
        return [this, what] { events.push_back(At(what, rig.Frame())); };
    }
    static std::string At(std::string what, uint64_t frame) {
        what += '@';
        what += std::to_string(frame);
        return what;
    }
};

inline float Gap(float a, float b) { return std::fabs(a - b); }
inline float Gap(engine::Vec2 a, engine::Vec2 b) { return (a - b).Length(); }
inline float Gap(engine::Vec3 a, engine::Vec3 b) { return (a - b).Length(); }
inline float Gap(engine::Color a, engine::Color b) {
    return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) + std::fabs(a.a - b.a);
}

// Frame times add up in floats, so values land within a hair of the exact ones.
#define EXPECT_CLOSE(actual, expected) EXPECT_LT(::tween_tests::Gap((actual), (expected)), 1e-4f) << #actual

}  // namespace tween_tests

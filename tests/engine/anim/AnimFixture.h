#pragma once
// A headless world for the animation tests, and components that record what animations did.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/CallRecording.h"
#include "engine/core/World.h"
#include "tests/support/TestRig.h"

namespace anim_test {

class AnimTest : public ::testing::Test {
protected:
    template <class T> T* Make(const char* name = "o") { return rig.World().CreateObject(name)->AddComponent<T>(); }
    engine::AnimationCallRecording recording;
    testing_support::TestRig rig;
};

// Answers one handler name, noting the frame and argument of every call.
class EventProbe : public engine::Component, public engine::AnimationEventReceiver {
public:
    std::string handles = "PlaySound";
    std::vector<std::string> heard;  // "text@frame"
    bool OnAnimationEvent(const engine::AnimationEvent& e) override {
        if (e.handler != handles) return false;
        heard.push_back(e.text + "@" + std::to_string(engine::World::Current().FrameCount()));
        return true;
    }
};

// A fading look of either kind.
class AlphaProbe : public engine::Component, public engine::AlphaTarget {
public:
    Kind kind = Kind::Graphic;
    float alpha = 1;
    Kind AlphaKind() const override { return kind; }
    float Alpha() const override { return alpha; }
    void SetAlpha(float a) override { alpha = a; }
};

}  // namespace anim_test

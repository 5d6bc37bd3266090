// Toasts come up one at a time, in the order posted from any thread, each for 2 seconds of real
// time; the rig records each as it comes up.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Toasts.h"
#include "tests/support/TestRig.h"

namespace {

using engine::NullPlatform;
using engine::Toasts;

TEST(Toasts, QueuedAndShownTwoSecondsEach) {
    testing_support::TestRig rig;
    Toasts::Show("Press again to quit!");
    Toasts::Show("Copied to Clipboard");
    // Show only queues the text; a toast comes up during a step, so nothing is current yet.
    EXPECT_FALSE(Toasts::Current());
    rig.Step();
    EXPECT_EQ(Toasts::Current(), "Press again to quit!");
    EXPECT_EQ(Toasts::Waiting(), 1u);
    // The first step has already shown the toast for frame 1, so 119 more end on frame 120, its
    // last. Frame 121 brings up the next.
    rig.Step(119);  // 120 frames of 1/60 s in all
    EXPECT_EQ(Toasts::Current(), "Press again to quit!");
    rig.Step();
    EXPECT_EQ(Toasts::Current(), "Copied to Clipboard");
    rig.Step(119);
    EXPECT_EQ(Toasts::Current(), "Copied to Clipboard");
    rig.Step();
    EXPECT_FALSE(Toasts::Current());
    // The number in each record is the frame in which the toast came up: 1, then 1 + 120 = 121.
    EXPECT_EQ(rig.Toasts(), (std::vector<NullPlatform::ToastRecord>{{"Press again to quit!", 1},
                                                                     {"Copied to Clipboard", 121}}));
}

// Shown in real time: neither a paused game nor a time scale of 0 holds a toast up.
TEST(Toasts, APausedOrFrozenGameStillLetsThemGo) {
    testing_support::TestRig rig;
    engine::Time::SetTimeScale(0);
    rig.Pause(true);
    Toasts::Show("Test Ads enabled, Please restart the game for effect...");
    rig.StepSeconds(2.0);
    EXPECT_TRUE(Toasts::Current());
    // Two seconds are 120 frames, which the toast fills completely; it goes in the one after.
    rig.Step();
    EXPECT_FALSE(Toasts::Current());
}

// Posts a single toast from inside a frame and keeps that frame's number. Zero means nothing is
// posted yet, so the frame count must be above zero by the first Update.
struct ToastInUpdate : engine::Component {
    uint64_t postedIn = 0;
    void Update() override {
        if (postedIn) return;
        postedIn = engine::World::Current().FrameCount();
        Toasts::Show("Copied to Clipboard");
    }
};

TEST(Toasts, OnePostedDuringAFrameComesUpInThatFrame) {
    testing_support::TestRig rig;
    auto* poster = rig.World().CreateObject("poster")->AddComponent<ToastInUpdate>();
    rig.Step(3);
    ASSERT_NE(poster->postedIn, 0u);
    EXPECT_EQ(rig.Toasts(), (std::vector<NullPlatform::ToastRecord>{{"Copied to Clipboard", poster->postedIn}}));
}

TEST(Toasts, PostedFromOtherThreadsKeepEachThreadsOrder) {
    testing_support::TestRig rig;
    constexpr int kThreads = 4, kEach = 25;
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t)
        posters.emplace_back([t] {
            for (int i = 0; i < kEach; ++i) Toasts::Show(std::to_string(t) + ":" + std::to_string(i));
        });
    // All 100 toasts are queued before the first step, so the posting threads race with each other
    // but not with the frames.
    for (auto& p : posters) p.join();
    // 100 toasts of 120 frames take 12,000 frames, and one more takes the last toast down.
    rig.Step(kThreads * kEach * 120 + 1);
    const auto shown = rig.ToastTexts();
    ASSERT_EQ(shown.size(), static_cast<size_t>(kThreads * kEach));
    std::vector<int> next(kThreads, 0);
    for (const std::string& text : shown) {
        // The text "2:17" is thread 2's toast 17, so next[2] must stand at 17 here. How the
        // threads interleave is left open; a lost, repeated or reordered toast breaks the count of
        // its own thread.
        const int t = std::stoi(text.substr(0, text.find(':')));
        EXPECT_EQ(text, std::to_string(t) + ":" + std::to_string(next[t]++));
    }
    EXPECT_FALSE(Toasts::Current());
}

}  // namespace

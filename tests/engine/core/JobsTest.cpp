// Main-thread jobs: posted from any thread, run at the next frame's start in post order.

#include <numeric>
#include <stdexcept>
#include <thread>

#include "tests/engine/core/CoreFixture.h"

namespace core_test {
namespace {

using engine::LogLevel;
using testing::ElementsAre;

using Jobs = CoreTest;

// Joining before the frame ensures all 200 posts are queued and that no other thread is running
// when the jobs touch the vector and the flag. One frame must then drain the whole queue, in order
// from 0 to 199.
TEST_F(Jobs, PostedFromAnotherThreadRunOnTheMainThreadInPostOrder) {
    constexpr int kCount = 200;
    std::vector<int> ran;
    bool allOnMain = true;
    std::thread poster([this, &ran, &allOnMain] {
        for (int i = 0; i < kCount; ++i)
            World().Post([this, &ran, &allOnMain, i] {
                allOnMain = allOnMain && World().IsMainThread();
                ran.push_back(i);
            });
    });
    poster.join();
    EXPECT_TRUE(ran.empty());  // nothing runs before a frame
    rig.Step(1);
    std::vector<int> expected(kCount);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(ran, expected);
    EXPECT_TRUE(allOnMain);
}

// Posts racing with running frames still arrive whole and in order.
TEST_F(Jobs, PostsWhileFramesRunKeepTheirOrder) {
    constexpr int kCount = 2000;
    std::vector<int> ran;
    std::thread poster([this, &ran] {
        for (int i = 0; i < kCount; ++i) World().Post([&ran, i] { ran.push_back(i); });
    });
    const bool all = rig.StepUntil([&ran] { return ran.size() == static_cast<size_t>(kCount); }, 1000000);
    // The join stands before ASSERT_TRUE because that macro returns from the test on failure, and
    // destroying a std::thread that is still joinable terminates the program.
    poster.join();
    // One more frame after the join, so that a job run twice would show up as an extra element in
    // the comparison.
    rig.Step(1);
    ASSERT_TRUE(all);
    std::vector<int> expected(kCount);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(ran, expected);
}

TEST_F(Jobs, JobPostedByAJobOrAComponentRunsNextFrameBeforeUpdates) {
    World().Post([this] {
        Journal::Note("outer");
        World().Post([] { Journal::Note("inner"); });
    });
    Actor* actor = SpawnActor();
    actor->onUpdate = [this] {
        Journal::Note("update");
        // The frame check limits this to one post. It queues behind "inner", which was posted
        // while frame 1 was running its jobs, so frame 2 runs "inner" first.
        if (World().FrameCount() == 1) World().Post([] { Journal::Note("from update"); });
    };
    rig.Step(3);
    EXPECT_THAT(Journal::Take(),
                ElementsAre("outer@1", "update@1", "inner@2", "from update@2", "update@2", "update@3"));
}

TEST_F(Jobs, PostsAfterQuitAreDropped) {
    // Each job adds a different power of ten, so the sum tells which ones ran: 11 would mean the
    // post right after Quit() got in, 101 the one from the other thread.
    int ran = 0;
    World().Post([&ran] { ++ran; });  // before the request: runs in the quitting frame
    World().Quit();
    World().Post([&ran] { ran += 10; });
    std::thread late([this, &ran] { World().Post([&ran] { ran += 100; }); });
    late.join();
    rig.Step(1);
    EXPECT_TRUE(World().HasQuit());
    World().Post([&ran] { ran += 1000; });
    rig.Step(2);
    EXPECT_EQ(ran, 1);
}

TEST_F(Jobs, ThrowingJobIsLoggedAndTheOthersRun) {
    std::vector<int> ran;
    World().Post([&ran] { ran.push_back(1); });
    World().Post([] { throw std::runtime_error("job broke"); });
    World().Post([&ran] { ran.push_back(3); });
    // The update of this object shows that frame 1 went on past the job phase after the throw.
    Spawn("After");
    rig.Step(1);
    EXPECT_EQ(ran, (std::vector<int>{1, 3}));
    EXPECT_TRUE(rig.HasLog(LogLevel::Error, "job broke"));
    EXPECT_THAT(Journal::Starting("After:Update"), ElementsAre("After:Update@1"));
}

}  // namespace
}  // namespace core_test

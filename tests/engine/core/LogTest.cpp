// The log's once-a-run warnings: a key answers "first" once, and again only after a new run.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "tests/support/TestRig.h"

namespace {

TEST(LogFirstTime, AKeyIsFirstOnceAndAgainOnlyAfterTheKeysAreForgotten) {
    testing_support::TestRig rig;  // a new run: nothing asked about yet
    EXPECT_TRUE(engine::Log::FirstTime("layer:Fx"));
    EXPECT_FALSE(engine::Log::FirstTime("layer:Fx"));
    EXPECT_TRUE(engine::Log::FirstTime("layer:Ui"));
    engine::Log::ForgetFirstTimes();
    EXPECT_TRUE(engine::Log::FirstTime("layer:Fx"));
}

TEST(LogFirstTime, ThreadsAskingAtOnceGetOneFirst) {
    testing_support::TestRig rig;
    std::vector<int> firsts(8, 0);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < firsts.size(); ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) firsts[t] += engine::Log::FirstTime("key " + std::to_string(i)) ? 1 : 0;
        });
    for (auto& thread : threads) thread.join();
    int total = 0;
    for (int f : firsts) total += f;
    EXPECT_EQ(total, 200);
}

}  // namespace

// A save still waiting in its window when the game quits reaches the real game peer: on the
// game's own bootstrap list, with the server link's socket bound as the start-up binds it.

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/data/PPLevelData.h"
#include "game/data/PPRewardData.h"
#include "game/data/PlayerPrefsManager.h"
#include "game/frame/HomeScene.h"
#include "game/net/ServerCommunicator.h"
#include "tests/game/net/LinkFixture.h"
#include "tests/support/RecipeFixture.h"
#include "tests/support/ServerLinkSupport.h"

using namespace link_test;
using namespace Vorrendal;

// Uses a TestRig of its own instead of LinkRun, because the service must come from the game's
// bootstrap rather than from the fixture.
TEST(LinkQuit, APendingSaveLeavesForThePeerAsTheGameQuits) {
    auto peer = PeerLink::StartPeer();
    ASSERT_TRUE(peer->Ready()) << peer->Failure();
    testing_support::TestRig rig;
    rig.World().LoadScene(kHomeSceneName);
    rig.Step();
    testing_support::UseFixtureRecipes();
    // The address is set before the socket is bound, so the binding already finds this peer.
    testing_support::PointGameServerAt(peer->Port(), peer->CaFile());
    ASSERT_NE(testing_support::BindTemplateSocket(), nullptr);
    ServerCommunicator* link = ServerCommunicator::Instance();
    // Besides the connection, the guest creation must be answered, since the save is expected to
    // carry the new guest's id.
    ASSERT_TRUE(rig.PumpUntil([&] { return link->IsConnected() && link->dictTimeoutRoutines.empty(); }, 15s));

    PPRewardData::SetRecipeUnlockPP("Pizza", true);
    PPLevelData::setNextLevel(3);
    PlayerPrefsManager* manager = PlayerPrefsManager::Instance();
    manager->updateGemsBalance(40);
    manager->saveLevelStars(2, 3);
    // Ten frames are a sixth of a second: the save is still waiting and the peer has seen none, so
    // what arrives later was sent by the quit.
    rig.Step(10);
    ASSERT_TRUE(manager->isSavePending());
    EXPECT_EQ(peer->Count(NodePeer::Event("saveData")), 0u);
    rig.QuitAndStep();

    const auto save = peer->WaitFor(NodePeer::Event("saveData"), 5s);
    ASSERT_TRUE(save);
    const engine::Json payload = PayloadOf(*save);
    EXPECT_EQ(engine::GetString(engine::Find(payload, "id"), ""), "guest-1") << "the guest made at the connection";
    EXPECT_EQ(engine::GetInt(engine::Find(payload, "goldCoins"), 0), 40);
    // With 3 as the next level, two levels are listed; stars were saved for level 2 alone, so
    // level 1 stays at zero.
    EXPECT_EQ(engine::Dump(*engine::Find(payload, "levels")),
              R"([{"stars":0,"score":0,"goldenPin":false},{"stars":3,"score":0,"goldenPin":false}])");
    EXPECT_EQ(engine::Dump(*engine::Find(payload, "recipeUnlocked")), R"(["Pizza"])");
    // The quit must send the waiting save once, without a second copy.
    EXPECT_EQ(peer->Count(NodePeer::Event("saveData")), 1u);
    const auto gone = peer->WaitFor(NodePeer::Type("disconnection"), 5s);
    ASSERT_TRUE(gone);
    // This reason means the client sent a disconnect of its own rather than just dropping the
    // connection.
    EXPECT_EQ(engine::GetString(engine::Find(gone->json, "reason"), ""), "client namespace disconnect");
}

// Linked into every game test program: before each rig, the game's once-per-run state is put
// back, as a new run of the game has it.

#include "game/art/GameArt.h"
#include "game/frame/GameSettings.h"
#include "game/frame/ManagersManager.h"
#include "game/frame/Singleton.h"
#include "game/map/ChapterAssetsManager.h"
#include "game/net/ServerCommunicator.h"
#include "sdk/SocialNetwork.h"
#include "tests/support/TestRig.h"

namespace {

const bool kRegistered = [] {
    testing_support::TestRig::AddNewRunStep([] {
        // The game's look, as the program registers it at start-up (once a process).
        Vorrendal::RegisterGameArt();
        // Services destroyed or quit in an earlier world are there to be made again.
        Vorrendal::SingletonShutdowns::ClearAll();
        // The service templates are created again by the next bootstrap.
        Vorrendal::ManagersManager::ForgetInitialization();
        // Chapters loaded (and changed, such as their drawn chests) in an earlier world are read again.
        Vorrendal::ChapterAssetsManager::UnloadAll();
        // The server link's static lists start empty, and no social account is logged in.
        Vorrendal::ServerCommunicator::OnConnect.Clear();
        Vorrendal::ServerCommunicator::FacebookSaveLoaded.Clear();
        sdk::SocialNetwork::SetCurrentAccessToken(std::nullopt);
        // The game's settings are read again, so a test's changes end with it.
        Vorrendal::GameSettings::Forget();
    });
    return true;
}();

}  // namespace

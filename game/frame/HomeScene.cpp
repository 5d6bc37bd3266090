#include "game/frame/HomeScene.h"

#include "engine/core/World.h"
#include "game/data/PlayerPrefsManager.h"
#include "game/frame/BackgroundMusic.h"
#include "game/frame/ConfigurationHelper.h"
#include "game/frame/ManagersManager.h"
#include "game/frame/SoundSystem.h"
#include "game/map/RecipeManager.h"
#include "game/net/ServerCommunicator.h"

namespace Vorrendal {

void BuildHomeScene() {
    engine::World& world = engine::World::Current();
    engine::GameObject* bootstrap = world.CreateObject("ManagersManager");
    auto* managers = bootstrap->AddComponent<ManagersManager>();
    // The service templates, in creation order.
    managers->managers = {
        // Sound first: the services after it may already play effects while they start.
        engine::Templates::Load(SoundSystem::kTemplatePath),
        engine::Templates::Load(BackgroundMusic::kTemplatePath),
        engine::Templates::Load(ConfigurationHelper::kTemplatePath),
        // Quit notices follow creation order: the save front flushes its pending save while the
        // recipe book and the server link it needs are still there.
        engine::Templates::Load(PlayerPrefsManager::kTemplatePath),
        engine::Templates::Load(RecipeManager::kTemplatePath),
        engine::Templates::Load(ServerCommunicator::kTemplatePath),
    };
}

ENGINE_REGISTER_SCENE(kHomeSceneName, BuildHomeScene);

}  // namespace Vorrendal

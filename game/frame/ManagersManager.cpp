#include "game/frame/ManagersManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Vorrendal {

engine::Notice<> ManagersManager::Created;

void ManagersManager::OnCreated() {
    engine::World& world = GetGameObject()->GetWorld();
    if (!_initialized) {
        for (const engine::Template& tmpl : managers) {
            if (!tmpl) {
                engine::Log::Error("ManagersManager: service template '" + tmpl.Path() + "' couldn't be loaded");
                continue;
            }
            engine::GameObject* service = tmpl.Instantiate();
            if (!service) {
                engine::Log::Error("ManagersManager: service template '" + tmpl.Path() + "' built nothing");
                continue;
            }
            world.DontDestroyOnLoad(service);
        }
        _initialized = true;
        if (Created.HasHandlers()) Created.Raise();
    }
    world.Destroy(GetGameObject());
}

}  // namespace Vorrendal

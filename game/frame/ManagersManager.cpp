/*
 * On creation, instantiates the listed templates in order, keeps the results across scene loads,
 * raises Created and destroys its own object; a static flag makes later copies skip to the last
 * step.
 */
#include "game/frame/ManagersManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Vorrendal {

namespace {

const engine::LogArea kLog("ManagersManager: ");

}  // namespace

engine::Notice<> ManagersManager::Created;

void ManagersManager::OnCreated() {
    engine::World& world = GetGameObject()->GetWorld();
    if (!_initialized) {
        for (const engine::Template& tmpl : managers) {
            if (!tmpl) {
                kLog.Error("service template '" + tmpl.Path() + "' couldn't be loaded");
                // A bad template is skipped, so the services after it are still created.
                continue;
            }
            engine::GameObject* service = tmpl.Instantiate();
            if (!service) {
                kLog.Error("service template '" + tmpl.Path() + "' built nothing");
                continue;
            }
            world.DontDestroyOnLoad(service);
        }
        // Set before the raise, so a handler that asks IsInitialized gets true.
        _initialized = true;
        if (Created.HasHandlers()) Created.Raise();
    }
    world.Destroy(GetGameObject());
}

}  // namespace Vorrendal

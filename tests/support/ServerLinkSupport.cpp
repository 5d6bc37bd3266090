/*
 * Points the game's settings at a test server and hands the server link its socket, either a
 * scripted one made here or the component already on the link's first child. Both binders need the
 * ServerCommunicator to exist and return null without it.
 */
#include "tests/support/ServerLinkSupport.h"

#include "engine/core/GameObject.h"
#include "game/frame/GameSettings.h"
#include "game/net/ServerCommunicator.h"

namespace testing_support {

using Vorrendal::ServerCommunicator;

void PointGameServerAt(int port, const std::string& caFile, const std::string& host) {
    Vorrendal::GameSettings& settings = Vorrendal::GameSettings::Current();
    settings.gameServer.production = {"wss", host, port};
    settings.gameServer.development = {"wss", host, port};
    settings.caFile = caFile;
}

ScriptedSocketIO* BindScriptedSocket(TestRig& rig, bool open) {
    ServerCommunicator* link = ServerCommunicator::Instance();
    if (!link) return nullptr;
    PointGameServerAt(5000);
    engine::GameObject* object = rig.World().CreateObject("ScriptedSocket", link->GetGameObject());
    auto* scripted = object->AddComponent<ScriptedSocketIO>();
    link->setSocket(scripted);
    if (open) {
        // Opened only after the binding, so the service already holds the link when the notice is
        // raised.
        scripted->Open();
        rig.Step();
    }
    return scripted;
}

engine::SocketIOComponent* BindTemplateSocket() {
    ServerCommunicator* link = ServerCommunicator::Instance();
    // The child count is checked first because GetChild(0) needs at least one child.
    if (!link || link->GetGameObject()->ChildCount() == 0) return nullptr;
    engine::GameObject* child = link->GetGameObject()->GetChild(0);
    auto* component = child->GetComponent<engine::SocketIOComponent>();
    if (!component) return nullptr;
    child->SetActive(true);
    link->setSocket(component);
    return component;
}

}  // namespace testing_support

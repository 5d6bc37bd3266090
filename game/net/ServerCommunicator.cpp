#include "game/net/ServerCommunicator.h"

#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/json/Json.h"
#include "game/data/PPSaveData.h"
#include "game/frame/RecordLimit.h"

namespace Vorrendal {

namespace {
std::vector<ServerCommunicator::RecordedSave>& Saves() {
    static std::vector<ServerCommunicator::RecordedSave> saves;
    return saves;
}
}  // namespace

void ServerCommunicator::saveDataOnServer() {
    RecordLatest(Saves(), RecordedSave{engine::Time::GameTime(), engine::DumpWire(PPSaveData::getSavedData())});
    engine::Log::Info("ServerCommunicator: save recorded");
}

const std::vector<ServerCommunicator::RecordedSave>& ServerCommunicator::recordedSaves() { return Saves(); }

void ServerCommunicator::ForgetRecordedSaves() { Saves().clear(); }

ENGINE_REGISTER_TEMPLATE(ServerCommunicator::kTemplatePath, ServerCommunicator::BuildServiceObject);

}  // namespace Vorrendal

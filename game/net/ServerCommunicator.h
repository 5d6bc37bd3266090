#pragma once
// The game server link. For now it keeps what it would send: each save, built from the store at
// the moment it leaves, with the game time it left at.

#include <string>
#include <vector>

#include "game/frame/Singleton.h"

namespace Vorrendal {

class ServerCommunicator : public Singleton<ServerCommunicator> {
public:
    static constexpr const char* kTemplatePath = "Services/ServerCommunicator";

    struct RecordedSave {
        double gameTime = 0;
        std::string save;  // printed by the server's number rule
    };

    // Builds the whole save now and sends it.
    void saveDataOnServer();

    // The latest saves of this run (RecordLimit.h). Kept past the service's own end, so a save sent
    // while the game quits can still be read.
    static const std::vector<RecordedSave>& recordedSaves();
    // A new run starts with none.
    static void ForgetRecordedSaves();
};

}  // namespace Vorrendal

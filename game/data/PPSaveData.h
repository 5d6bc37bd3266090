#pragma once
// The server's copy of the player's progress: built whole from the store, and stored back from a
// server copy that was read whole first, in one batch, so a copy is never half applied. Also the
// first-launch defaults and the full wipe.

#include <optional>
#include <string>

#include "engine/json/Json.h"
#include "game/data/SDIUpdatedSaveData.h"

namespace Vorrendal {

struct GameConfiguration;

class PPSaveData {
public:
    // Built fresh from the store on every call. It holds ints only; it is printed for the server
    // through the number rule (engine::DumpWire).
    static engine::Json getSavedData();

    // Reads item 0's "data" of a server reply whole; none, after the line "Server save rejected: "
    // and the fault, when it does not read. Writes nothing.
    static std::optional<SDIUpdatedSaveData> parseSavedData(const engine::Json& reply);
    // The copy's writes in one batch; after the commit ESaveDataUpdated is raised (with no value)
    // and "Updated saved data" logged. Queues no server save and deletes nothing first.
    static void applySavedData(const SDIUpdatedSaveData& copy);
    // The same writes without a batch of their own or the notice.
    static void writeSavedData(const SDIUpdatedSaveData& copy);
    // Parse, then apply: whether the copy is now stored.
    static bool updateSavedData(const engine::Json& reply);
    // A social login that found an existing account: only for a copy that reads, one batch that
    // wipes the store, stores the server's guest id, then the social id, then the copy. A rejected
    // copy wipes nothing and stores no id. Whether the copy is now stored.
    static bool replaceSavedData(const engine::Json& reply, const GameConfiguration& gameConfig,
                                 const std::string& guestID, const std::string& fbID);

    static void initializeSaveData(const GameConfiguration& gameConfig);
    static bool isSaveDataInitialized();
    // Every key deleted, then the first-launch defaults, in one batch. The device id is kept
    // outside the store and stays.
    static void resetSavedData(const GameConfiguration& gameConfig);
};

}  // namespace Vorrendal

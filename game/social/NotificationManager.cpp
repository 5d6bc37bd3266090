#include "game/social/NotificationManager.h"

#include "engine/core/Log.h"

namespace Vorrendal {

namespace {

const engine::LogArea kLog("NotificationManager: ");

}  // namespace

void NotificationManager::SendNotifications() {
    kLog.Info("local notifications are not available; nothing scheduled");
}

}  // namespace Vorrendal

#include "game/social/NotificationManager.h"

#include "engine/core/Log.h"

namespace Vorrendal {

void NotificationManager::SendNotifications() {
    engine::Log::Info("NotificationManager: local notifications are not available; nothing scheduled");
}

}  // namespace Vorrendal

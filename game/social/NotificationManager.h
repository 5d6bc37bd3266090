#pragma once
// The local notifications service. Until the notifications are built it only says so.

#include "game/frame/Singleton.h"

namespace Vorrendal {

class NotificationManager : public Singleton<NotificationManager> {
public:
    // Schedules the game's local notifications from the stored state.
    void SendNotifications();
};

}  // namespace Vorrendal

#pragma once
// The small connection icon: when it starts it shows the connected sprite while the server link
// is connected, else the disconnected one. It does not follow later changes.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Image;
}

namespace Vorrendal {

class ServerCommunicator;

class SocketState : public engine::Component {
public:
    engine::Ref<engine::ui::Image> UIImage;
    std::string spriteWifiConnected = "icon/wifiConnected";
    std::string spriteWifiDisconnected = "icon/wifiDisconnected";
    engine::Ref<ServerCommunicator> serverCommunicator;

    // Each shows its sprite when the image is set.
    void setSocketConnected();
    void setSocketDisconnected();

protected:
    void OnStarted() override;
};

}  // namespace Vorrendal

/*
 * Chooses the connection icon's sprite once, when the component starts, from the state the
 * communicator reports at that moment.
 */
#include "game/net/SocketState.h"

#include "engine/ui/Image.h"
#include "game/net/ServerCommunicator.h"

namespace Vorrendal {

void SocketState::OnStarted() {
    serverCommunicator = ServerCommunicator::IsShuttingDown() ? nullptr : ServerCommunicator::Instance();
    const ServerCommunicator* link = serverCommunicator.Get();
    // A null link, as during shutdown, counts as disconnected.
    if (link && link->IsConnected())
        setSocketConnected();
    else
        setSocketDisconnected();
}

void SocketState::setSocketConnected() {
    if (engine::ui::Image* image = UIImage.Get()) image->SetSprite(spriteWifiConnected);
}

void SocketState::setSocketDisconnected() {
    if (engine::ui::Image* image = UIImage.Get()) image->SetSprite(spriteWifiDisconnected);
}

}  // namespace Vorrendal

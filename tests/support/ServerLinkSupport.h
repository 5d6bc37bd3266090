#pragma once
// The game's server link in tests: the settings pointed at a test server, and a socket bound the
// way the start-up binds it (a scripted one on a child of the service's object, or the template's
// own component).

#include <string>

#include "engine/net/SocketIOComponent.h"
#include "tests/support/ScriptedSocketIO.h"
#include "tests/support/TestRig.h"

namespace testing_support {

// Both game-server entries at the address, over wss, so the entry either build chooses passes its
// check; caFile is the test authority of a TLS peer.
void PointGameServerAt(int port, const std::string& caFile = "", const std::string& host = "127.0.0.1");

// A scripted link on a new child of the server link's object, bound by setSocket. With `open` it
// is opened and the frame that handles the open has run.
ScriptedSocketIO* BindScriptedSocket(TestRig& rig, bool open = true);

// The template's component on the server link's first child: the object activated and the
// component bound, as the start-up does. Null when the service has no such child.
engine::SocketIOComponent* BindTemplateSocket();

}  // namespace testing_support

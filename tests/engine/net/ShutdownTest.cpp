// Destroying the socket returns promptly in every state, leaves no thread behind, and nothing it
// started runs afterwards.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "tests/engine/net/SocketFixture.h"

namespace net_test {
namespace {

using testing_support::NodePeer;

// A port that accepts connections (the kernel completes them) and never says a word.
class SilentListener {
public:
    SilentListener() {
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(fd_, 16) != 0 ||
            getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            return;
        port_ = ntohs(address.sin_port);
    }
    ~SilentListener() {
        if (fd_ >= 0) close(fd_);
    }
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;
    int Port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// A loopback port nobody listens on.
int ClosedPort() {
    SilentListener taken;
    return taken.Port();  // free again once the listener is gone
}

std::string Url(const char* scheme, const char* host, int port) {
    return std::string(scheme) + "://" + host + ":" + std::to_string(port) + "/socket.io/?EIO=4&transport=websocket";
}

class Shutdown : public SocketTest {
protected:
    // Counts the threads there are before the client's.
    void Begin(const std::string& url, int reconnectDelayMs = 100) {
        threadsBefore = ThreadCount();
        Start(url, reconnectDelayMs);
    }

    // Destroys the socket in the state it is in and checks what must hold afterwards.
    void DestroyAndCheck() {
        int calls = 0;
        if (socket->IsConnected()) socket->Emit("pending", engine::Json::object(), [&calls](const engine::Json&) { ++calls; });
        const auto took = DestroySocket();
        EXPECT_LE(took, 1500ms);
        const size_t before = notices.size();
        rig.PumpFor(300ms);
        EXPECT_EQ(notices.size(), before);
        EXPECT_EQ(calls, 0);
        // Name lookups run on short-lived threads of their own; they end by themselves.
        EXPECT_TRUE(PumpUntil([&] { return ThreadCount() <= threadsBefore; }, 3s))
            << ThreadCount() << " threads, " << threadsBefore << " before";
    }

    int threadsBefore = 0;
};

TEST_F(Shutdown, NeverConnected) {
    threadsBefore = ThreadCount();
    socket->SetUrl(Url("ws", "127.0.0.1", 1));
    socket->Initialise();
    DestroyAndCheck();
}

TEST_F(Shutdown, WhileResolvingAName) {
    Begin(Url("ws", "localhost", ClosedPort()));
    DestroyAndCheck();
}

// A peer that accepts and never answers: ws waits for the upgrade, wss in the TLS handshake.
TEST_F(Shutdown, WhileAnAcceptedAttemptWaitsForTheUpgradeOrTheTlsHandshake) {
    for (const char* scheme : {"ws", "wss"}) {
        SCOPED_TRACE(scheme);
        SilentListener silent;
        ASSERT_GT(silent.Port(), 0);
        if (!socket) MakeSocket();
        Begin(Url(scheme, "127.0.0.1", silent.Port()));
        rig.PumpFor(200ms);
        EXPECT_EQ(Count("error"), 0);
        DestroyAndCheck();
    }
}

TEST_F(Shutdown, InTheWaitBeforeARetry) {
    Begin(Url("ws", "127.0.0.1", ClosedPort()), 60000);
    ASSERT_TRUE(WaitFor("error"));
    DestroyAndCheck();
}

TEST_F(Shutdown, OpenWithAcksPending) {
    auto peer = StartPeer("raw-peer.js", {});
    ASSERT_TRUE(peer->Ready()) << peer->Failure();
    ASSERT_TRUE(peer->Command({{"cmd", "acks"}, {"mode", "hold"}}));
    Begin(peer->Url());
    ASSERT_TRUE(WaitFor("open"));
    DestroyAndCheck();
    // It said goodbye before it went.
    EXPECT_TRUE(peer->WaitFor([](const engine::Json& r) { return engine::GetString(engine::Find(r, "text"), "") == "41"; }, 2s));
}

TEST_F(Shutdown, OpenToAPeerThatStoppedReading) {
    auto peer = StartPeer("raw-peer.js", {});
    ASSERT_TRUE(peer->Ready()) << peer->Failure();
    Begin(peer->Url());
    ASSERT_TRUE(WaitFor("open"));
    ASSERT_TRUE(peer->Command({{"cmd", "freeze"}}));
    DestroyAndCheck();
}

}  // namespace
}  // namespace net_test

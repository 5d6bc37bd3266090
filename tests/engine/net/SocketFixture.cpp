/*
 * Drives a socket component through the rig's world and keeps a log of its open, close and error
 * notices for tests to query. The constructor makes the first socket, so a test calls Start, pumps
 * frames until a notice or answer arrives, then reads the log through Count, Of or Names.
 * DestroySocket leaves the pointers null, so MakeSocket has to run before Start is used again.
 */
#include "tests/engine/net/SocketFixture.h"

#include <filesystem>
#include <thread>

namespace net_test {

int ThreadCount() {
    // A sanitizer's runtime starts a helper thread of its own with the first thread made: make one
    // first, so the count holds only what the code under test leaves behind.
    static const bool warmed = [] {
        std::thread([] {}).join();
        return true;
    }();
    (void)warmed;
    int n = 0;
    // The error_code overloads do not throw: if the directory cannot be opened the count is 0. The
    // calling thread has an entry too, so compare counts rather than expect 0.
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator("/proc/self/task", ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
        ++n;
    return n;
}

SocketTest::SocketTest() { MakeSocket(); }

// Replaces object and socket without clearing notices, so counts run on from one socket to the
// next.
void SocketTest::MakeSocket() {
    object = rig.World().CreateObject("Socket");
    socket = object->AddComponent<engine::SocketIOComponent>();
    for (const char* name : {"open", "close", "error"})
        socket->On(name, [this](const engine::SocketIONotice& n) {
            notices.push_back(Noted{n, Clock::now(), socket->IsConnected(), socket->Id()});
        });
}

void SocketTest::Start(const std::string& url, int reconnectDelayMs, int connectTimeoutMs, const std::string& caFile) {
    socket->SetUrl(url);
    socket->SetCaFile(caFile);
    socket->SetConnectTimeout(connectTimeoutMs);
    socket->Initialise();
    socket->SetReconnectDelay(reconnectDelayMs);
    socket->SetAutoConnect(true);
    socket->Connect();
}

int SocketTest::Count(const std::string& notice) const {
    int n = 0;
    for (const Noted& x : notices)
        if (x.notice.name == notice) ++n;
    return n;
}

std::vector<Noted> SocketTest::Of(const std::string& notice) const {
    std::vector<Noted> out;
    for (const Noted& x : notices)
        if (x.notice.name == notice) out.push_back(x);
    return out;
}

std::vector<std::string> SocketTest::Names() const {
    std::vector<std::string> out;
    for (const Noted& x : notices) out.push_back(x.notice.name);
    return out;
}

std::optional<engine::Json> SocketTest::Request(const std::string& event, const engine::MaybeJson& data,
                                                std::chrono::milliseconds cap) {
    std::optional<engine::Json> answer;
    socket->Emit(event, data, [&answer](const engine::Json& args) { answer = args; });
    PumpUntil([&] { return answer.has_value(); }, cap);
    return answer;
}

std::chrono::milliseconds SocketTest::DestroySocket() {
    const Clock::time_point start = Clock::now();
    rig.World().Destroy(object);
    rig.Step();
    // The frame above carried out the destruction, so the old pointers must not be used again.
    object = nullptr;
    socket = nullptr;
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
}

std::unique_ptr<testing_support::NodePeer> StartPeer(const std::string& script, std::vector<std::string> args) {
    return std::make_unique<testing_support::NodePeer>(script, std::move(args));
}

// For 4217["createGuest"] the digits end at index 4 and "17" gives 17; for 42["saveData"] end
// stays at 2 and there is no id. An id of 0 is a value, not an absence.
std::optional<uint64_t> AckIdOf(const std::string& frame) {
    if (!frame.starts_with("42")) return std::nullopt;
    size_t end = 2;
    while (end < frame.size() && frame[end] >= '0' && frame[end] <= '9') ++end;
    if (end == 2) return std::nullopt;
    return std::stoull(frame.substr(2, end - 2));
}

}  // namespace net_test

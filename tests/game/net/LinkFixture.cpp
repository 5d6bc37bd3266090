/*
 * Drives the game's server link against a separate Node peer and collects what each side saw. A
 * test starts a peer, then Connect points the game at its port and certificate file, makes the
 * service if there is none yet, binds the socket and runs frames until the link is up. Answers and
 * Listener record what reaches the game, while the event helpers read the peer's records. Waits
 * run frames instead of blocking, because replies are handled in them, and each ends at its cap.
 */
#include "tests/game/net/LinkFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Templates.h"
#include "tests/support/ServerLinkSupport.h"

namespace link_test {

using Vorrendal::ServerCommunicator;

// The callback holds `this`, so the Answers object must stay in place while a reply can still
// arrive. Both vectors grow together: at[i] is the game time of calls[i].
Vorrendal::ServerCommunicator::ReplyCallback Answers::Callback() {
    return [this](const engine::Json& answer) {
        calls.push_back(answer);
        at.push_back(engine::Time::GameTime());
    };
}

std::string Answers::Status(size_t i) const {
    // A reply that has not come reads as an empty status, so tests can compare without checking
    // the count first.
    if (i >= calls.size()) return "";
    return engine::GetString(engine::Find(engine::At(calls[i], 0), "status"), "");
}

std::vector<std::string> MembersOf(const engine::Json& object) {
    std::vector<std::string> names;
    if (object.is_object())
        for (const auto& member : object.items()) names.push_back(member.key());
    return names;
}

Listener::Listener(Vorrendal::JSONEvent& list) : list_(list) {
    token_ = list_.Add([this](const engine::MaybeJson& value) { values.push_back(value); });
}

// Ends the subscription, whose callback holds `this`; the list must therefore outlive the
// listener.
Listener::~Listener() { list_.Remove(token_); }

std::unique_ptr<NodePeer> LinkRun::StartPeer(std::vector<std::string> extra) {
    std::vector<std::string> args = {"--tls", "good", "--ping-interval", "200", "--ping-timeout", "400"};
    args.insert(args.end(), extra.begin(), extra.end());
    return std::make_unique<NodePeer>("game-peer.js", std::move(args));
}

ServerCommunicator* LinkRun::MakeService() {
    engine::Templates::Load(ServerCommunicator::kTemplatePath).Instantiate();
    link = ServerCommunicator::Instance();
    return link;
}

bool LinkRun::Connect(NodePeer& peer, std::chrono::milliseconds cap) {
    testing_support::PointGameServerAt(peer.Port(), peer.CaFile());
    // An existing service is kept, so connecting again reuses it and only binds the socket anew.
    if (!link && !MakeService()) return false;
    socket = testing_support::BindTemplateSocket();
    if (!socket) return false;
    return PumpUntil([this] { return link->IsConnected(); }, cap);
}

std::optional<NodePeer::Record> LinkRun::WaitEvent(NodePeer& peer, const std::string& name, size_t from,
                                                    std::chrono::milliseconds cap) {
    std::optional<NodePeer::Record> found;
    // Frames go on meanwhile, so answers keep being handled.
    PumpUntil(
        [&] {
            // `from` is zero-based, so 1 returns the second match. Each pass scans all records
            // from the start, hence the count restarts here.
            size_t seen = 0;
            for (const NodePeer::Record& r : peer.Records()) {
                if (!NodePeer::Event(name)(r.json)) continue;
                if (seen++ == from) {
                    found = r;
                    return true;
                }
            }
            return false;
        },
        cap);
    return found;
}

std::vector<std::string> LinkRun::EventNamesOf(const NodePeer& peer, const std::string& connectionId) {
    std::vector<std::string> names;
    for (const NodePeer::Record& r : peer.Records())
        if (NodePeer::Type("event")(r.json) && engine::GetString(engine::Find(r.json, "id"), "") == connectionId)
            names.push_back(engine::GetString(engine::Find(r.json, "name"), ""));
    return names;
}

size_t LinkRun::EventCount(NodePeer& peer, const std::string& name) const { return peer.Count(NodePeer::Event(name)); }

bool LinkRun::SetMode(NodePeer& peer, const std::string& event, engine::Json mode) {
    // Written after the caller's members, so a `cmd` or `event` already in the mode is
    // overwritten.
    mode["cmd"] = "mode";
    mode["event"] = event;
    return peer.Command(std::move(mode));
}

engine::Json LinkRun::Ask(const std::function<void(ServerCommunicator::ReplyCallback)>& send,
                           std::chrono::milliseconds cap) {
    Answers answers;
    send(answers.Callback());
    PumpUntil([&] { return !answers.calls.empty(); }, cap);
    // With no answer before the cap the result is a default Json.
    return answers.calls.empty() ? engine::Json() : answers.calls.front();
}

engine::Json PayloadOf(const NodePeer::Record& record) {
    const engine::Json* payload = engine::Find(record.json, "payload");
    return payload ? *payload : engine::Json();
}

std::vector<std::string> RawMembersOf(const NodePeer::Record& record) {
    // "42<ack id>[name, data]"
    const std::string raw = engine::GetString(engine::Find(record.json, "raw"), "");
    // Searching for the bracket skips an ack id of any length: 4217["save",{"a":1}] is cut at
    // index 4, and the result is the single name a. Text without a bracket, with broken JSON or
    // without a second element gives an empty list.
    const size_t open = raw.find('[');
    if (open == std::string::npos) return {};
    const engine::ParseResult parsed = engine::ParseJson(std::string_view(raw).substr(open));
    if (!parsed.Ok()) return {};
    const engine::Json* data = engine::At(parsed.value, 1);
    return data ? MembersOf(*data) : std::vector<std::string>{};
}

}  // namespace link_test

#pragma once
// A Socket.IO link whose every notice and answer the test raises by hand, including what no real
// client does (an "open" without an id, a second "open"). It keeps each emit in order, with the
// game time it left at; an emit while not connected is kept too, marked, and its handler dropped
// as the real client drops it. The list outlives the link (SharedEmits), so what left while the
// game quit can still be read.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/SocketIOLink.h"

namespace testing_support {

class ScriptedSocketIO final : public engine::SocketIOLink {
public:
    struct Sent {
        std::string event;
        engine::MaybeJson data;
        bool askedAck = false;
        bool connected = false;  // sent while connected; otherwise the real client drops it
        double gameTime = 0;
    };
    using SentList = std::vector<Sent>;

    void Initialise() override { ++initialiseCalls; }
    void Connect() override { ++connectCalls; }
    void Close() override { ++closeCalls; }
    void Emit(const std::string& event, const engine::MaybeJson& data, AckHandler onAck = {}) override;

    // "open" with the connection marked connected and its id set.
    void Open(std::string id = "scripted-id") { NoticeOpen(std::move(id)); }
    // "open" as it stands: with no id set, or a second time while connected.
    void RaiseOpen() { Raise("open", ""); }
    // "close": not connected, no id, every pending handler dropped uncalled.
    void Drop(const std::string& reason = "transport close");
    void Fail(const std::string& text = "connection refused") { NoticeError(text); }

    const SentList& Emits() const { return *emits_; }
    std::shared_ptr<const SentList> SharedEmits() const { return emits_; }
    // The emits of one event, in order.
    std::vector<Sent> EmitsOf(const std::string& event) const;
    // Calls the pending handler of emit `index` with the arguments; false when it has none (no
    // ack asked, answered already, or dropped).
    bool Answer(size_t index, const engine::Json& args);
    // Answers the last pending emit of the event.
    bool AnswerLast(const std::string& event, const engine::Json& args);
    size_t PendingAnswers() const;

    int initialiseCalls = 0;
    int connectCalls = 0;
    int closeCalls = 0;

private:
    std::shared_ptr<SentList> emits_ = std::make_shared<SentList>();
    std::vector<AckHandler> handlers_;  // by emit index; empty once called or dropped
};

}  // namespace testing_support

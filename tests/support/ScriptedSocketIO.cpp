/*
 * Keeps two lists that grow in step, the emits and their ack handlers, so one index names both.
 * Drop and Answer empty a handler's slot but never remove it, which keeps earlier indexes valid.
 */
#include "tests/support/ScriptedSocketIO.h"

#include <utility>

#include "engine/core/Time.h"

namespace testing_support {

void ScriptedSocketIO::Emit(const std::string& event, const engine::MaybeJson& data, AckHandler onAck) {
    const bool connected = IsConnected();
    emits_->push_back(Sent{event, data, static_cast<bool>(onAck), connected, engine::Time::GameTime()});
    handlers_.push_back(connected ? std::move(onAck) : AckHandler{});
}

void ScriptedSocketIO::Drop(const std::string& reason) {
    for (AckHandler& h : handlers_) h = {};
    NoticeClose(reason);
}

std::vector<ScriptedSocketIO::Sent> ScriptedSocketIO::EmitsOf(const std::string& event) const {
    std::vector<Sent> out;
    for (const Sent& e : *emits_)
        if (e.event == event) out.push_back(e);
    return out;
}

bool ScriptedSocketIO::Answer(size_t index, const engine::Json& args) {
    if (index >= handlers_.size() || !handlers_[index]) return false;
    // Taken out and the slot cleared before the call, so a handler that emits again may grow the
    // list, and a second answer to this index returns false.
    AckHandler handler = std::move(handlers_[index]);
    handlers_[index] = {};
    handler(args);
    return true;
}

bool ScriptedSocketIO::AnswerLast(const std::string& event, const engine::Json& args) {
    // Tests before it decrements, so an empty list ends at once and the unsigned index never
    // wraps.
    for (size_t i = emits_->size(); i-- > 0;)
        if ((*emits_)[i].event == event && handlers_[i]) return Answer(i, args);
    return false;
}

size_t ScriptedSocketIO::PendingAnswers() const {
    size_t n = 0;
    for (const AckHandler& h : handlers_)
        if (h) ++n;
    return n;
}

}  // namespace testing_support

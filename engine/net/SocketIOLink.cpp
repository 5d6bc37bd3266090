/*
 * Keeps the connection state and raises notices to their registered handlers. On and Raise both
 * look names up through Find, so they accept the same set.
 */
#include "engine/net/SocketIOLink.h"

#include "engine/core/Log.h"

namespace engine {

NoticeToken SocketIOLink::On(std::string_view notice, NoticeHandler handler) {
    Notice<const SocketIONotice&>* list = Find(notice);
    if (!list) {
        Log::Error("Socket.IO: no notice named \"" + std::string(notice) + "\"");
        return 0;
    }
    return list->Add(std::move(handler));
}

void SocketIOLink::NoticeOpen(std::string id) {
    connected_ = true;
    id_ = std::move(id);
    Raise("open", "");
}

void SocketIOLink::NoticeClose(const std::string& reason) {
    // The id is already empty when "close" handlers run; one that needs it must have saved it at
    // "open".
    ForgetConnection();
    Raise("close", reason);
}

void SocketIOLink::NoticeError(const std::string& text) { Raise("error", text); }

void SocketIOLink::Raise(std::string_view notice, const std::string& data) {
    // An unknown name is ignored here without a log line, unlike in On.
    if (Notice<const SocketIONotice&>* list = Find(notice)) list->Raise(SocketIONotice{std::string(notice), data});
}

void SocketIOLink::ForgetConnection() {
    connected_ = false;
    id_.clear();
}

Notice<const SocketIONotice&>* SocketIOLink::Find(std::string_view notice) {
    if (notice == "open") return &open_;
    if (notice == "close") return &close_;
    if (notice == "error") return &error_;
    return nullptr;
}

}  // namespace engine

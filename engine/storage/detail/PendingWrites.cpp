/*
 * Folds writes into one last write per key, plus a flag for a delete of all keys that counts as
 * coming before them. Apply merges a later group, and Find answers reads from the same map and
 * flag.
 */
#include "engine/storage/detail/PendingWrites.h"

#include <utility>

namespace engine::detail {

const PendingWrites::Write PendingWrites::kAbsent;

void PendingWrites::Set(std::string_view key, PrefsValue value) {
    const auto it = writes_.find(key);
    if (it == writes_.end())
        writes_.emplace(std::string(key), std::move(value));
    else
        it->second = std::move(value);
}

void PendingWrites::Delete(std::string_view key) {
    const auto it = writes_.find(key);
    if (it == writes_.end())
        writes_.emplace(std::string(key), std::nullopt);
    else
        it->second.reset();
}

void PendingWrites::DeleteAll() {
    writes_.clear();
    deletesAll_ = true;
}

void PendingWrites::Apply(const PendingWrites& later) {
    // This must come before the loop; after it, it would erase the later writes just copied in.
    if (later.deletesAll_) DeleteAll();
    for (const auto& [key, write] : later.writes_) writes_.insert_or_assign(key, write);
}

void PendingWrites::Clear() {
    writes_.clear();
    deletesAll_ = false;
}

const PendingWrites::Write* PendingWrites::Find(std::string_view key) const {
    if (const auto it = writes_.find(key); it != writes_.end()) return &it->second;
    // After a delete of all keys, an unlisted key is known to be absent, so the caller must not
    // ask the file.
    return deletesAll_ ? &kAbsent : nullptr;
}

std::vector<std::string> PendingWrites::Keys(std::size_t most) const {
    std::vector<std::string> keys;
    for (const auto& [key, write] : writes_) {
        if (keys.size() >= most) break;
        keys.push_back(key);
    }
    return keys;
}

}  // namespace engine::detail

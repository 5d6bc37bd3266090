#pragma once
// Writes held in memory, in the order that matters: "delete every key" first, when it was asked,
// then one last write per key. Holds a batch until it ends, and whatever could not be committed
// yet; reads look here before they look in the file.

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/detail/PrefsFileReader.h"

namespace engine::detail {

class PendingWrites {
public:
    // A key's last write: a value, or nothing for a delete.
    using Write = std::optional<PrefsValue>;
    using Writes = std::map<std::string, Write, std::less<>>;

    void Set(std::string_view key, PrefsValue value);
    void Delete(std::string_view key);
    void DeleteAll();
    // Later writes over these: theirs replace ours key by key, and their "delete every key" ours.
    void Apply(const PendingWrites& later);
    void Clear();

    bool Empty() const { return !deletesAll_ && writes_.empty(); }
    bool DeletesAll() const { return deletesAll_; }
    const Writes& Entries() const { return writes_; }
    // What these writes say of a key: null when they say nothing (look further down); otherwise
    // the key's write, whose empty value means it is absent.
    const Write* Find(std::string_view key) const;
    // The keys written (for a log line), at most `most` of them.
    std::vector<std::string> Keys(std::size_t most) const;
    std::size_t Count() const { return writes_.size() + (deletesAll_ ? 1 : 0); }

private:
    bool deletesAll_ = false;
    Writes writes_;
    static const Write kAbsent;
};

}  // namespace engine::detail

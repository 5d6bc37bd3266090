#pragma once
// The records the game keeps of what it did, for its tools and tests, hold only the latest
// entries: a long session must not grow them without end.

#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace Vorrendal {

inline constexpr std::size_t kRecordLimit = 1024;

// Appends `entry`; a record that is full first drops its older half.
template <class T> void RecordLatest(std::vector<T>& record, T entry) {
    if (record.size() >= kRecordLimit) {
        const auto dropped = static_cast<std::ptrdiff_t>(record.size() - kRecordLimit / 2);
        record.erase(record.begin(), std::next(record.begin(), dropped));
    }
    record.push_back(std::move(entry));
}

}  // namespace Vorrendal

/*
 * Keeps preferences as typed values in an in-memory container. Setters go through Put and getters
 * through Find, and a getter falls back to the caller's default when the key is absent or holds
 * another type.
 */
#include "engine/storage/MemoryPrefsStore.h"

namespace engine {

template <class T> const T* MemoryPrefsStore::Find(std::string_view key) const {
    const auto it = values_.find(key);
    // Types are not converted: after SetInt("a", 1), GetFloat("a", 0.5f) returns 0.5. The pointer
    // refers into values_, so use it before the entry changes.
    return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
}

void MemoryPrefsStore::Put(std::string_view key, Value value) {
    const auto it = values_.find(key);
    if (it == values_.end())
        values_.emplace(std::string(key), std::move(value));
    else
        it->second = std::move(value);
}

int32_t MemoryPrefsStore::GetInt(std::string_view key, int32_t defaultValue) const {
    const int32_t* v = Find<int32_t>(key);
    return v ? *v : defaultValue;
}

float MemoryPrefsStore::GetFloat(std::string_view key, float defaultValue) const {
    const float* v = Find<float>(key);
    return v ? *v : defaultValue;
}

std::string MemoryPrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const std::string* v = Find<std::string>(key);
    return v ? *v : std::string(defaultValue);
}

void MemoryPrefsStore::SetInt(std::string_view key, int32_t value) { Put(key, value); }
void MemoryPrefsStore::SetFloat(std::string_view key, float value) { Put(key, value); }
void MemoryPrefsStore::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }

// Ignores the stored type, so this can be true while GetInt still returns its default.
bool MemoryPrefsStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void MemoryPrefsStore::DeleteKey(std::string_view key) {
    const auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

void MemoryPrefsStore::DeleteAll() { values_.clear(); }

}  // namespace engine

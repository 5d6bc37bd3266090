#pragma once
// The key-value store kept in memory only: the tests' store, and the program's for a run whose
// file cannot be used.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "engine/storage/PrefsStore.h"

namespace engine {

class MemoryPrefsStore final : public PrefsStore {
public:
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue) const override;
    using PrefsStore::GetString;

    void SetInt(std::string_view key, int32_t value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;

    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;

private:
    using Value = std::variant<int32_t, float, std::string>;
    template <class T> const T* Find(std::string_view key) const;
    void Put(std::string_view key, Value value);

    std::map<std::string, Value, std::less<>> values_;
};

}  // namespace engine

#pragma once
// The key-value store kept in memory only: the tests' store, and the program's for a run whose
// file cannot be used. It cannot hold writes back: inside a batch they apply at once, and the
// batch's actions run when it ends.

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

    using Value = std::variant<int32_t, float, std::string>;
    using Values = std::map<std::string, Value, std::less<>>;
    // Every key with its value, for a test to compare whole stores.
    const Values& AllValues() const { return values_; }

private:
    template <class T> const T* Find(std::string_view key) const;
    void Put(std::string_view key, Value value);

    Values values_;
};

}  // namespace engine

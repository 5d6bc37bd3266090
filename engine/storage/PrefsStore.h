#pragma once
// The persistent key-value store of the player's settings and progress: int, float and text
// values under text keys. A read of a missing key, or of a key holding another type, returns the
// caller's default. A set of another type replaces the value. Writes are committed at once.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class PrefsStore {
public:
    virtual ~PrefsStore() = default;

    virtual int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const = 0;
    virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue) const = 0;
    // Without a default an absent key reads "".
    std::string GetString(std::string_view key) const { return GetString(key, std::string_view()); }

    virtual void SetInt(std::string_view key, int32_t value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;

    virtual bool HasKey(std::string_view key) const = 0;  // for a value of any type
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;

    // The store of this process (a memory store until one is installed). Main thread only.
    static PrefsStore& Current();
    // Replaces the store, destroying (and so closing) the one installed before; null installs an
    // empty memory store.
    static void Install(std::unique_ptr<PrefsStore> store);
};

}  // namespace engine

#pragma once
// Small helpers shared by the stored-data accessors: key building and the flag rule.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/platform/DecimalText.h"
#include "engine/storage/PrefsStore.h"

namespace Vorrendal::prefs {

inline engine::PrefsStore& Store() { return engine::PrefsStore::Current(); }

inline std::string Key(std::string_view prefix, int number) { return std::string(prefix) + std::to_string(number); }
inline std::string Key(std::string_view prefix, std::string_view suffix) {
    return std::string(prefix) + std::string(suffix);
}

// A flag reads true only when the stored int is exactly 1.
inline bool GetFlag(std::string_view key, int32_t defaultValue = 0) { return Store().GetInt(key, defaultValue) == 1; }
inline void SetFlag(std::string_view key, bool value) { Store().SetInt(key, value ? 1 : 0); }

// A moment stored as decimal Unix seconds. Only the accessors write these texts, so one that does
// not parse is damage: it reads as 0 (long past) with a warning.
inline int64_t GetStoredSeconds(std::string_view key, std::string_view what) {
    const std::string text = Store().GetString(key, "0");
    const std::optional<int64_t> value = engine::DecimalText::ParseInt64(text);
    if (!value) {
        engine::Log::Warning("Stored " + std::string(what) + " " + engine::PrefsStore::Printable(text) +
                             " is not a number; reading it as 0");
        return 0;
    }
    return *value;
}
inline void SetStoredSeconds(std::string_view key, int64_t seconds) {
    Store().SetString(key, engine::DecimalText::Format(seconds));
}

}  // namespace Vorrendal::prefs

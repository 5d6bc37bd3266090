/*
 * Sends log text to one process-wide sink, or to standard error when none is set. The level
 * functions go through Write, which checks the switch without locking and then holds the sink
 * mutex during the call, so sink calls never overlap. A separate key set with its own mutex
 * remembers which one-time warnings were already asked about.
 */
#include "engine/core/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <set>
#include <string>

namespace engine {

const char* LogLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info: return "Info";
    case LogLevel::Warning: return "Warning";
    case LogLevel::Error: return "Error";
    }
    // Reached only by a value cast from outside the enumerators.
    return "?";
}

namespace {

std::mutex& SinkMutex() {
    static std::mutex m;
    return m;
}

LogSink& Sink() {
    static LogSink sink;
    return sink;
}

std::atomic<bool>& Enabled() {
    static std::atomic<bool> enabled{true};
    return enabled;
}

void DefaultSink(LogLevel level, std::string_view text) {
    const char* prefix = level == LogLevel::Info ? "[I] " : level == LogLevel::Warning ? "[W] " : "[E] ";
    // The explicit length is needed because a string_view may lack a terminating null.
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
}

}  // namespace

namespace Log {

void Write(LogLevel level, std::string_view text) {
    if (!Enabled().load(std::memory_order_relaxed)) return;
    // Not recursive: a sink must not log or call SetSink itself, as it would lock this mutex
    // again.
    std::lock_guard lock(SinkMutex());
    if (Sink())
        Sink()(level, text);
    else
        DefaultSink(level, text);
}

void Info(std::string_view text) { Write(LogLevel::Info, text); }
void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Error(std::string_view text) { Write(LogLevel::Error, text); }

void SetSink(LogSink sink) {
    std::lock_guard lock(SinkMutex());
    Sink() = std::move(sink);
}

void SetEnabled(bool enabled) { Enabled().store(enabled); }
bool IsEnabled() { return Enabled().load(); }

namespace {
struct SeenKeys {
    std::mutex mutex;
    std::set<std::string, std::less<>> keys;
};
// Never destroyed: a warning from a static object's destructor may still ask.
SeenKeys& Seen() {
    static auto* seen = new SeenKeys;
    return *seen;
}
}  // namespace

bool FirstTime(std::string_view key) {
    SeenKeys& seen = Seen();
    std::lock_guard lock(seen.mutex);
    // std::less<> compares the view directly, so a repeated key builds no string.
    if (seen.keys.find(key) != seen.keys.end()) return false;
    seen.keys.emplace(key);
    return true;
}

void ForgetFirstTimes() {
    SeenKeys& seen = Seen();
    std::lock_guard lock(seen.mutex);
    seen.keys.clear();
}

}  // namespace Log
}  // namespace engine

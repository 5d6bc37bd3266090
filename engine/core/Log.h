#pragma once
// The engine's log: three levels, one sink, a run-time switch. Callable from any thread.

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

using LogSink = std::function<void(LogLevel, std::string_view)>;

namespace Log {

void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);
void Write(LogLevel level, std::string_view text);

// Replaces the sink; an empty sink restores the default (standard error with "[I] " style prefixes).
void SetSink(LogSink sink);
// Off silences every level (release builds with analytics switch it off for the whole process).
void SetEnabled(bool enabled);
bool IsEnabled();

// True the first time a key is asked about in this run, for warnings that would otherwise repeat
// every frame: `if (Log::FirstTime("layer:" + name)) Log::Warning(...)`.
bool FirstTime(std::string_view key);
// Forgets the keys asked about, as a new run would (each test case starts this way).
void ForgetFirstTimes();

}  // namespace Log

// A log that prepends its area to every line ("AWS: " + text).
class LogArea {
public:
    explicit LogArea(std::string prefix) : prefix_(std::move(prefix)) {}
    void Info(std::string_view text) const { Log::Info(Join(text)); }
    void Warning(std::string_view text) const { Log::Warning(Join(text)); }
    void Error(std::string_view text) const { Log::Error(Join(text)); }
    const std::string& Prefix() const { return prefix_; }

private:
    std::string Join(std::string_view text) const { return prefix_ + std::string(text); }
    std::string prefix_;
};

}  // namespace engine

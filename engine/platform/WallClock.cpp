#include "engine/platform/WallClock.h"

#include <atomic>
#include <mutex>

namespace engine {

namespace {
struct State {
    std::mutex mutex;
    bool set = false;
    WallClock::TimePoint now{};
};
State& S() {
    static State s;
    return s;
}
}  // namespace

WallClock::TimePoint WallClock::NowUtc() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    return s.set ? s.now : std::chrono::system_clock::now();
}

int64_t WallClock::NowUnixSeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(NowUtc().time_since_epoch()).count();
}

void WallClock::Set(TimePoint t) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.set = true;
    s.now = t;
}

void WallClock::Advance(std::chrono::nanoseconds d) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    if (!s.set) {
        s.set = true;
        s.now = std::chrono::system_clock::now();
    }
    s.now += std::chrono::duration_cast<std::chrono::system_clock::duration>(d);
}

void WallClock::UseSystemClock() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.set = false;
}

bool WallClock::IsSet() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    return s.set;
}

}  // namespace engine

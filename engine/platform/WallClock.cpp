/*
 * Answers time queries from one mutex-guarded state that can override the system clock and the
 * system time zone independently. Seconds, their 32-bit form and the texts all start from NowUtc,
 * so pinning the clock changes them together. The local offset is looked up for a given moment
 * unless a fixed one is set.
 */
#include "engine/platform/WallClock.h"

#include <algorithm>
#include <ctime>
#include <limits>
#include <mutex>
#include <optional>

#include "engine/platform/DecimalText.h"

namespace engine {

namespace {
struct State {
    bool set = false;
    WallClock::TimePoint now{};
    bool offsetSet = false;
    int offsetMinutes = 0;
};

struct Guarded {
    std::mutex mutex;
    State state;
};
Guarded& G() {
    static Guarded g;
    return g;
}

// Runs f on the clock's one state under its lock.
template <class F> auto Locked(F f) {
    // The mutex is not recursive, so f must not call a WallClock function that locks.
    Guarded& g = G();
    std::lock_guard lock(g.mutex);
    return f(g.state);
}

int SystemOffsetMinutes(WallClock::TimePoint utc) {
    // localtime_r need not read TZ itself; tzset once makes it do so.
    static std::once_flag tzOnce;
    std::call_once(tzOnce, [] { tzset(); });
    // floor goes to the earlier second before 1970 too: -0.5 s becomes -1, where a cast would give
    // 0.
    const std::time_t seconds =
        static_cast<std::time_t>(std::chrono::floor<std::chrono::seconds>(utc.time_since_epoch()).count());
    std::tm local{};
    if (!localtime_r(&seconds, &local)) return 0;
    // tm_gmtoff is in seconds east of UTC, so 20700 gives 345 minutes.
    return static_cast<int>(local.tm_gmtoff / 60);
}
}  // namespace

WallClock::TimePoint WallClock::NowUtc() {
    return Locked([](State& s) { return s.set ? s.now : std::chrono::system_clock::now(); });
}

int64_t WallClock::NowUnixSeconds() {
    using namespace std::chrono;
    // duration_cast truncates toward zero, also before 1970.
    return duration_cast<seconds>(NowUtc().time_since_epoch()).count();
}

int32_t WallClock::NowUnixSeconds32() {
    const int64_t s = NowUnixSeconds();
    return static_cast<int32_t>(std::clamp<int64_t>(s, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

std::string WallClock::NowUnixSecondsText() { return DecimalText::Format(NowUnixSeconds()); }

std::string WallClock::NowUnixSeconds32Text() { return DecimalText::Format(NowUnixSeconds32()); }

int WallClock::LocalOffsetMinutes() { return LocalOffsetMinutesAt(NowUtc()); }

int WallClock::LocalOffsetMinutesAt(TimePoint utc) {
    // Only the override is read under the lock; the time zone lookup runs after it is released.
    const auto fixed = Locked([](State& s) { return s.offsetSet ? std::optional<int>(s.offsetMinutes) : std::nullopt; });
    return fixed ? *fixed : SystemOffsetMinutes(utc);
}

void WallClock::Set(TimePoint t) {
    Locked([t](State& s) {
        s.set = true;
        s.now = t;
    });
}

void WallClock::Advance(std::chrono::nanoseconds d) {
    Locked([d](State& s) {
        // Advancing a running clock first pins it at the present system time, so afterwards it
        // stands still between calls.
        if (!s.set) {
            s.set = true;
            s.now = std::chrono::system_clock::now();
        }
        s.now += std::chrono::duration_cast<std::chrono::system_clock::duration>(d);
    });
}

void WallClock::UseSystemClock() {
    // The pinned moment stays stored but is ignored; a fixed local offset remains in force.
    Locked([](State& s) { s.set = false; });
}

bool WallClock::IsSet() {
    return Locked([](State& s) { return s.set; });
}

void WallClock::SetLocalOffset(int minutes) {
    Locked([minutes](State& s) {
        s.offsetSet = true;
        s.offsetMinutes = minutes;
    });
}

void WallClock::UseSystemTimeZone() {
    Locked([](State& s) { s.offsetSet = false; });
}

bool WallClock::IsLocalOffsetSet() {
    return Locked([](State& s) { return s.offsetSet; });
}

}  // namespace engine

/*
 * Posting appends to one process-wide queue under a lock, while the attached world's frame hook
 * counts the shown toast down and promotes the next on the main thread.
 */
#include "engine/platform/Toasts.h"

#include <deque>
#include <mutex>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"

namespace engine {

namespace {

// Frame times are floats: 120 steps of 1/60 s may leave a few millionths over 2 s.
constexpr double kSlack = 1e-6;

struct State {
    std::mutex mutex;  // guards `waiting` only; the rest is the main thread's
    std::deque<std::string> waiting;
    std::optional<std::string> current;
    double remaining = 0;
    uint64_t generation = 0;
};
State& S() {
    static State s;
    return s;
}

}  // namespace

void Toasts::Show(std::string text) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.waiting.push_back(std::move(text));
}

std::optional<std::string> Toasts::Current() { return S().current; }

size_t Toasts::Waiting() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    return s.waiting.size();
}

void Toasts::Advance(double seconds) {
    State& s = S();
    if (s.current) {
        s.remaining -= seconds;
        if (s.remaining > kSlack) return;
        s.current.reset();
    }
    {
        // The lock ends with this block, so a back end that posts a toast from ToastShown does not
        // deadlock on the non-recursive mutex.
        std::lock_guard lock(s.mutex);
        if (s.waiting.empty()) return;
        s.current = std::move(s.waiting.front());
        s.waiting.pop_front();
    }
    // Overshoot is dropped: a toast ended by a 3 s frame still gives the next one its full 2 s.
    s.remaining = kSeconds;
    Application::Backend().ToastShown(*s.current);
}

void Toasts::Clear() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.waiting.clear();
    s.current.reset();
    s.remaining = 0;
}

void Toasts::Attach(World& world) {
    Clear();
    // Each hook holds the number drawn here, so after a second Attach the first one compares 1
    // with 2 and does nothing.
    const uint64_t generation = ++S().generation;
    world.AddPhaseHook(FramePhase::Draw, [generation] {
        if (S().generation == generation) Advance(Time::UnscaledDeltaTime());
    });
}

}  // namespace engine

#pragma once
// Routines: C++20 coroutines run by the frame loop on behalf of a component.
//
//   engine::Routine Blink(Lamp* lamp) {          // no reference parameters, no capturing lambdas
//       co_await engine::Seconds(0.5f);
//       lamp->Toggle();
//   }
//   handle = StartRoutine(Blink(this));
//
// A routine body does not run until it is started; it then runs at once up to its first wait.
// A wait entered in frame N is first tested in frame N+1 (EndOfFrame: the end of frame N).
// Routines stop when their owner is deactivated or destroyed and are never resumed afterwards.

#include <coroutine>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>

namespace engine {

class Component;
class World;

namespace detail {
struct RoutineState;
}

class Routine {
public:
    struct promise_type {
        detail::RoutineState* state = nullptr;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        // Frames come from the engine's recycled blocks (see BlockPool.h).
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = o.handle_;
            o.handle_ = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool IsValid() const { return static_cast<bool>(handle_); }
    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

    // Awaiting another routine starts it at once; the awaiting routine resumes the moment it ends.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        bool await_suspend(Handle parent);
        void await_resume();
        detail::RoutineState* parentState = nullptr;
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{Release()}; }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Held by whoever started the routine; reads "not running" once it ended or was stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<detail::RoutineState> s) : state_(std::move(s)) {}
    bool IsRunning() const;
    void Stop();
    bool IsEmpty() const { return state_.expired(); }

private:
    std::weak_ptr<detail::RoutineState> state_;
};

// Resumes once this much game time has passed (tested from the next frame on).
struct Seconds {
    explicit Seconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// For awaiters of other modules: suspends the routine until the condition holds, tested in the
// routine phase from the next frame on or, with `fromThisFrame`, already in this frame's routine
// phase when that is still to come (for conditions that frame's earlier phases may settle).
void WaitForCondition(Routine::Handle h, std::function<bool()> condition, bool fromThisFrame = false);

// Resumes in the first frame (from the next one on) in which the predicate is true.
struct Until {
    explicit Until(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

}  // namespace engine

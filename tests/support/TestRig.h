#pragma once
// The headless rig: a world without a window, frames of 1/60 s, a wall clock that moves with
// the frames, a recorder of log lines, scripted input, the logical screen, and the null platform
// back end's records of toasts, opened links and clipboard texts. WindowRig runs the same rig in
// a real window.

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/NullPlatform.h"
#include "engine/platform/Screen.h"

namespace testing_support {

struct LogLine {
    engine::LogLevel level;
    std::string text;
};

class TestRig {
public:
    static constexpr float kFrameTime = 1.0f / 60.0f;

    TestRig();
    virtual ~TestRig();
    TestRig(const TestRig&) = delete;
    TestRig& operator=(const TestRig&) = delete;

    // What a program sets once per run and never clears (a service shut down, the services made,
    // content read) is put back by these steps before every rig starts, so each rig is a new run
    // also when one process runs many tests. Added from static initialisers; run in that order.
    static void AddNewRunStep(std::function<void()> step);

    engine::World& World() { return *world_; }

    // Frames.
    void Step(int frames = 1);
    // As many frames as fit in the span (at least one).
    void StepSeconds(double seconds);
    // Frames until the predicate holds; false when it did not within the limit.
    template <class P> bool StepUntil(P predicate, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (predicate()) return true;
            Step();
        }
        return predicate();
    }
    // Frames of 1/60 s paced to the real clock until the predicate holds; false when it did not
    // within the real-time cap. For tests against peers that live on the real clock: game time
    // then keeps up with it.
    template <class P> bool PumpUntil(P predicate, std::chrono::milliseconds cap) {
        using Clock = std::chrono::steady_clock;
        constexpr auto kPeriod = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrameTime));
        const Clock::time_point start = Clock::now();
        Clock::time_point next = start;
        for (;;) {
            if (predicate()) return true;
            const Clock::time_point now = Clock::now();
            if (now - start >= cap) return false;
            if (next > now)
                std::this_thread::sleep_until(next);
            else if (now - next > kPeriod)
                next = now;  // fallen behind (a busy machine): pace from here, no burst of frames
            Step();
            next += kPeriod;
        }
    }
    // Paced frames for a span of real time.
    void PumpFor(std::chrono::milliseconds span) {
        PumpUntil([] { return false; }, span);
    }
    uint64_t Frame() const { return world_->FrameCount(); }

    // Wall clock (UTC), moved on by every frame.
    void SetClock(std::chrono::system_clock::time_point t);
    void SetClockUnix(int64_t seconds);
    std::chrono::system_clock::time_point Clock() const;

    // Log lines recorded since the rig started (or since ClearLogs).
    std::vector<LogLine> Logs() const;
    std::vector<std::string> LogTexts(engine::LogLevel level) const;
    int CountLogs(std::string_view contains) const;
    int CountLogs(engine::LogLevel level, std::string_view contains = {}) const;
    bool HasLog(engine::LogLevel level, std::string_view contains) const { return CountLogs(level, contains) > 0; }
    void ClearLogs();

    // Application.
    void Pause(bool paused) { world_->SetPaused(paused); }
    // Asks to quit and runs the frame that ends with it.
    void QuitAndStep();

    // Input by frame number (see ScriptedInput), handed over right before each frame, where the
    // window's event pump runs: rig.Script().Press(rig.NextFrame(), {540, 960}).
    engine::ScriptedInput& Script() { return script_; }
    uint64_t NextFrame() const { return Frame() + 1; }

    // The logical screen (1080 x 1920, all of it safe, when the rig starts).
    void SetScreen(int width, int height) { engine::Screen::SetSize(width, height); }
    void SetSafeArea(engine::ScreenRect area) { engine::Screen::SetSafeArea(area); }

    // What the game asked of the platform, while the rig's null back end is installed.
    std::vector<engine::NullPlatform::ToastRecord> Toasts() const { return Records().ShownToasts(); }
    std::vector<std::string> ToastTexts() const;
    std::vector<std::string> OpenedUrls() const { return Records().OpenedUrls(); }
    std::vector<std::string> ClipboardSets() const { return Records().ClipboardSets(); }

    // Async template loads stay pending until released.
    void HoldAsyncLoads() { world_->HoldAsyncLoads(true); }
    void ReleaseAsyncLoads() { world_->ReleaseAsyncLoads(); }

protected:
    // A rig on other back ends: `platform` is installed in place of the plain null one, and
    // `records` is the null platform inside it that keeps what the game asked for.
    TestRig(std::unique_ptr<engine::PlatformBackend> platform, engine::NullPlatform* records);
    // Hands the frame's scripted input over, right before the frame runs.
    virtual void DeliverInput(uint64_t frame);
    // After each frame has run.
    virtual void FrameDone() {}

private:
    const engine::NullPlatform& Records() const;

    // Torn down first when the rig goes, while its log sink, store and platform are still there.
    std::optional<engine::World> world_{std::in_place};
    engine::NullPlatform* platform_ = nullptr;        // owned by engine::Application
    engine::PlatformBackend* installed_ = nullptr;    // likewise; platform_ or what holds it
    engine::ScriptedInput script_;
    mutable std::mutex logMutex_;
    std::vector<LogLine> logs_;
};

}  // namespace testing_support

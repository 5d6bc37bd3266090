/*
 * Gives a test a fresh start on the engine's process-wide state: the constructor resets clocks,
 * log, preferences and screen, then attaches input and toasts to the world, and the destructor
 * takes the installs back. Step drives a frame at a time: the wall clock moves, scripted input is
 * delivered, the world runs, then FrameDone is called. Log lines gather through the sink in one
 * list behind a mutex, which the query methods copy or count. As the state is global, two rigs
 * must not be alive at once.
 */
#include "tests/support/TestRig.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"
#include "engine/platform/Toasts.h"
#include "engine/platform/WallClock.h"
#include "engine/storage/MemoryPrefsStore.h"

namespace testing_support {

namespace {
// A function-local static is built on first use, so a step can be added during another file's
// static initialisation.
std::vector<std::function<void()>>& NewRunSteps() {
    static std::vector<std::function<void()>> steps;
    return steps;
}
}  // namespace

void TestRig::AddNewRunStep(std::function<void()> step) { NewRunSteps().push_back(std::move(step)); }

TestRig::TestRig() : TestRig(nullptr, nullptr) {}

TestRig::TestRig(std::unique_ptr<engine::PlatformBackend> platform, engine::NullPlatform* records) {
    // The final 0 keeps a value already in the environment, so a caller can choose another folder.
    setenv("MARROWICK_RESOURCES_DIR", MARROWICK_SOURCE_RESOURCES, 0);
    for (const auto& step : NewRunSteps()) step();
    engine::Time::Reset();
    // A fixed, known moment: 2026-01-01T00:00:00Z.
    engine::WallClock::Set(std::chrono::system_clock::time_point(std::chrono::seconds(1767225600)));
    engine::Log::SetEnabled(true);
    engine::Log::ForgetFirstTimes();
    // Stored settings and progress start empty and never reach the disk.
    engine::PrefsStore::Install(std::make_unique<engine::MemoryPrefsStore>());
    // The sink holds this rig's address, so the destructor has to remove it before the rig is
    // gone.
    engine::Log::SetSink([this](engine::LogLevel level, std::string_view text) {
        std::lock_guard lock(logMutex_);
        logs_.push_back(LogLine{level, std::string(text)});
    });
    engine::Screen::ResetSize();
    engine::Application::SetTargetFrameRate(engine::Application::kDefaultFrameRate);
    if (!platform) {
        auto null = std::make_unique<engine::NullPlatform>();
        records = null.get();
        platform = std::move(null);
    }
    // Both plain pointers are taken before the move below gives the back end to Application.
    platform_ = records;
    installed_ = platform.get();
    engine::Application::Install(std::move(platform));
    engine::InputSystem::Attach(*world_);
    engine::Toasts::Attach(*world_);
}

TestRig::~TestRig() {
    // Its objects hear of their destruction while the rig's state is still in place.
    world_.reset();
    engine::Toasts::Clear();
    engine::Application::Install(nullptr);
    engine::Screen::ResetSize();
    engine::Log::SetSink(nullptr);
    // What the rig stored goes with it, also for a test after it without a rig.
    engine::PrefsStore::Install(nullptr);
}

void TestRig::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        // A sixtieth of a second, 16,666,667 ns once rounded, added first so that code in the
        // frame reads the new time.
        engine::WallClock::Advance(std::chrono::nanoseconds(static_cast<int64_t>(std::llround(1e9 / 60.0))));
        DeliverInput(world_->FrameCount() + 1);
        world_->Frame(kFrameTime);
        FrameDone();
    }
}

void TestRig::DeliverInput(uint64_t frame) { script_.Deliver(*world_, frame); }

void TestRig::StepSeconds(double seconds) {
    // Rounded to whole frames, at least one: 0.5 s gives 30, while 0.004 s gives 0.24, rounds to 0
    // and still steps once.
    const int frames = std::max(1, static_cast<int>(std::llround(seconds * 60.0)));
    Step(frames);
}

void TestRig::SetClock(std::chrono::system_clock::time_point t) { engine::WallClock::Set(t); }

void TestRig::SetClockUnix(int64_t seconds) {
    engine::WallClock::Set(std::chrono::system_clock::time_point(std::chrono::seconds(seconds)));
}

std::chrono::system_clock::time_point TestRig::Clock() const { return engine::WallClock::NowUtc(); }

std::vector<LogLine> TestRig::Logs() const {
    std::lock_guard lock(logMutex_);
    // The copy is made while the lock is held, so later log lines do not change what the caller
    // got.
    return logs_;
}

std::vector<std::string> TestRig::LogTexts(engine::LogLevel level) const {
    std::lock_guard lock(logMutex_);
    std::vector<std::string> out;
    for (const auto& l : logs_)
        if (l.level == level) out.push_back(l.text);
    return out;
}

int TestRig::CountLogs(std::string_view contains) const {
    std::lock_guard lock(logMutex_);
    int n = 0;
    for (const auto& l : logs_)
        if (l.text.find(contains) != std::string::npos) ++n;
    return n;
}

int TestRig::CountLogs(engine::LogLevel level, std::string_view contains) const {
    std::lock_guard lock(logMutex_);
    int n = 0;
    for (const auto& l : logs_)
        if (l.level == level && l.text.find(contains) != std::string::npos) ++n;
    return n;
}

void TestRig::ClearLogs() {
    std::lock_guard lock(logMutex_);
    logs_.clear();
}

std::vector<std::string> TestRig::ToastTexts() const {
    std::vector<std::string> out;
    for (const auto& t : Toasts()) out.push_back(t.text);
    return out;
}

const engine::NullPlatform& TestRig::Records() const {
    // Compared, not followed: a test that installed another back end has freed the rig's.
    if (&engine::Application::Backend() != installed_)
        throw std::logic_error("TestRig: another platform back end is installed; the rig's records are gone");
    return *platform_;
}

void TestRig::QuitAndStep() {
    // Quit comes before the step, so the frame that follows runs after the quit was raised.
    world_->Quit();
    Step();
}

}  // namespace testing_support

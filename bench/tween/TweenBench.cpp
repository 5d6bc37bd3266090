// One tween phase of 10,000 live tweens against a plain loop easing 10,000 floats; the ratio of
// the two is printed at the end of the run.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

namespace {

using engine::Ease;
using engine::LoopType;
using engine::Sequence;
using engine::Tween;

// The mix must add up to this count: 4,000 moves, 4,000 property tweens and 500 sequences of four
// give 10,000. Both benchmarks report their items from it, so a change to one group needs a
// matching change here.
constexpr int kTweens = 10000;
constexpr int kMoves = 4000;
constexpr int kProperties = 4000;
constexpr int kSequences = 500;  // of four members each
constexpr float kFrame = 1.0f / 60;

// Spreads the lengths over seven values from 0.5 s (i = 0) to 2 s (i = 6), so the loops don't all
// wrap in the same frame.
float Length(int i) { return 0.5f + static_cast<float>(i % 7) * 0.25f; }

void BM_TweenPhase(benchmark::State& state) {
    engine::World world;
    // Sized once, up front: the setters below keep raw pointers into it, which a later resize
    // would leave dangling. The first 4,000 floats belong to the property tweens, the last 500 to
    // the sequences.
    std::vector<float> values(kProperties + kSequences);
    for (int i = 0; i < kMoves; ++i) {
        engine::GameObject* o = world.CreateObject("mover");
        Tween::Move(o, {100, 50, 0}, Length(i)).SetLoops(-1, LoopType::Yoyo);
    }
    for (int i = 0; i < kProperties; ++i) {
        float* v = &values[static_cast<size_t>(i)];
        Tween::To<float>([v] { return *v; }, [v](float x) { *v = x; }, 1, Length(i))
            .SetEase(Ease::InOutSine)
            .SetLoops(-1, LoopType::Yoyo);
    }
    for (int i = 0; i < kSequences; ++i) {
        engine::GameObject* o = world.CreateObject("sequenced");
        float* v = &values[static_cast<size_t>(kProperties + i)];
        Sequence::Create()
            .Append(Tween::MoveX(o, 10, Length(i)))
            .Join(Tween::Scale(o, 1.2f, 0.25f))
            .Append(Tween::Rotate(o, 90, 0.5f))
            .Append(Tween::To<float>([v] { return *v; }, [v](float x) { *v = x; }, 1, 0.5f))
            .SetLoops(-1);
    }
    world.Frame(kFrame);  // every tween has started
    engine::TweenManager* manager = engine::TweenManager::Current();
    for (auto _ : state) {
        // Calls the manager directly instead of running a whole world frame, so only the tween
        // phase is timed.
        manager->Update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_TweenPhase)->Unit(benchmark::kMicrosecond);

// Reference: the same count of floats eased in a flat loop, looping like the tweens.
void BM_PlainEaseLoop(benchmark::State& state) {
    std::vector<float> start(kTweens, 0), end(kTweens, 1), value(kTweens);
    std::vector<double> time(kTweens, 0), length(kTweens);
    for (int i = 0; i < kTweens; ++i) length[static_cast<size_t>(i)] = Length(i);
    for (auto _ : state) {
        for (size_t i = 0; i < value.size(); ++i) {
            time[i] += kFrame;
            // One subtraction is enough, since a frame of 1/60 s is far shorter than the shortest
            // length, 0.5 s. It keeps the eased fraction below 1.
            if (time[i] >= length[i]) time[i] -= length[i];
            value[i] = start[i] + (end[i] - start[i]) * static_cast<float>(engine::Evaluate(Ease::OutQuad, time[i] / length[i]));
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_PlainEaseLoop)->Unit(benchmark::kMicrosecond);

// The console report, plus the ratio and the goal once both have run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // Single runs, or the mean when repeated.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "mean") continue;
            // Keyed by the bare function name, which Finalize looks up. With repetitions, the mean
            // is reported after the single runs and overwrites them.
            microseconds_[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto tweens = microseconds_.find("BM_TweenPhase");
        const auto plain = microseconds_.find("BM_PlainEaseLoop");
        // A filter may have left one of the two out; then there is no ratio to print. The last
        // test also guards the division.
        if (tweens == microseconds_.end() || plain == microseconds_.end() || plain->second <= 0) return;
        std::printf("tween phase of %d tweens: %.3f ms per update (goal under 1 ms), %.1f times the plain loop\n",
                    kTweens, tweens->second / 1000, tweens->second / plain->second);
    }

private:
    std::map<std::string, double> microseconds_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    // Passing the reporter replaces the default console one; its Finalize prints the ratio after
    // the last benchmark.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

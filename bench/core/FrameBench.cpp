// A busy headless frame and the level bus, each against a plain loop doing the same calls.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "game/board/EventRecords.h"
#include "game/frame/EventManager.h"

namespace {

// Its Update is a single increment, so the time measured for a frame is nearly all the world's own
// cost of reaching each component.
struct Counter : engine::Component {
    int ticks = 0;
    void Update() override { ++ticks; }
};

// A frame of the world with N updating components.
void BM_BusyFrame(benchmark::State& state) {
    engine::World world;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) world.CreateObject("c")->AddComponent<Counter>();
    // One frame runs before the timed loop, so work the world does only on a first frame is not
    // measured.
    world.Frame(1.0f / 60);
    for (auto _ : state) world.Frame(1.0f / 60);
    // Counts one item per Update call: 10 iterations over 1000 components make 10,000 items, the
    // same unit as the reference's.
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_BusyFrame)->Arg(1000)->Arg(10000);

// Reference: the same virtual Update calls over a plain vector.
struct PlainBase {
    virtual ~PlainBase() = default;
    virtual void Update() = 0;
};
struct PlainCounter : PlainBase {
    int ticks = 0;
    void Update() override { ++ticks; }
};
void BM_BusyFrameReference(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<PlainBase>> items;
    for (int i = 0; i < n; ++i) items.push_back(std::make_unique<PlainCounter>());
    for (auto _ : state) {
        for (auto& it : items) it->Update();
        // Makes the compiler treat the ticks as read here, so it cannot merge the increments of
        // several iterations into one.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_BusyFrameReference)->Arg(1000)->Arg(10000);

struct Listener : Vorrendal::IEventListener<Vorrendal::BubblesCollectedEvent> {
    int total = 0;
    void HandleEvent(Vorrendal::BubblesCollectedEvent e) override { total += e.Amount; }
};

// One raise to the listeners a level has (a handful of goal widgets).
void BM_RaiseBubblesCollected(benchmark::State& state) {
    std::vector<std::unique_ptr<Listener>> listeners;
    for (int i = 0; i < state.range(0); ++i) {
        listeners.push_back(std::make_unique<Listener>());
        // The bus is given a raw pointer while the vector keeps ownership; each listener has its
        // own allocation, so its address holds when the vector grows.
        Vorrendal::EventManager::RegisterListener<Vorrendal::BubblesCollectedEvent>(listeners.back().get());
    }
    for (auto _ : state)
        Vorrendal::EventManager::RaiseEvent(Vorrendal::BubblesCollectedEvent(Vorrendal::ColorBubbleType::Red, 1));
    // Must run before the vector frees the listeners. The benchmark library calls this function
    // repeatedly, and listeners left registered would dangle and be raised to in later runs.
    for (auto& l : listeners)
        Vorrendal::EventManager::UnregisterListener<Vorrendal::BubblesCollectedEvent>(l.get());
}
BENCHMARK(BM_RaiseBubblesCollected)->Arg(4)->Arg(64);

void BM_RaiseReference(benchmark::State& state) {
    std::vector<std::unique_ptr<Listener>> owned;
    std::vector<Vorrendal::IEventListener<Vorrendal::BubblesCollectedEvent>*> listeners;
    for (int i = 0; i < state.range(0); ++i) {
        owned.push_back(std::make_unique<Listener>());
        listeners.push_back(owned.back().get());
    }
    for (auto _ : state) {
        // Calls through the interface pointer and builds a new event for each listener, so 64
        // listeners cost 64 virtual calls and 64 events per iteration.
        for (auto* l : listeners) l->HandleEvent(Vorrendal::BubblesCollectedEvent(Vorrendal::ColorBubbleType::Red, 1));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RaiseReference)->Arg(4)->Arg(64);

}  // namespace

BENCHMARK_MAIN();

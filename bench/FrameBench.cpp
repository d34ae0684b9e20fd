// The cost of one frame of the real loop with N behaviours, each with an Update, a message
// handler sent to every frame, a running routine and a repeating invocation.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/object/Behaviour.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/World.h"

namespace {

using namespace engine;

struct Busy : Behaviour {
    int updates = 0;
    int pings = 0;
    int ticks = 0;
    int wakes = 0;
    Busy() {
        OnMessage("Ping", &Busy::Ping);
        OnMessage("Tick", &Busy::Tick);
    }
    void Start() override {
        StartCoroutine(Loop());
        InvokeRepeating("Tick", 0.05f, 0.05f);
    }
    void Update() override {
        ++updates;
        SendMessage("Ping", updates);
    }
    void Ping(int n) { pings += n & 1; }
    void Tick() { ++ticks; }
    Routine Loop() {
        for (;;) {
            co_await WaitForSeconds{0.1f};
            ++wakes;
        }
    }
};

void BM_Frame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Application::Start(std::make_unique<ManualClock>());
    for (int i = 0; i < n; ++i) GameObject::Create("Busy").AddComponent<Busy>();
    Application::RunFrame();  // the starts
    Application::RunFrame();
    for (auto _ : state) Application::RunFrame();
    // Rates inverted: seconds per frame, and seconds per behaviour per frame.
    const double frames = static_cast<double>(state.iterations());
    state.counters["frame"] = benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["per_behaviour"] =
        benchmark::Counter(frames * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["routines"] = static_cast<double>(World::Get().routineCount());
    state.counters["timers"] = static_cast<double>(World::Get().timerCount());
    state.SetItemsProcessed(state.iterations() * n);
    Application::Shutdown();
}

BENCHMARK(BM_Frame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// How many times faster than real time a six-car race runs headless on each track: the real
// frame loop on the manual clock (60 frames a second of race time), six computer cars with
// their racing-line work, the track scene's physics and contacts. One minute of racing from the
// start of play per track and direction.
#include <benchmark/benchmark.h>

#include "tests/vehicle/RaceTestWorld.h"

namespace {

void BM_TrackRace(benchmark::State& state) {
    const int track = static_cast<int>(state.range(0));
    const int reversed = static_cast<int>(state.range(1));
    racetest::TrackRace race(track, reversed);
    if (!race.loaded) {
        state.SkipWithError("the track scene did not load");
        return;
    }
    for (auto _ : state) race.Step();
    const double raceSeconds = static_cast<double>(state.iterations()) / 60.0;
    // Race seconds per wall second: the factor over real time.
    state.counters["x_realtime"] = benchmark::Counter(raceSeconds, benchmark::Counter::kIsRate);
    int laps = 0;
    for (const CarControl* car : race.cars) laps += car->carCurrentLap;
    state.counters["car_laps"] = laps;
    state.counters["finite"] = race.finite ? 1 : 0;
    state.SetLabel(GameManager::trackName[track] + (reversed ? " reversed" : ""));
}

BENCHMARK(BM_TrackRace)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}})
    ->Iterations(60 * 60)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

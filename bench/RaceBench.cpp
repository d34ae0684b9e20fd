// The headless race speed: a whole six-car, three-lap quick race on the real frame loop (the
// loader, the track scene with every race piece, the autopilot at the player's wheel, the finish
// summary and the results), reported as simulated seconds per wall second on one core.
#include <benchmark/benchmark.h>

#include <chrono>

#include "content/Content.h"
#include "core/GameIdentity.h"
#include "core/GameManager.h"
#include "core/LoadScence.h"
#include "core/RaceCommand.h"
#include "core/SceneNames.h"
#include "core/Slots.h"
#include "engine/render/ScreenImage.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/Time.h"
#include "race/CarGameLogic.h"
#include "race/RaceReport.h"
#include "tests/support/HeadlessWorld.h"

namespace {

constexpr int kFrameCap = 60 * 60 * 30;

void BM_HeadlessRace(benchmark::State& state) {
    const int track = static_cast<int>(state.range(0));
    const bool reversed = state.range(1) != 0;
    double simulated = 0, wall = 0;
    int frames = 0, finished = 0, cars = 0;
    for (auto _ : state) {
        testsupport::HeadlessWorld world;
        CarGameLogic::autopilot = true;
        engine::SetReferenceScreen(kReferenceScreenWidth, kReferenceScreenHeight);  // as the program does
        RegisterContent();
        engine::SceneManager::LoadSceneNow(Scenes::kBoot);
        world.Step(2);
        RaceSpec spec;
        spec.career = false;
        spec.mode = GameMode::Mode::NORMAL_MATCH;
        spec.track = track;
        spec.reversed = reversed;
        // The quick race draws four to six racers: take the first seed that gives six.
        for (int seed = 1; seed < 100; ++seed) {
            engine::Random::InitState(seed);
            PrepareRace(spec);
            if (GameManager::numPlayers == Slots::kRacers) break;
        }
        GameManager::raceLapCount = 3;
        cars = GameManager::numPlayers;
        LoadScence::GoTo(GameManager::nextLoadScence);
        RaceReport::Begin();
        const float start = engine::Time::time();
        const auto wallStart = std::chrono::steady_clock::now();
        int n = 0;
        while (n < kFrameCap && !RaceReport::RunFinished(engine::Time::time())) {
            world.Step(1);
            ++n;
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        simulated += engine::Time::time() - start;
        frames += n;
        finished += RaceReport::RunFinished(engine::Time::time()) ? 1 : 0;
    }
    // Simulated race seconds per wall second: the factor over real time.
    state.counters["x_realtime"] = wall > 0 ? simulated / wall : 0.0;
    state.counters["sim_seconds"] = simulated / static_cast<double>(state.iterations());
    state.counters["frames"] = frames / static_cast<double>(state.iterations());
    state.counters["cars"] = cars;
    state.counters["finished"] = finished;
    state.SetLabel(GameManager::trackName[track] + (reversed ? " reversed" : ""));
}

BENCHMARK(BM_HeadlessRace)
    ->Args({0, 0})
    ->Args({2, 1})
    ->Args({4, 0})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "engine/store/FilePrefsBackend.h"
#include "engine/store/Prefs.h"
#include "engine/store/StoreText.h"

using namespace engine;

namespace {

// A store of `keys` entries, far more than the game writes (a hand-made or damaged file).
std::map<std::string, int> ManyKeys(int keys) {
    std::map<std::string, int> values;
    for (int i = 0; i < keys; ++i) values["key_" + std::to_string(i)] = i;
    return values;
}

}  // namespace

// Reading a store file's text; linear in its length, whatever the number of keys.
static void BM_StoreTextParse(benchmark::State& state) {
    const std::string text = StoreText::Format(ManyKeys(static_cast<int>(state.range(0))));
    for (auto _ : state) benchmark::DoNotOptimize(StoreText::Parse(text).values.size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_StoreTextParse)->Arg(100)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The start of a game on such a store: open, lock, check and load, then look every key up.
static void BM_StoreOpenAndLookUp(benchmark::State& state) {
    const int keys = static_cast<int>(state.range(0));
    std::string tmpl = (std::filesystem::temp_directory_path() / "torvane-store-bench-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::filesystem::path file = std::filesystem::path(tmpl) / "prefs.json";
    FilePrefsBackend(file).Store(ManyKeys(keys));
    for (auto _ : state) {
        Prefs::UseFile(file);
        int sum = 0;
        for (int i = 0; i < keys; ++i) sum += Prefs::GetInt("key_" + std::to_string(i));
        benchmark::DoNotOptimize(sum);
    }
    Prefs::UseMemory();
    std::filesystem::remove_all(tmpl);
}
BENCHMARK(BM_StoreOpenAndLookUp)->Arg(100)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

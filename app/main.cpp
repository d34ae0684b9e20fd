// torvane: the game program. Reads the command line, sets up the store, the online side and the
// window or the headless run, drives the frame loop until the game quits, the frame limit or the
// race's end, then reports and shuts down. Exit codes: 0 done, 2 a bad command line, 1 a run that
// could not deliver what was asked (its report, picture, online result or stored progress).
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "app/CommandLine.h"
#include "app/Display.h"
#include "app/FrameLoop.h"
#include "app/GameStart.h"
#include "app/OnlineSetup.h"
#include "app/RunOptions.h"
#include "app/RunReport.h"
#include "core/GameIdentity.h"
#include "engine/android/Bridge.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Quote.h"
#include "engine/store/Prefs.h"

namespace {

// The store of the run's progress, in --data-dir or the game's own data folder. One game per
// store: a window plays on without storing (and says so); a headless run, whose result would be
// lost, does not start. nullopt, or the exit code 1.
std::optional<int> OpenStore(const Options& opt, std::filesystem::path& prefsFile) {
    std::optional<std::filesystem::path> dataDir;
    if (opt.dataDir) dataDir = std::filesystem::path(*opt.dataDir);
    prefsFile = engine::Prefs::DefaultFile(kAppName, dataDir);
    engine::Prefs::UseFile(prefsFile);
    if (opt.headless && engine::Prefs::heldElsewhere()) {
        std::fprintf(stderr, "torvane: another game is using the store in '%s'\n", prefsFile.parent_path().c_str());
        return 1;
    }
    return std::nullopt;
}

// Writes what was asked for (the report, the picture), shuts the game and the online side down
// and keeps the progress. The exit code: 1 when anything asked for was not delivered.
int Finish(const Options& opt, const RunPlan& plan, const LoopResult& loop, double wallSeconds, HostedRooms& rooms,
           Display& display) {
    RunSummary summary{loop.frames, wallSeconds, plan.race.has_value(), plan.onlineRace, loop.times};
    bool reported = opt.report.empty() || WriteReport(opt.report, summary);
    // A picture asked for and not made fails the run as a report does.
    if (!opt.screenshot.empty() && !engine::RenderSystem::screenshotWritten()) {
        std::fprintf(stderr, "torvane: --screenshot: no picture written to %s\n", engine::Quote(opt.screenshot).c_str());
        reported = false;
    }
    engine::Application::Shutdown();
    engine::android::Bridge::Reset();  // says goodbye to the room service
    rooms.Stop();
    // Progress that could not be kept makes the run a failure, whatever the player was told.
    const bool saved = engine::Prefs::Save();
    CloseDisplay(display);
    return reported && !loop.lostMatch && saved ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const auto mainStart = std::chrono::steady_clock::now();
    Options opt;
    if (const std::optional<int> stop = ReadCommandLine(argc, argv, opt)) return *stop;
    RunPlan plan;
    if (const std::optional<int> refused = PlanRun(opt, plan)) return *refused;
    std::filesystem::path prefsFile;
    if (const std::optional<int> failed = OpenStore(opt, prefsFile)) return *failed;
    HostedRooms rooms;
    if (const std::optional<int> failed = SetUpOnline(opt, rooms)) return *failed;
    Display display;
    if (const std::optional<int> failed = OpenDisplay(opt, plan, prefsFile, display)) return *failed;
    std::chrono::steady_clock::time_point wallStart;
    if (const std::optional<int> refused = StartGame(opt, plan, wallStart)) return *refused;
    const LoopResult loop = RunFrames(opt, plan, mainStart);
    const double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return Finish(opt, plan, loop, wallSeconds, rooms, display);
}

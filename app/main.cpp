// torvane: the game program. Parses the command line, picks the window or the headless run,
// and drives the frame loop until the game quits or the frame limit is reached.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "content/Content.h"
#include "core/RaceCommand.h"
#include "race/CarGameLogic.h"
#include "race/RaceReport.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/json/Json.h"
#include "engine/render/RenderSystem.h"
#ifdef TORVANE_WINDOW
#include "engine/render/sdl/GameWindow.h"
#endif
#include "engine/runtime/Application.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/Time.h"
#include "engine/store/Prefs.h"

namespace {

struct Options {
    bool headless = false;
    int frames = -1;
    std::optional<int> seed;
    std::optional<std::string> dataDir;
    std::string inputScript;
    std::string size = "800x480";
    std::string report;
    std::string screenshot;
    std::string race;
    std::string scene = "Boot";
    bool autopilot = false;
};

// Headless runs with no frame limit stop here, so a run without a window always ends.
constexpr int kDefaultHeadlessFrames = 600;
// A headless race ends by itself once its result has shown; this only stops a race that cannot
// finish (an hour of game time).
constexpr int kDefaultHeadlessRaceFrames = 60 * 60 * 60;

bool ParseSize(const std::string& text, int& width, int& height) {
    int w = 0, h = 0;
    char x = 0, extra = 0;
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X')) return false;
    if (w < 160 || h < 120 || w > 16384 || h > 16384) return false;
    width = w;
    height = h;
    return true;
}

// Wall seconds of the frames drawn, for the report's median and 99th percentile.
struct FrameTimes {
    std::vector<float> seconds;
    double firstFrameSeconds = 0.0;  // from the start of main to the end of the first frame
    double menuFrameSeconds = 0.0;   // ... to the end of the first frame drawn in the menu
    float Percentile(double p) const {
        if (seconds.empty()) return 0.0f;
        std::vector<float> s = seconds;
        const size_t i = std::min(s.size() - 1, static_cast<size_t>(p * static_cast<double>(s.size())));
        std::nth_element(s.begin(), s.begin() + static_cast<long>(i), s.end());
        return s[i];
    }
};

bool WriteReport(const std::string& path, int frames, double wallSeconds, bool race, const FrameTimes& times) {
    engine::Json report;
    report["frames"] = frames;
    report["scene"] = engine::SceneManager::activeSceneName();
    report["time"] = engine::Time::time();
    report["realtime"] = engine::Time::realtimeSinceStartup();
    report["wallSeconds"] = wallSeconds;
    report["firstFrameSeconds"] = times.firstFrameSeconds;
    if (times.menuFrameSeconds > 0.0) report["menuFrameSeconds"] = times.menuFrameSeconds;
    report["frameMsMedian"] = times.Percentile(0.5) * 1000.0f;
    report["frameMsP99"] = times.Percentile(0.99) * 1000.0f;
    if (race) report["setup"] = RaceSetupReport();
    if (RaceReport::HasRace()) report["race"] = RaceReport::Report();
    std::ofstream out(path);
    out << report.dump(2) << '\n';
    if (!out) {
        engine::Debug::LogError("[app] cannot write the report to '" + path + "'");
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const auto mainStart = std::chrono::steady_clock::now();
    Options opt;
    CLI::App cli{"torvane - an arcade car-racing game"};
    cli.set_version_flag("--version", std::string("torvane ") + TORVANE_VERSION);
    cli.add_flag("--headless", opt.headless, "Run without a window or sound device, on the manual clock");
    cli.add_option("--frames", opt.frames, "Stop after N frames")->check(CLI::NonNegativeNumber);
    cli.add_option("--seed", opt.seed, "Seed of the game's random generator");
    cli.add_option("--data-dir", opt.dataDir, "Folder of the stored progress (prefs.json)");
    cli.add_option("--input-script", opt.inputScript, "Play touches, keys and tilt from a script file")
        ->check(CLI::ExistingFile);
    cli.add_option("--size", opt.size, "Window size WxH (default 800x480)");
    cli.add_option("--report", opt.report, "Write a JSON summary of the run to FILE at exit");
    cli.add_option("--screenshot", opt.screenshot, "Write the last frame as PNG to FILE (window runs)");
    cli.add_option("--race", opt.race,
                   "Set up a race and load its track: career:LEVEL or quick:MODE:TRACK[:reversed]");
    cli.add_flag("--autopilot", opt.autopilot, "The computer driver drives the player's car");
    cli.add_option("--scene", opt.scene, "Start in this scene instead of the boot scene (e.g. DevTest)");
    CLI11_PARSE(cli, argc, argv);

    std::optional<RaceSpec> race;
    if (!opt.race.empty()) {
        std::string error;
        race = ParseRaceSpec(opt.race, &error);
        if (!race) {
            std::fprintf(stderr, "torvane: --race %s: %s\n", opt.race.c_str(), error.c_str());
            return 2;
        }
    }

    int width = 800, height = 480;
    if (!ParseSize(opt.size, width, height)) {
        std::fprintf(stderr, "torvane: --size wants WxH between 160x120 and 16384x16384, not '%s'\n", opt.size.c_str());
        return 2;
    }
    engine::Screen::SetSize(width, height);

    std::unique_ptr<engine::InputBackend> script;
    if (!opt.inputScript.empty()) {
        std::string error;
        script = engine::ScriptedInput::FromFile(opt.inputScript, &error);
        if (!script) {
            std::fprintf(stderr, "torvane: %s\n", error.c_str());
            return 2;
        }
    }

    std::optional<std::filesystem::path> dataDir;
    if (opt.dataDir) dataDir = std::filesystem::path(*opt.dataDir);
    engine::Prefs::UseFile(engine::Prefs::DefaultFile(dataDir));
    engine::Random::InitState(opt.seed ? *opt.seed
                                       : static_cast<int>(std::chrono::steady_clock::now().time_since_epoch().count()));

#ifdef TORVANE_WINDOW
    std::unique_ptr<engine::GameWindow> window;
    if (!opt.headless) {
        std::string why;
        window = engine::GameWindow::Open("torvane", std::move(script), &why);
        if (!window) {
            engine::Debug::Log("[app] cannot open a window (" + why + "): running headless");
            opt.headless = true;
        }
    }
#else
    if (!opt.headless) {
        engine::Debug::Log("[app] this build has no window: running headless");
        opt.headless = true;
    }
#endif
    if (opt.headless) {
        engine::RenderSystem::Install(nullptr);
        if (!opt.screenshot.empty()) engine::Debug::Log("[app] --screenshot needs a window: no picture in a headless run");
        if (script) engine::Input::SetBackend(std::move(script));
    }
    engine::Application::headless = opt.headless;
    if (opt.headless && opt.frames < 0) opt.frames = race ? kDefaultHeadlessRaceFrames : kDefaultHeadlessFrames;
    CarGameLogic::autopilot = opt.autopilot;
    // With a frame limit the limit's frame is the picture; without one, the frame drawn at quit.
    if (!opt.screenshot.empty() && !opt.headless && opt.frames < 0) engine::RenderSystem::RequestScreenshot(opt.screenshot, true);

    RegisterContent();
    PrepareAudioInBackground();
    auto wallStart = std::chrono::steady_clock::now();
    if (opt.headless)
        engine::Application::Start(std::make_unique<engine::ManualClock>());
    else
        engine::Application::Start(std::make_unique<engine::SteadyClock>());
    if (!engine::SceneManager::LoadSceneNow(opt.scene)) {
        std::fprintf(stderr, "torvane: no scene named '%s'\n", opt.scene.c_str());
        return 2;
    }
    if (race) StartRace(*race);  // its loader request replaces the boot scene's menu request

    int frames = 0;
    FrameTimes times;
    if (!opt.report.empty()) times.seconds.reserve(opt.frames > 0 ? static_cast<size_t>(std::min(opt.frames, 1 << 20)) : 4096);
    while (!engine::Application::quitRequested() && (opt.frames < 0 || frames < opt.frames)) {
        if (!opt.screenshot.empty() && !opt.headless && frames + 1 == opt.frames)
            engine::RenderSystem::RequestScreenshot(opt.screenshot);
        const bool inMenu = times.menuFrameSeconds == 0.0 && engine::SceneManager::activeSceneName() == "MainMenu";
        const auto frameStart = std::chrono::steady_clock::now();
        engine::Application::RunFrame();
        const auto frameEnd = std::chrono::steady_clock::now();
        if (frames == 0) times.firstFrameSeconds = std::chrono::duration<double>(frameEnd - mainStart).count();
        if (inMenu) times.menuFrameSeconds = std::chrono::duration<double>(frameEnd - mainStart).count();
        if (!opt.report.empty()) times.seconds.push_back(std::chrono::duration<float>(frameEnd - frameStart).count());
        ++frames;
        if (opt.headless && race && RaceReport::RunFinished(engine::Time::time())) break;
    }
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

    bool reported = opt.report.empty() || WriteReport(opt.report, frames, wall, race.has_value(), times);
    engine::Application::Shutdown();
    engine::Prefs::Save();
#ifdef TORVANE_WINDOW
    window.reset();
#endif
    return reported ? 0 : 1;
}

// torvane: the game program. Parses the command line, picks the window or the headless run,
// and drives the frame loop until the game quits or the frame limit is reached.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/CommandLine.h"
#include "bridge/DesktopHostRules.h"
#include "bridge/OnlineManager.h"
#include "content/Content.h"
#include "core/GameManager.h"
#include "core/GameMode.h"
#include "engine/android/Bridge.h"
#include "core/RaceCommand.h"
#include "host/DesktopHost.h"
#include "host/RoomProtocol.h"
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
#include "engine/runtime/Quote.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/Time.h"
#include "engine/store/Prefs.h"
#include "engine/store/WindowSettings.h"
#include "host/RoomService.h"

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
    std::string online;  // HOST:PORT of the room service
    std::string name;
    std::string roomCode;
    bool hostRooms = false;
    int players = 0;     // of a headless online race; 0: 2 to 4
    double clockRate = 1.0;
};

// A headless online race keeps to the wall clock (every peer's clock must run alike), at `rate`
// times its speed, and at most one frame per 1/60 s of that time.
class PacedClock final : public engine::Clock {
public:
    explicit PacedClock(double rate) : rate_(rate) {}
    double Now() override {
        return rate_ * std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }
    void BeginFrame() override {
        const double due = last_ + 1.0 / 60.0;
        const double now = Now();
        if (now < due) std::this_thread::sleep_for(std::chrono::duration<double>((due - now) / rate_));
        last_ = Now();
    }

private:
    double rate_;
    double last_ = 0.0;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

bool ParseHostPort(const std::string& text, std::string& host, int& port) {
    const auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    // Digits only: "+27" or " 27" is a typing slip, not port 27.
    const std::string digits = text.substr(colon + 1);
    const std::optional<int> value = ParseWholeNumber(digits);
    if (!value || digits[0] == '-' || *value < 1 || *value > 65535) return false;
    port = *value;
    host = text.substr(0, colon);
    return true;
}

// The "online" object of the run report: the room as this peer saw it.
engine::Json OnlineReport() {
    using GM = GameManager;
    engine::Json online;
    online["host"] = GM::isOnlineHost;
    online["myID"] = GM::myID;
    online["myOnlineID"] = GM::myOnlineID;
    online["numPlayers"] = GM::numPlayers;
    online["timeDiff"] = GM::timeDiff;
    // The start on the host's clock, the same moment for every peer.
    online["startTime"] = GM::gameStartTime > 0 ? static_cast<double>(GM::gameStartTime - GM::timeDiff) : -1.0;
    engine::Json ids = engine::Json::array();
    for (int i = 0; i < std::clamp(GM::numPlayers, 0, GM::MAX_ONLINE_PLAYERS); ++i) ids.push_back(GM::AllPlayer[i].onlineId);
    online["participants"] = std::move(ids);
    // Each car's finish on the host's clock as its own peer reported it (-1: none came).
    engine::Json finishes = engine::Json::array();
    for (int i = 0; i < std::clamp(GM::numPlayers, 0, GM::MAX_ONLINE_PLAYERS); ++i) finishes.push_back(GM::onlineFinishTimes[i]);
    online["finishTimes"] = std::move(finishes);
    return online;
}

// The race scene reached its results (its coins are paid then).
bool OnlineResultShown() { return RaceReport::HasRace() && RaceReport::Report().value("state", 0) == 10; }

// Headless runs with no frame limit stop here, so a run without a window always ends.
constexpr int kDefaultHeadlessFrames = 600;
// A headless race ends by itself once its result has shown; this only stops a race that cannot
// finish (an hour of game time).
constexpr int kDefaultHeadlessRaceFrames = 60 * 60 * 60;
// An online one also waits for its room: ten minutes of game time at most.
constexpr int kDefaultHeadlessOnlineFrames = 60 * 60 * 10;

bool ParseSize(const std::string& text, int& width, int& height) {
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    const std::optional<int> w = ParseWholeNumber(text.substr(0, x)), h = ParseWholeNumber(text.substr(x + 1));
    if (!w || !h || *w < 160 || *h < 120 || *w > 16384 || *h > 16384) return false;
    width = *w;
    height = *h;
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

bool WriteReport(const std::string& path, int frames, double wallSeconds, bool race, bool online,
                 const FrameTimes& times) {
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
    if (online) report["online"] = OnlineReport();
    if (RaceReport::HasRace()) report["race"] = RaceReport::Report();
    std::string error;
    if (!WriteOutputText(path, report.dump(2) + "\n", &error)) {
        std::fprintf(stderr, "torvane: --report: %s\n", error.c_str());
        return false;
    }
    return true;
}

// What the options ask for together, checked before anything starts: "" or the refusal.
std::string CheckRunOptions(const Options& opt) {
    if (opt.headless && !opt.screenshot.empty()) return "--screenshot needs a window: leave out --headless";
    if (std::string why = CheckOutputPath("--report", opt.report); !opt.report.empty() && !why.empty()) return why;
    if (std::string why = CheckOutputPath("--screenshot", opt.screenshot); !opt.screenshot.empty() && !why.empty())
        return why;
    if (!opt.inputScript.empty()) {
        // A pipe serves (a script made on the fly); a device or a folder would never end.
        std::error_code ec;
        const auto type = std::filesystem::status(opt.inputScript, ec).type();
        if (type == std::filesystem::file_type::not_found)
            return "--input-script: there is no file " + engine::Quote(opt.inputScript);
        if (type != std::filesystem::file_type::regular && type != std::filesystem::file_type::fifo)
            return "--input-script " + engine::Quote(opt.inputScript) + " is not a file";
    }
    return "";
}

}  // namespace

int main(int argc, char** argv) {
    const auto mainStart = std::chrono::steady_clock::now();
    Options opt;
    CLI::App cli{"torvane - an arcade car-racing game"};
    CheckedOptions checked(cli);
    constexpr int kMany = std::numeric_limits<int>::max();
    cli.set_version_flag("--version", std::string("torvane ") + TORVANE_VERSION);
    cli.add_flag("--headless", opt.headless, "Run without a window or sound device, on the manual clock");
    checked.Whole("--frames", opt.frames, 0, kMany, "Stop after N frames (0 or more)")->type_name("N");
    checked.Whole("--seed", opt.seed, std::numeric_limits<int>::min(), kMany, "Seed of the game's random generator")
        ->type_name("N");
    checked.Text("--data-dir", opt.dataDir, "a folder", "Folder of the stored progress (prefs.json)")->type_name("DIR");
    checked.Text("--input-script", opt.inputScript, "a script file", "Play touches, keys and tilt from a script file")
        ->type_name("FILE");
    CLI::Option* sizeOption = checked.Text("--size", opt.size, "WxH from 160x120 to 16384x16384",
                                           "Window size WxH (default: the last run's, else 800x480)")
                                  ->type_name("WxH");
    checked.Text("--report", opt.report, "a file name, or - for the standard output",
                 "Write a JSON summary of the run to FILE at exit (- or /dev/stdout: the standard output)")
        ->type_name("FILE");
    checked.Text("--screenshot", opt.screenshot, "a file name",
                 "Write the last frame to FILE, as JPEG when it ends in .jpg, else PNG (window runs)")
        ->type_name("FILE");
    checked.Text("--race", opt.race, "career:LEVEL, quick:MODE:TRACK[:reversed] or online",
                 "Set up a race and load its track: career:LEVEL, quick:MODE:TRACK[:reversed], or online "
                 "(a quick match through the room service)")
        ->type_name("SPEC");
    checked.Text("--online", opt.online, "HOST:PORT", "HOST:PORT of the room service (default 127.0.0.1:27460)")
        ->type_name("HOST:PORT");
    cli.add_option("--name", opt.name, "Player name in online rooms (default: the login name)");
    cli.add_option("--room", opt.roomCode, "Room code that the online menu's invitations button joins");
    cli.add_flag("--host-rooms", opt.hostRooms, "Run the room service inside this game, on the --online port");
    checked.Whole("--players", opt.players, 2, 4, "Players of an online quick match (2 to 4; default 2 to 4)")
        ->type_name("N");
    checked.Number("--clock-rate", opt.clockRate, 0.25, 8.0,
                   "Headless online races: game clock speed against the wall clock, 0.25 to 8 (tests)")
        ->type_name("R");
    cli.add_flag("--autopilot", opt.autopilot, "The computer driver drives the player's car");
    checked.Text("--scene", opt.scene, "a scene name",
                 "Start in this scene instead of the boot scene (DevTest in developer builds)")
        ->type_name("NAME");
    if (const std::optional<int> stop = checked.Parse(argc, argv)) return *stop;
    if (const std::string refusal = CheckRunOptions(opt); !refusal.empty()) return RefuseCommandLine(refusal);

    const bool onlineRace = opt.race == "online";
    std::optional<RaceSpec> race;
    if (!opt.race.empty() && !onlineRace) {
        std::string error;
        race = ParseRaceSpec(opt.race, &error);
        if (!race) return RefuseCommandLine("--race " + engine::Quote(opt.race) + ": " + error);
    }

    int width = 800, height = 480;
    if (!ParseSize(opt.size, width, height))
        return RefuseCommandLine("--size must be WxH from 160x120 to 16384x16384, not " + engine::Quote(opt.size));

    std::unique_ptr<engine::InputBackend> script;
    if (!opt.inputScript.empty()) {
        std::string error;
        script = engine::ScriptedInput::FromFile(opt.inputScript, &error);
        if (!script) return RefuseCommandLine(error);
    }

    std::optional<std::filesystem::path> dataDir;
    if (opt.dataDir) dataDir = std::filesystem::path(*opt.dataDir);
    const std::filesystem::path prefsFile = engine::Prefs::DefaultFile(dataDir);
    engine::Prefs::UseFile(prefsFile);
    // One game per store: a window plays on without storing (and says so); a headless run, whose
    // result would be lost, does not start.
    if (opt.headless && engine::Prefs::heldElsewhere()) {
        std::fprintf(stderr, "torvane: another game is using the store in '%s'\n", prefsFile.parent_path().c_str());
        return 1;
    }

    host::DesktopHost::Options hostOptions;
    hostOptions.port = host::rooms::kDefaultPort;
    if (!opt.online.empty() && !ParseHostPort(opt.online, hostOptions.address, hostOptions.port))
        return RefuseCommandLine("--online must be HOST:PORT with a PORT from 1 to 65535, not " +
                                 engine::Quote(opt.online));
    hostOptions.name = opt.name;
    hostOptions.roomCode = opt.roomCode;
    hostOptions.game = DesktopHostRules();
    if (opt.players > 0) hostOptions.minPlayers = hostOptions.maxPlayers = opt.players;

    host::RoomService rooms;
    std::atomic<bool> stopRooms{false};
    std::thread roomsThread;
    // However main ends, the room service's thread ends first (a running std::thread must not be
    // destroyed).
    struct JoinRooms {
        std::atomic<bool>& stop;
        std::thread& thread;
        ~JoinRooms() {
            stop = true;
            if (thread.joinable()) thread.join();
        }
    } joinRooms{stopRooms, roomsThread};
    if (opt.hostRooms) {
        std::string error;
        if (!rooms.Open(hostOptions.address, hostOptions.port, &error)) {
            std::fprintf(stderr, "torvane: --host-rooms: %s\n", error.c_str());
            return 2;
        }
        roomsThread = std::thread([&] { rooms.Run(stopRooms); });
    }
    // The desktop's Android side; the game finds it when its manager starts.
    engine::android::Bridge::SetHost(std::make_unique<host::DesktopHost>(hostOptions));

    // A window run without --size opens as the last window run left it.
    const std::filesystem::path windowFile = engine::WindowSettings::FileBeside(prefsFile);
    bool fullscreen = false;
    if (!opt.headless && sizeOption->count() == 0) {
        if (auto remembered = engine::WindowSettings::Load(windowFile)) {
            width = remembered->width;
            height = remembered->height;
            fullscreen = remembered->fullscreen;
        }
    }
    engine::Screen::SetSize(width, height);
    engine::Random::InitState(opt.seed ? *opt.seed
                                       : static_cast<int>(std::chrono::steady_clock::now().time_since_epoch().count()));

#ifdef TORVANE_WINDOW
    std::unique_ptr<engine::GameWindow> window;
    if (!opt.headless) {
        std::string why;
        window = engine::GameWindow::Open("torvane", std::move(script), &why, fullscreen);
        if (!window && !opt.screenshot.empty()) {
            std::fprintf(stderr, "torvane: --screenshot needs a window, and none opens here (%s)\n", why.c_str());
            return 1;
        }
        if (!window) {
            engine::Debug::Log("[app] cannot open a window (" + why + "): running headless");
            opt.headless = true;
        }
    }
#else
    if (!opt.screenshot.empty()) {
        std::fprintf(stderr, "torvane: --screenshot needs a window, and this build has none\n");
        return 1;
    }
    if (!opt.headless) {
        engine::Debug::Log("[app] this build has no window: running headless");
        opt.headless = true;
    }
#endif
    if (opt.headless) {
        engine::RenderSystem::Install(nullptr);
        if (script) engine::Input::SetBackend(std::move(script));
    }
    engine::Application::headless = opt.headless;
    if (opt.headless && opt.frames < 0)
        opt.frames = onlineRace ? kDefaultHeadlessOnlineFrames : race ? kDefaultHeadlessRaceFrames : kDefaultHeadlessFrames;
    CarGameLogic::autopilot = opt.autopilot;
    // With a frame limit the limit's frame is the picture; without one, or when the game quits
    // before the limit, the frame drawn at quit.
    if (!opt.screenshot.empty() && !opt.headless) engine::RenderSystem::RequestScreenshot(opt.screenshot, true);

    RegisterContent();
    auto wallStart = std::chrono::steady_clock::now();
    if (opt.headless && (onlineRace || opt.hostRooms || !opt.online.empty()))
        engine::Application::Start(std::make_unique<PacedClock>(opt.clockRate));
    else if (opt.headless)
        engine::Application::Start(std::make_unique<engine::ManualClock>());
    else
        engine::Application::Start(std::make_unique<engine::SteadyClock>());
    // Only a sound device reads samples; without one (headless too) the clips' lengths suffice.
    PrepareAudioInBackground();
    if (!engine::SceneManager::LoadSceneNow(opt.scene)) {
        return RefuseCommandLine("--scene: no scene named " + engine::Quote(opt.scene));
    }
    if (race) StartRace(*race);  // its loader request replaces the boot scene's menu request
    if (onlineRace) {
        // As the online menu's quick start and the shop's continue hand it over.
        GameMode::SetGameMode(GameMode::Mode::ONLINE_MATCH);
        GameManager::onlineType = 0;
        GameManager::StartQuickName();
    }
    bool raced = false, lostMatch = false;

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
        // A window race the autopilot drives for a picture ends on its result too, with that picture.
        const bool scriptedShot = opt.autopilot && !opt.screenshot.empty() && opt.frames < 0;
        if ((opt.headless || scriptedShot) && (race || onlineRace) && RaceReport::RunFinished(engine::Time::time())) {
            if (!opt.headless) {
                engine::RenderSystem::RequestScreenshot(opt.screenshot);
                engine::Application::RunFrame();
                ++frames;
            }
            break;
        }
        // An online race that lost its room is back in the menu: nothing more will come.
        if (onlineRace && RaceReport::HasRace()) raced = true;
        if (opt.headless && onlineRace && raced && engine::SceneManager::activeSceneName() == "MainMenu") {
            // Without its result the race did not happen as far as the caller is concerned.
            if (!OnlineResultShown()) {
                std::fprintf(stderr, "torvane: the online race ended without its result\n");
                lostMatch = true;
            }
            break;
        }
        // One whose match was off before any race (no service, the host left, a time-out) neither.
        if (opt.headless && onlineRace && !raced && OnlineManager::roomLost &&
            engine::SceneManager::activeSceneName() == "MainMenu") {
            std::fprintf(stderr, "torvane: the online match ended before its race\n");
            lostMatch = true;
            break;
        }
    }
    // Whatever stopped it (no opponent came, a stalled host, the frame limit), a headless run that
    // asked for an online race and has no result to show did not do what it was asked.
    if (opt.headless && onlineRace && !lostMatch && !OnlineResultShown()) {
        std::fprintf(stderr, "torvane: the online race has no result (%s)\n",
                     raced ? "it did not finish within the frame limit" : "no race came about within the frame limit");
        lostMatch = true;
    }
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

    bool reported = opt.report.empty() || WriteReport(opt.report, frames, wall, race.has_value(), onlineRace, times);
    // A picture asked for and not made fails the run as a report does.
    if (!opt.screenshot.empty() && !engine::RenderSystem::screenshotWritten()) {
        std::fprintf(stderr, "torvane: --screenshot: no picture written to %s\n",
                     engine::Quote(opt.screenshot).c_str());
        reported = false;
    }
    engine::Application::Shutdown();
    engine::android::Bridge::Reset(); // says goodbye to the room service
    stopRooms = true;
    if (roomsThread.joinable()) roomsThread.join();
    // Progress that could not be kept makes the run a failure, whatever the player was told.
    const bool saved = engine::Prefs::Save();
#ifdef TORVANE_WINDOW
    if (window && !engine::Prefs::heldElsewhere()) {
        engine::WindowSettings remembered{window->windowedWidth(), window->windowedHeight(), window->fullscreen()};
        remembered.Save(windowFile);
    }
    window.reset();
#endif
    return reported && !lostMatch && saved ? 0 : 1;
}

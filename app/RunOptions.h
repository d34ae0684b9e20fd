#pragma once
// What one run of the program is asked to do: its command line read and checked, and what the
// options make before anything starts (the race, the window size, the input script).
#include <memory>
#include <optional>
#include <string>

#include "core/RaceCommand.h"
#include "core/SceneNames.h"
#include "engine/input/InputBackend.h"

struct Options {
    bool headless = false;
    int frames = -1;
    std::optional<int> seed;
    std::optional<std::string> dataDir;
    std::string inputScript;
    std::string size = "800x480";
    bool sizeGiven = false;  // --size was on the command line
    std::string report;
    std::string screenshot;
    std::string race;
    std::string scene = Scenes::kBoot;
    bool autopilot = false;
    std::string online;  // HOST:PORT of the room service
    std::string name;
    std::string roomCode;
    bool hostRooms = false;
    int players = 0;     // of a headless online race; 0: 2 to 4
    double clockRate = 1.0;
};

/// Reads the command line into `opt`. The exit code when the program stops here (0 after --help
/// or --version, 2 with the refusal printed), else nullopt.
std::optional<int> ReadCommandLine(int argc, char** argv, Options& opt);

/// What the options make before the run starts.
struct RunPlan {
    bool onlineRace = false;  // --race online
    std::optional<RaceSpec> race;
    int width = 800, height = 480;
    bool fullscreen = false;
    std::unique_ptr<engine::InputBackend> script;
};

/// Checks what the options ask for together and makes the plan. nullopt, or the exit code 2 with
/// the refusal printed.
std::optional<int> PlanRun(const Options& opt, RunPlan& plan);

/// The frame limit of a headless run that gives none: a menu run stops, a race ends on its result
/// well before its limit, an online one also waits for its room.
int DefaultHeadlessFrames(const RunPlan& plan);

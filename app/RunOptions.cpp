/*
 * Reads the options and turns them into a plan for the run. ReadCommandLine must come first, as it
 * fills Options from the arguments; PlanRun then checks how the options fit together and parses
 * the size, race and input script into the RunPlan. Both return nullopt to go on, or the exit code
 * to stop with. DefaultHeadlessFrames later supplies a limit for headless runs that were given
 * none.
 */
#include "app/RunOptions.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <limits>
#include <system_error>

#include "app/CommandLine.h"
#include "engine/input/ScriptedInput.h"
#include "engine/runtime/Quote.h"

namespace {

// Headless runs with no frame limit stop here, so a run without a window always ends.
constexpr int kDefaultHeadlessFrames = 600;
// A headless race ends by itself once its result has shown; this only stops a race that cannot
// finish (an hour of game time).
constexpr int kDefaultHeadlessRaceFrames = 60 * 60 * 60;
// An online one also waits for its room: ten minutes of game time at most.
constexpr int kDefaultHeadlessOnlineFrames = 60 * 60 * 10;

bool ParseSize(const std::string& text, int& width, int& height) {
    // Splits at the first x of either case: "800x480" gives 800 and 480. A second x lands in the
    // height, so "800x480x2" fails as a number. Width and height are set only when both are in
    // range.
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    const std::optional<int> w = ParseWholeNumber(text.substr(0, x)), h = ParseWholeNumber(text.substr(x + 1));
    if (!w || !h || *w < 160 || *h < 120 || *w > 16384 || *h > 16384) return false;
    width = *w;
    height = *h;
    return true;
}

// What the options ask for together: "" or the refusal.
std::string CheckRunOptions(const Options& opt) {
    if (opt.headless && !opt.screenshot.empty()) return "--screenshot needs a window: leave out --headless";
    // An empty path means the option was not given, so the result of the check counts only when
    // there is a path.
    if (std::string why = CheckOutputPath("--report", opt.report); !opt.report.empty() && !why.empty()) return why;
    if (std::string why = CheckOutputPath("--screenshot", opt.screenshot); !opt.screenshot.empty() && !why.empty())
        return why;
    if (!opt.inputScript.empty()) {
        // A pipe serves (a script made on the fly); a device or a folder would never end.
        std::error_code ec;
        // status follows links, so a link to a regular file is accepted. With the error_code a
        // lookup that fails does not throw: its type is neither regular nor a pipe, and the script
        // is refused.
        const auto type = std::filesystem::status(opt.inputScript, ec).type();
        if (type == std::filesystem::file_type::not_found)
            return "--input-script: there is no file " + engine::Quote(opt.inputScript);
        if (type != std::filesystem::file_type::regular && type != std::filesystem::file_type::fifo)
            return "--input-script " + engine::Quote(opt.inputScript) + " is not a file";
    }
    return "";
}

}  // namespace

std::optional<int> ReadCommandLine(int argc, char** argv, Options& opt) {
    CLI::App cli{"torvane - an arcade car-racing game"};
    // Options added through `checked` are converted after CLI11's parse and refused in the
    // program's own words. The flags, --name and --room go straight to CLI11, so an empty name or
    // room code is not refused here.
    CheckedOptions checked(cli);
    constexpr int kMany = std::numeric_limits<int>::max();
    cli.set_version_flag("--version", std::string("torvane ") + TORVANE_VERSION);
    cli.add_flag("--headless", opt.headless, "Run without a window or sound device, on the manual clock");
    // The lower end of 0 keeps negative counts for the program's own use: RunFrames takes one as
    // "no limit", and StartGame replaces it with a default when headless.
    checked.Whole("--frames", opt.frames, 0, kMany, "Stop after N frames (0 or more)")->type_name("N");
    // Every int is a valid seed, so none could mean "not given"; opt.seed is empty in that case
    // and StartGame seeds from the clock.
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
    if (const std::optional<int> stop = checked.Parse(argc, argv)) return stop;
    // opt.size is parsed even when the player gave none, so its text cannot tell a default from a
    // choice. The option's count can, and OpenDisplay uses it to decide whether the last window's
    // size applies.
    opt.sizeGiven = sizeOption->count() > 0;
    return std::nullopt;
}

std::optional<int> PlanRun(const Options& opt, RunPlan& plan) {
    // The checks across options run before anything is parsed or opened, so a bad output path is
    // refused at the start and not after a whole run.
    if (const std::string refusal = CheckRunOptions(opt); !refusal.empty()) return RefuseCommandLine(refusal);
    // "online" is no race spec and is taken out before ParseRaceSpec sees it. This function
    // therefore sets either onlineRace or race for a run, not both.
    plan.onlineRace = opt.race == "online";
    if (!opt.race.empty() && !plan.onlineRace) {
        std::string error;
        plan.race = ParseRaceSpec(opt.race, &error);
        if (!plan.race) return RefuseCommandLine("--race " + engine::Quote(opt.race) + ": " + error);
    }
    if (!ParseSize(opt.size, plan.width, plan.height))
        return RefuseCommandLine("--size must be WxH from 160x120 to 16384x16384, not " + engine::Quote(opt.size));
    if (!opt.inputScript.empty()) {
        std::string error;
        // The script is read here, ahead of the game's start, so an unreadable one ends the run
        // with the usage exit code.
        plan.script = engine::ScriptedInput::FromFile(opt.inputScript, &error);
        if (!plan.script) return RefuseCommandLine(error);
    }
    return std::nullopt;
}

int DefaultHeadlessFrames(const RunPlan& plan) {
    // The limits come to 36,000 frames for an online race, 216,000 for any other race and 600 for
    // a run without one. StartGame asks only when the run is headless and opt.frames is negative,
    // so a limit the player gave stands.
    return plan.onlineRace ? kDefaultHeadlessOnlineFrames : plan.race ? kDefaultHeadlessRaceFrames : kDefaultHeadlessFrames;
}

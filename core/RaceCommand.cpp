/*
 * Turns a race text into a RaceSpec, writes that spec into the static GameManager and GameMode
 * record, and reports the record as JSON. Parsing touches no game state, so a rejected text leaves
 * the record as it was. PrepareRace must run before the loader scene is asked for, because
 * GoRaceIng sets the loader's target. The report reads the same record back, so it describes a
 * race only after one has been prepared.
 */
#include "core/RaceCommand.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/LoadScence.h"
#include "engine/runtime/Quote.h"

namespace {

// The parts are views into `text` and live no longer than it does. Empty text gives one empty
// part, so parts[0] can be read unchecked; "quick:1:" gives three parts, the last one empty.
std::vector<std::string_view> Split(std::string_view text, char sep) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(sep, start);
        parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

// The whole part must be a number: "12x", "+3", " 3", an empty part and a value too large for int
// all give nullopt.
std::optional<int> ParseInt(std::string_view s) {
    int value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return value;
}

std::optional<RaceSpec> Fail(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
    return std::nullopt;
}

// The index of a name becomes the mode's value, so the order must follow GameMode::Mode.
// ONLINE_MATCH is left out and 4 is refused as well.
const char* const kModeNames[] = {"NORMAL_MATCH", "TIME_TRIAL", "KONCKOUT_MATCH", "SURVIVAL_MATCH"};

// "TrackOne, TrackTwo, ... or TrackFive", as the scenes are named.
std::string TrackNames() {
    std::string names;
    for (int t = 0; t < GameManager::TRACK_COUNT; ++t)
        names += (t == 0 ? "" : t + 1 == GameManager::TRACK_COUNT ? " or " : ", ") + GameManager::trackName[t];
    return names;
}

}  // namespace

std::optional<RaceSpec> ParseRaceSpec(std::string_view text, std::string* error) {
    const auto parts = Split(text, ':');
    RaceSpec spec;
    if (parts[0] == "career") {
        if (parts.size() != 2) return Fail(error, "the race must be career:LEVEL");
        const auto level = ParseInt(parts[1]);
        if (!level || *level < 0 || *level >= 48)
            return Fail(error, "the career level must be from 0 to 47, not " + engine::Quote(parts[1]));
        spec.career = true;
        spec.level = *level;
        return spec;
    }
    if (parts[0] == "quick") {
        if (parts.size() != 3 && parts.size() != 4) return Fail(error, "the race must be quick:MODE:TRACK[:reversed]");
        spec.career = false;
        std::optional<int> mode = ParseInt(parts[1]);
        // Names are tried only when the part is no number: "SURVIVAL_MATCH" ends as 3, while "7"
        // skips the loop and fails the range check below.
        for (int m = 0; m < 4 && !mode; ++m)
            if (parts[1] == kModeNames[m]) mode = m;
        if (!mode || *mode < 0 || *mode > 3)
            return Fail(error, "the quick-race mode must be from 0 to 3 or NORMAL_MATCH, TIME_TRIAL, "
                               "KONCKOUT_MATCH or SURVIVAL_MATCH, not " + engine::Quote(parts[1]));
        spec.mode = static_cast<GameMode::Mode>(*mode);
        std::optional<int> track = ParseInt(parts[2]);
        for (int t = 0; t < GameManager::TRACK_COUNT && !track; ++t)
            if (parts[2] == GameManager::trackName[t]) track = t;
        if (!track || *track < 0 || *track >= GameManager::TRACK_COUNT)
            return Fail(error, "the track must be from 0 to " + std::to_string(GameManager::TRACK_COUNT - 1) +
                                   " or a track scene name (" + TrackNames() + "), not " + engine::Quote(parts[2]));
        spec.track = *track;
        if (parts.size() == 4) {
            if (parts[3] != "reversed")
                return Fail(error, "the last part must be 'reversed', not " + engine::Quote(parts[3]));
            spec.reversed = true;
        }
        return spec;
    }
    return Fail(error, "the race must be career:LEVEL or quick:MODE:TRACK[:reversed]");
}

void PrepareRace(const RaceSpec& spec) {
    if (spec.career) {
        // This sets currentSelectLevel, from which GoRaceIng builds the computer cars, so it has
        // to come first.
        GameManager::CareerGenerateRaceInfo(spec.level);
        GameManager::ModeType = GameManager::MODETYPE::CAREER;
    } else {
        // As the quick-race screen's Go button hands the choice over.
        GameMode::SetGameMode(spec.mode);
        GameManager::isReversalTrack = spec.reversed ? 1 : 0;
        GameManager::trackNum = spec.track;
        GameManager::raceScence = GameManager::trackName[spec.track];
        // GoRaceIng branches on ModeType; for a quick race it then draws laps and car count,
        // reading the game mode set above (TIME_TRIAL gives one car).
        GameManager::ModeType = GameManager::MODETYPE::QUICKRACE;
    }
    GameManager::GoRaceIng();
}

void StartRace(const RaceSpec& spec) {
    PrepareRace(spec);  // GoRaceIng names the race's track as the loader's target
    LoadScence::GoTo(GameManager::nextLoadScence);
}

// With four cars in a career race and no grid card, slots 0 to 3 report grid 3, 0, 1, 2.
engine::Json RaceSetupReport() {
    using GM = GameManager;
    engine::Json setup;
    setup["mode"] = static_cast<int>(GameMode::GetGameMode());
    setup["track"] = GM::trackNum;
    setup["reversed"] = GM::isReversalTrack;
    setup["laps"] = GM::raceLapCount;
    setup["numPlayers"] = GM::numPlayers;
    setup["myID"] = GM::myID;
    engine::Json cars = engine::Json::array();
    // Bounds the walk over AllPlayer; "numPlayers" above still shows the unclamped value.
    const int count = std::clamp(GM::numPlayers, 0, GM::MAX_NUM_CARS);
    for (int slot = 0; slot < count; ++slot) {
        const CarPlayer& p = GM::AllPlayer[slot];
        // The local player's row is its prepared car row; every other slot is a computer row.
        const bool local = slot == GM::myID;
        // The two tables differ in length, so the index is clamped to the one being read, while
        // "carPerformanceID" reports the stored number.
        const int rows = local ? GM::CAR_MODEL_COUNT : GM::AI_ROW_COUNT;
        const int id = std::clamp(p.carPerformanceID, 0, rows - 1);
        const auto& row = local ? GM::currentCarPerformaceParameter[id] : GM::aiCarPerformanceParameter[id];
        engine::Json car;
        car["slot"] = slot;
        car["carType"] = p.carType;
        car["carPerformanceID"] = p.carPerformanceID;
        car["sideNum"] = p.sideNum;
        car["grid"] = GM::playerStartPosition[slot];
        car["row"] = engine::Json::array();
        for (float v : row) car["row"].push_back(v);
        cars.push_back(std::move(car));
    }
    setup["cars"] = std::move(cars);
    return setup;
}

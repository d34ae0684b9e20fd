#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "core/GameMode.h"
#include "engine/json/Json.h"

// The --race option: a race prepared by the game's own set-up and loaded through the loader.
struct RaceSpec {
    bool career = true;
    int level = 0; // career level 0..47
    GameMode::Mode mode = GameMode::Mode::NORMAL_MATCH; // quick race: 0..3
    int track = 0;  // quick race: 0..4
    bool reversed = false;
};

// "career:LEVEL" or "quick:MODE:TRACK[:reversed]"; MODE is 0..3 or its name (NORMAL_MATCH,
// TIME_TRIAL, KONCKOUT_MATCH, SURVIVAL_MATCH), TRACK is 0..4 or its scene name. nullopt and a
// reason in `error` for anything else.
std::optional<RaceSpec> ParseRaceSpec(std::string_view text, std::string* error = nullptr);

// Career: CareerGenerateRaceInfo, then GoRaceIng. Quick: mode, track and direction as the
// quick-race screen hands them over, then GoRaceIng. Fills the cross-scene record only.
void PrepareRace(const RaceSpec& spec);

// PrepareRace, then asks for the loader scene, which loads the race's track.
void StartRace(const RaceSpec& spec);

// The "setup" object of the run report: the race as the record holds it.
engine::Json RaceSetupReport();

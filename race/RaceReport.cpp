/*
 * Gathers one race's results in a single file-level snapshot, which is why they can still be read
 * after the scene is gone. Begin clears it and must come first, since Update does nothing until
 * then. Laps, finishes and knock-outs are noted as events with their own times, while Update
 * copies the controller's current numbers over the previous ones. Report and the two result
 * queries read the snapshot only, so they are as recent as the last Update or note.
 */
#include "race/RaceReport.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/GameData.h"
#include "core/GameManager.h"
#include "core/GameMode.h"
#include "race/CarGameLogic.h"
#include "engine/runtime/Time.h"
#include "race/GameScenceState.h"

namespace RaceReport {
namespace {

// One car's numbers, indexed by car id. In lapStart, bestLap and finishTime a negative value means
// not set yet.
struct CarStats {
    int place = 0;
    int laps = -1;  // highest lap count reported; -1 before the first report
    float lapStart = -1;
    float bestLap = -1;
    float finishTime = -1;
    float time = 0;
    bool finished = false;
    bool eliminated = false;
    float distance = 0;
};

struct Snapshot {
    bool started = false;
    int mode = 0, track = 0, reversed = 0, laps = 0, state = 0, cars = 0;
    std::array<CarStats, GameManager::MAX_NUM_CARS> car{};
    float reward = 0;
    int bet = 0, pickUpCoins = 0, coinsBefore = 0, coins = 0, grade = -1, levelUnlock = 0, topicUnlock = 0;
    float resultTime = -1;
    bool counted = false;
};

Snapshot snap;

bool ValidCar(int carId) { return carId >= 0 && carId < GameManager::MAX_NUM_CARS; }

// Numbers that are not finite are written as 0 so the report stays plain JSON.
double Finite(double v) { return std::isfinite(v) ? v : 0.0; }

}  // namespace

void Begin() {
    snap = Snapshot{};
    snap.started = true;
    snap.coinsBefore = GameManager::playerConis;
    // The larger of the two player counts is used, and the clamp keeps the loops over snap.cars
    // inside the car array.
    snap.cars = std::clamp(std::max(GameManager::numPlayers, GameManager::orginNumPlayers), 0,
                           GameManager::MAX_NUM_CARS);
}

void NoteLap(int carId, int lap, float now) {
    if (!ValidCar(carId)) return;
    CarStats& c = snap.car[carId];
    // Repeated or lower lap reports are dropped, so a lap's clock is not restarted halfway.
    if (lap <= c.laps) return;
    // The first report only starts the clock. Lap 0 at 10 s, lap 1 at 72 s and lap 2 at 130 s give
    // times of 62 and 58, so bestLap ends at 58.
    if (c.laps >= 0 && c.lapStart >= 0) {
        const float t = now - c.lapStart;
        c.bestLap = c.bestLap < 0 ? t : std::min(c.bestLap, t);
    }
    c.lapStart = now;
    c.laps = lap;
}

void NoteFinished(int carId, float now) {
    // Only the first finish counts; later calls leave its time alone.
    if (!ValidCar(carId) || snap.car[carId].finished) return;
    snap.car[carId].finished = true;
    snap.car[carId].finishTime = now;
}

void NoteEliminated(int carId, float now) {
    if (!ValidCar(carId)) return;
    snap.car[carId].eliminated = true;
    // A finish time that is already set stays; otherwise the knock-out stops the car's clock here.
    if (snap.car[carId].finishTime < 0) snap.car[carId].finishTime = now;
}

// Calling this again restarts the one second that RunFinished waits for.
void ResultShown(float now) { snap.resultTime = now; }

void Update(const CarGameLogic& logic) {
    if (!snap.started) return;
    snap.mode = static_cast<int>(GameMode::GetGameMode());
    snap.track = GameManager::trackNum;
    snap.reversed = GameManager::isReversalTrack;
    snap.laps = GameManager::raceLapCount;
    snap.state = static_cast<int>(GameScenceState::GetCurrentState());
    const float now = engine::Time::time();
    for (int k = 0; k < snap.cars; ++k) {
        CarStats& c = snap.car[k];
        // The records are reached through the car-to-rank map, because their position follows the
        // ranking and not the car id.
        const CarLapInfo& r = logic.carRaceData[logic.currentCarToRank[k]];
        // A knocked-out car keeps the place it had when it dropped out.
        if (!c.eliminated) c.place = logic.currentCarToRank[k] + 1;
        // Stays 0 until the race has a start time, then runs with the game clock and freezes at
        // the car's finish or knock-out.
        if (logic.startTime >= 0) c.time = (c.finishTime >= 0 ? c.finishTime : now) - logic.startTime;
        const bool survivalPlayer =
            GameMode::GetGameMode() == GameMode::Mode::SURVIVAL_MATCH && k == GameManager::myID;
        // The player's own survival run takes the distance the controller keeps; the other cars'
        // distance is worked out from lap and waypoint.
        if (survivalPlayer) c.distance = logic.trivalDistance;
        else if (logic.trackDistance > 0 && !logic.wayPointsDistance.empty()) {
            const int n = static_cast<int>(logic.wayPointsDistance.size());
            // currentPoint is the waypoint ahead, so the one before it is the last passed. Adding
            // n before the second remainder keeps the index from going negative: with n = 10,
            // point 4 gives 3 and point 0 gives 9.
            const int behind = ((r.currentPoint - 1) % n + n) % n;
            // Counts up to the waypoint behind, so it grows in steps. Lap 2 of a 1000 long track
            // with that waypoint at 300 gives 2300.
            c.distance = std::max(0, r.currentLap) * logic.trackDistance + logic.wayPointsDistance[behind];
        }
    }
    snap.reward = logic.getRewards;
    snap.bet = logic.betResult;
    snap.pickUpCoins = GameManager::pickUpCoins;
    snap.coins = GameManager::playerConis;
    snap.grade = logic.finishGetGradeLevel;
    snap.counted = logic.ResultCounted();
    // Clamped before the division, so the unlock entry comes from an existing level; levels 0 to
    // 11 share entry 0.
    const int level = std::clamp(GameManager::currentSelectLevel, 0, GameData::LEVEL_COUNT - 1);
    snap.levelUnlock = GameData::ReadLevelUnlock(level / 12);
    snap.topicUnlock = GameData::ReadTopicUnlock();
}

bool HasRace() { return snap.started; }

engine::Json Report() {
    engine::Json race;
    race["mode"] = snap.mode;
    race["track"] = snap.track;
    race["reversed"] = snap.reversed != 0;
    race["laps"] = snap.laps;
    race["state"] = snap.state;
    engine::Json cars = engine::Json::array();
    for (int k = 0; k < snap.cars; ++k) {
        const CarStats& c = snap.car[k];
        engine::Json car;
        car["slot"] = k;
        car["place"] = c.place;
        // A car that never reported a lap is written with 0 laps, while its bestLap stays -1 as
        // the mark for no timed lap.
        car["laps"] = std::max(0, c.laps);
        car["time"] = Finite(c.time);
        car["bestLap"] = Finite(c.bestLap);
        car["finished"] = c.finished;
        car["eliminated"] = c.eliminated;
        car["distance"] = Finite(c.distance);
        cars.push_back(std::move(car));
    }
    race["cars"] = std::move(cars);
    race["reward"] = Finite(snap.reward);
    race["bet"] = snap.bet;
    race["pickUpCoins"] = snap.pickUpCoins;
    race["coinsBefore"] = snap.coinsBefore;
    race["coins"] = snap.coins;
    race["grade"] = snap.grade;
    race["levelUnlock"] = snap.levelUnlock;
    race["topicUnlock"] = snap.topicUnlock;
    return race;
}

// The sign test comes first, as resultTime is -1 until the results appear. Results shown at 90 s
// make this true from 91 s.
bool RunFinished(float now) { return snap.resultTime >= 0 && now - snap.resultTime >= 1.0f; }

bool ResultCounted() { return snap.resultTime >= 0 && snap.counted; }

}  // namespace RaceReport

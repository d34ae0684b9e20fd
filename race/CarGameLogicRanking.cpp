/*
 * Turns progress reports and the race clock into places, retired cars and the end of the race, by
 * the rules of the current mode. SetCarRaceProgress stores a report, sorts the table again and
 * then checks whether the car is done, while RaceClock ends knockout periods and survival time.
 * carRaceData lists the cars by place and currentCarToRank gives the zero-based place of a car id,
 * so the two must come from the same sort. The endings meet in FinshRace, which grades only once,
 * so cars are retired and results noted before it runs. SuevivaInit has to fill the waypoints
 * before SurvivalMatch can place a gate.
 */
#include <algorithm>
#include <string>

#include "core/GameManager.h"
#include "core/GameMode.h"
#include "core/PhysicsLayers.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Time.h"
#include "race/CarGameLogic.h"
#include "race/GameInUIShowNum.h"
#include "race/Grading.h"
#include "race/ModeRules.h"
#include "race/RaceReport.h"
#include "race/Ranking.h"
#include "race/SurvivalCourse.h"
#include "vehicle/CarControl.h"

using engine::GameObject;
using engine::Time;
using engine::Vector3;
using Mode = GameMode::Mode;

namespace {

// Null stands for both an id outside the slots and a slot without a car, so callers test the
// pointer once.
CarControl* SlotCar(int carId) {
    if (carId < 0 || carId >= GameManager::MAX_NUM_CARS) return nullptr;
    return GameManager::AllPlayer[carId].carControlScripts.get();
}

}  // namespace

// An empty slot is skipped silently, which lets callers pass myID or a table entry unchecked.
void CarGameLogic::RetireCar(int carId) {
    CarControl* car = SlotCar(carId);
    if (!car) return;
    car->isRaceFinish = true;
    car->SetTopSpeedReduce();
    car->isAI = true;
}

void CarGameLogic::SetCarRaceProgress(int carId, int currentLap, int currentPoint, float distance) {
    if (carId < 0 || carId >= Slots::kRacers) {
        engine::Debug::LogWarning("[race] progress report from car " + std::to_string(carId) + " ignored");
        return;
    }
    // Report returns the value that ShowLapTime needs as the earlier one, so it has to be kept
    // here, before this report replaces it.
    const int prev = Ranking::Report(carRaceData, currentCarToRank, carId, currentLap, currentPoint, distance);
    RaceReport::NoteLap(carId, currentLap, Time::time());
    const int racing = std::clamp(GameManager::numPlayers, 0, Slots::kRacers);
    if (GameMode::GetGameMode() == Mode::ONLINE_MATCH) OnlineRank();
    else Ranking::Sort(carRaceData, currentCarToRank, racing);
    // Read after the sort: d is this car's new place and also its index in carRaceData, valid
    // until the next sort.
    const int d = currentCarToRank[carId];
    const bool done = ModeRules::HasFinished(currentLap, GameManager::raceLapCount);
    switch (GameMode::GetGameMode()) {
        case Mode::NORMAL_MATCH:
            if (!done) break;
            RetireCar(carId);
            RaceReport::NoteFinished(carId, Time::time());
            // The changed point lands in the row at place d and only counts from the next sort on;
            // the current places stay as they are.
            carRaceData[d].currentPoint = ModeRules::FinishBonusPoint(currentPoint, racing, d);
            // Other cars can finish first without ending the race; it goes on until the player's
            // own car is done.
            if (carId == GameManager::myID) FinshRace();
            break;
        case Mode::TIME_TRIAL:
            // The lap rows, then the lap clock.
            ShowLapTime(prev, currentLap);
            if (!done) break;
            RetireCar(carId);
            RaceReport::NoteFinished(carId, Time::time());
            FinshRace();
            break;
        case Mode::KONCKOUT_MATCH:
            break;
        case Mode::SURVIVAL_MATCH:
            if (carId == GameManager::myID) ShowDistance();
            break;
        case Mode::ONLINE_MATCH:
            // Only the local car's crossing is judged here: a copy trails its car, so the others'
            // finishes come from their own peers (CarGameLogicOnline.cpp).
            if (done && carId == GameManager::myID) OnlineLocalFinish();
            break;
    }
}

// Places start at 0 for the leader. An id out of range also gives 0, so 0 alone does not prove
// that the car leads.
int CarGameLogic::GetCarRank(int carId) const {
    if (carId < 0 || carId >= Slots::kRacers) return 0;
    return currentCarToRank[carId];
}

// FinshRace grades a time trial by playerBestTime, so the last lap must be recorded before the
// race is finished.
void CarGameLogic::RecordLapTime(int previous, int currentLap) {
    ModeRules::RecordLap(previous, currentLap, Time::time(), lapStartTime, lapsTime, playerBestTime);
}

// A negative finishTime means the race is still open. The grade value differs by mode: a lap time,
// a distance, or a zero-based place, where 0 is first.
void CarGameLogic::FinshRace() {
    // A second report in the same frame must not finish (and grade) the race twice.
    if (finishTime >= 0) return;
    finishTime = Time::time();
    const int me = std::clamp(GameManager::myID, 0, Slots::kRacers - 1);
    switch (GameMode::GetGameMode()) {
        case Mode::TIME_TRIAL:
            finishGradeValue = playerBestTime;
            break;
        case Mode::SURVIVAL_MATCH:
            finishGradeValue = trivalDistance;
            break;
        default:
            finishGradeValue = static_cast<float>(currentCarToRank[me]);
            break;
    }
    finishGetGradeLevel = GetFinishGradeLevel(finishGradeValue);
    GameScenceState::SetCurrentState(GameScenceState::GameState::GAME_FINISH_STATE);
}

// Runs when a knockout period is over and needs a sorted table. Either the last car goes and the
// race continues with one racer fewer, or the race ends.
void CarGameLogic::KonckoutPlayer() {
    const int racing = std::clamp(GameManager::numPlayers, 1, Slots::kRacers);
    // With 4 racing, the last place is row 3. The lower clamp of 1 keeps this index from going
    // below 0.
    const int last = carRaceData[racing - 1].carId;
    const float now = Time::time();
    if (ModeRules::DecideKnockout(last, racing) == ModeRules::KnockoutOutcome::EliminateLast) {
        // Lowering the count takes the car out of later sorts: from 4 to 3, rows 0 to 2 are sorted
        // and row 3 is left out.
        GameManager::numPlayers = racing - 1;
        RaceReport::NoteEliminated(last, now);
        if (last >= 0 && last < Slots::kRacers)
            if (GameObject* car = GameManager::AllPlayer[last].carObject.get()) engine::Destroy(car);
        // One racer left means the player has outlasted the others, so the race finishes instead
        // of showing the elimination tip.
        if (GameManager::numPlayers == 1) {
            RetireCar(GameManager::myID);
            RaceReport::NoteFinished(GameManager::myID, now);
            FinshRace();
        } else if (ElimationsTipsObject) {
            StartCoroutine(ShowTipsAnim(2.5f, ElimationsTipsObject), "ShowTipsAnim");
        }
        return;
    }
    // The player is last (or alone): the race ends here and the player's rank grades it.
    RetireCar(last);
    RaceReport::NoteEliminated(last, now);
    const int lastRank = last >= 0 && last < Slots::kRacers ? currentCarToRank[last] : 0;
    // Retires the cars placed ahead of the last one: if it is at place 2, those in rows 0 and 1.
    for (int k = 0; k < lastRank; ++k) RetireCar(carRaceData[k].carId);
    FinshRace();
}

void CarGameLogic::RaceClock(float dt) {
    switch (GameMode::GetGameMode()) {
        case Mode::KONCKOUT_MATCH:
            remainTime -= dt;
            if (!ModeRules::KnockoutPeriodOver(remainTime)) break;
            if (CountDownShowObject) CountDownShowObject->SetActive(false);
            KonckoutPlayer();
            remainCount += 1;
            // Uses the count just raised, so the length belongs to the coming period. The time is
            // set, not added, so an overshoot of the old period is dropped.
            remainTime = ModeRules::KnockoutPeriod(KnockOutTime, remainCount);
            break;
        case Mode::SURVIVAL_MATCH:
            remainTime -= dt;
            if (!ModeRules::SurvivalTimeOver(remainTime)) break;
            if (CountDownShowObject) CountDownShowObject->SetActive(false);
            if (CheckPointShow) CheckPointShow->SetActive(false);
            RetireCar(GameManager::myID);
            RaceReport::NoteFinished(GameManager::myID, Time::time());
            FinshRace();
            break;
        default:
            break;
    }
}

void CarGameLogic::SuevivaInit() {
    // The distance table also gives the race report each car's distance, so every mode reads it;
    // only survival warns about a missing line and uses the gate.
    const bool survival = GameMode::GetGameMode() == Mode::SURVIVAL_MATCH;
    const std::string& root = CarControl::strMedianWayPoint[GameManager::isReversalTrack != 0 ? 1 : 0];
    waypoints.clear();
    // Numbering must start at 0 without gaps: if WayPoint_3 is missing, the list ends after three
    // points even when WayPoint_4 exists.
    for (int i = 0;; ++i) {
        GameObject* point = GameObject::Find("/" + root + "/WayPoint_" + std::to_string(i));
        if (!point) break;
        waypoints.push_back(point->transform().position());
    }
    wayPointCount = static_cast<int>(waypoints.size());
    if (wayPointCount == 0 && survival) engine::Debug::LogWarning("[race] no waypoints under '" + root + "': no survival gates");
    wayPointsDistance = SurvivalCourse::DistanceTable(waypoints, trackDistance);
    if (survival && !CheckPointShow)
        for (GameObject* g : GameObject::AllObjects())
            if (g->name() == "CheckPoint") {
                CheckPointShow = g;
                break;
            }
}

// time and point are handed on by reference, so the search can change the caller's values as well
// as return a distance.
int CarGameLogic::FindIndex(float& time, int& point) {
    SurvivalCourse::Course course;
    course.wayPointsDistance = wayPointsDistance;
    course.trackDistance = trackDistance;
    course.zones = SurvivalCourse::ExclusionZones(GameManager::trackNum, GameManager::isReversalTrack != 0);
    return course.FindIndex(time, point, surivalSpeed, surivalAccSpeed);
}

void CarGameLogic::SurvivalMatch() {
    float t = static_cast<float>(engine::Random::Range(12, 28));
    if (CountDownShowObject) CountDownShowObject->SetActive(false);
    checkPoints += 1;
    // Banks the leg just driven before the next line overwrites it with the new leg's distance.
    gainDistance += currentDistance;
    currentDistance = static_cast<float>(FindIndex(t, nextCheckPoint));
    // Added after the search, which may have changed t. Unused time carries over: 5 left plus 20
    // gives 25.
    remainTime += t;
    if (CheckPointShow && wayPointCount > 0) {
        const int at = std::clamp(nextCheckPoint, 0, wayPointCount - 1);
        CheckPointShow->SetActive(true);
        engine::Transform& gate = CheckPointShow->transform();
        gate.SetLocalPosition(waypoints[at]);
        // The gate faces along the line; on waypoint 0 there is no earlier point to face.
        const int facing = at > 0 ? at - 1 : (wayPointCount > 1 ? 1 : 0);
        // Turning comes before the adjustment, because the wall search runs along the gate's own
        // right axis.
        gate.LookAt(waypoints[facing]);
        AdjustCheckPointPosition(*CheckPointShow);
    }
    const bool quick = GameManager::ModeType == GameManager::MODETYPE::QUICKRACE;
    const float goal = quick ? Grading::QuickRaceRequire(GameManager::trackNum, Grading::QUICK_DISTANCE,
                                                         GameManager::currentSelectLevel)
                             : Grading::LevelRequire(GameManager::currentSelectLevel)[0];
    // A level whose table holds no distance (a place, or nothing) has no distance goal.
    if (goal > 0 && trivalDistance >= goal) {
        if (CountDownShowObject) CountDownShowObject->SetActive(false);
        if (CheckPointShow) CheckPointShow->SetActive(false);
        RetireCar(GameManager::myID);
        RaceReport::NoteFinished(GameManager::myID, Time::time());
        FinshRace();
    }
}

// Centres the gate between the walls on its two sides. If either ray finds no wall within 100
// units, the gate stays on its waypoint.
void CarGameLogic::AdjustCheckPointPosition(GameObject& gate) {
    engine::Transform& t = gate.transform();
    const Vector3 origin = t.position();
    const Vector3 right = t.right();
    engine::RaycastHit a, b;
    if (!engine::Physics::Raycast(origin, right, a, 100.0f, Layers::kWallMask)) return;
    if (!engine::Physics::Raycast(origin, -right, b, 100.0f, Layers::kWallMask)) return;
    // Walls at x = -4 and x = 10 put the gate at x = 3; it is then raised by 3 units.
    t.SetPosition((a.point + b.point) * 0.5f + Vector3(0.0f, 3.0f, 0.0f));
}

// Adds one frame's travel per call, so it counts on being called once a frame for the player's
// car.
void CarGameLogic::ShowDistance() {
    CarControl* car = PlayerCar();
    if (!car || !car->carRigidbody) return;
    // In the car's own axes z is the forward speed, so sideways sliding adds no distance.
    const Vector3 local = car->transform().InverseTransformDirection(car->carRigidbody->velocity());
    trivalDistance = ModeRules::AdvanceSurvivalDistance(trivalDistance, local.z, Time::deltaTime(), isWrongDirection);
    if (DistanceShowNum)
        DistanceShowNum->ShowNum(std::to_string(static_cast<int>(trivalDistance)) + "m", GameInUIShowNum::NumberAlignment::Middle);
}

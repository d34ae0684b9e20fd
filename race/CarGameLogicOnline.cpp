// The online race's finish. Every peer sees the others' cars as copies that glide a moment behind
// them, so a copy's crossing decides nothing: each car's own peer tells its finish on the host's
// clock, and the places follow those times. A peer whose car crossed waits a bounded time until it
// knows where every other car stood at that moment, and says so on screen meanwhile.
#include <algorithm>
#include <cmath>
#include <string>

#include "bridge/DataCom.h"
#include "bridge/NoticeToast.h"
#include "bridge/OnlineManager.h"
#include "core/GameManager.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Time.h"
#include "race/CarGameLogic.h"
#include "race/ModeRules.h"
#include "race/RaceReport.h"
#include "vehicle/CarControl.h"

using engine::Time;

namespace {

int Racing() { return std::clamp(GameManager::numPlayers, 0, GameManager::MAX_ONLINE_PLAYERS); }

double HostNow() {
    return static_cast<double>(Time::realtimeSinceStartup()) - static_cast<double>(GameManager::timeDiff);
}

CarControl* Car(int slot) {
    if (slot < 0 || slot >= GameManager::MAX_NUM_CARS) return nullptr;
    return GameManager::AllPlayer[slot].carControlScripts.get();
}

const DataCom* Record(int slot) {
    switch (slot) {
    case 0: return GameManager::data1.get();
    case 1: return GameManager::data2.get();
    case 2: return GameManager::data3.get();
    case 3: return GameManager::data4.get();
    default: return nullptr;
    }
}

// A car that is over the line cruises on under the computer driver and reports no more.
void Retire(int slot) {
    CarControl* car = Car(slot);
    if (!car) return;
    car->isRaceFinish = true;
    if (car->carRigidbody) car->carRigidbody->SetIsKinematic(false);
    car->isAI = true;
}

}  // namespace

void CarGameLogic::OnlineRank() {
    Ranking::Sort(carRaceData, currentCarToRank, std::clamp(GameManager::numPlayers, 0, Slots::kRacers), onlineFinish);
}

void CarGameLogic::OnlineLocalFinish() {
    const int me = GameManager::myID;
    if (localFinishHost_ >= 0 || finishTime >= 0 || me < 0 || me >= GameManager::MAX_ONLINE_PLAYERS) return;
    localFinishHost_ = HostNow();
    localFinishGame_ = Time::time();
    onlineFinish[me] = localFinishHost_;
    Retire(me);
    RaceReport::NoteFinished(me, localFinishGame_);
    GameManager::SendFinish(localFinishHost_);
    OnlineRank();
    finishWaitStart_ = Time::realtimeSinceStartup();
    // Over the line the race HUD has nothing more to count (its lap would read one past the last).
    DeactiveGameInUI();
    if (MapRoot) MapRoot->SetActive(false);
    NoticeToast::Show(kFinishWaitNotice);
    OnlineFinishFrame(); // nothing to wait for (everyone else is in or gone): the results at once
}

void CarGameLogic::OnlineFinishFrame() {
    const int racing = Racing();
    const int me = GameManager::myID;
    // The finishes the other peers reported since the last frame.
    bool changed = false;
    for (int k = 0; k < racing; ++k) {
        if (k == me || onlineFinish[k] >= 0 || (lateFinishes_ & (1u << k)) || GameManager::onlineFinishTimes[k] < 0)
            continue;
        const double time = GameManager::onlineFinishTimes[k];
        if (finishTime >= 0) {
            // This peer's result stands; a finish that would overtake it came after a wait that gave
            // up on it, and must not change the place shown.
            Ranking::FinishTimes tried = onlineFinish;
            tried[k] = time;
            Ranking::Table table = carRaceData;
            Ranking::CarToRank ranks = currentCarToRank;
            Ranking::Sort(table, ranks, racing, tried);
            if (ranks[me] != currentCarToRank[me]) {
                engine::Debug::LogWarning("[online] slot " + std::to_string(k) +
                                          " reported its finish after this race's result: not ranked");
                lateFinishes_ |= 1u << k;
                continue;
            }
        }
        onlineFinish[k] = time;
        Retire(k);
        // On the local game clock, as the report keeps every time.
        RaceReport::NoteFinished(k, Time::time() - static_cast<float>(HostNow() - time));
        changed = true;
    }
    if (changed) OnlineRank();
    if (finishTime >= 0) return;

    if (localFinishHost_ < 0) {
        // Still racing: the others may have ended the race.
        const int finished = static_cast<int>(
            std::count_if(onlineFinish.begin(), onlineFinish.begin() + racing, [](double t) { return t >= 0; }));
        if (ModeRules::OnlineRaceEnds(finished, racing)) EndOnlineRace();
        return;
    }
    // Over the line: the results once every other car's standing at that moment is known.
    bool known = true;
    for (int k = 0; k < racing && known; ++k) {
        if (k == me) continue;
        const DataCom* record = Record(k);
        known = ModeRules::OnlineStandingKnown(onlineFinish[k] >= 0, OnlineManager::HasLeft(k), record != nullptr,
                                               record ? record->startTime : 0.0, record ? record->lap : 0,
                                               localFinishHost_, GameManager::raceLapCount);
    }
    const bool late = Time::realtimeSinceStartup() - finishWaitStart_ >= ModeRules::ONLINE_FINISH_WAIT;
    if (!known && late)
        engine::Debug::LogWarning("[online] not every finish came in " + std::to_string(ModeRules::ONLINE_FINISH_WAIT) +
                                  " s: ranked by what came");
    if (known || late) EndOnlineRace();
}

void CarGameLogic::EndOnlineRace() {
    if (finishTime >= 0) return;
    Retire(GameManager::myID);
    for (int j = 0; j < Racing(); ++j)
        if (CarControl* car = Car(j)) car->isRaceFinish = true;
    NoticeToast::Clear(kFinishWaitNotice);
    OnlineRank();
    FinshRace();
    // The race time runs to the line, not to the end of the wait.
    if (localFinishGame_ >= 0) finishTime = localFinishGame_;
}

bool CarGameLogic::KeepsFinishedOnlineRace() {
    if (localFinishHost_ < 0 && finishTime < 0) return false;
    engine::Debug::Log("[online] the room is gone after the finish: the race keeps its result");
    EndOnlineRace(); // nobody is left to wait for
    return true;
}

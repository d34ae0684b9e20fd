// The results' coin count-up on the real loop, after a race as content builds it: however many
// coins the race paid, the reward line reaches the stored total soon after the results appear.
#include <gtest/gtest.h>

#include <string>

#include "core/GameData.h"
#include "core/GameManager.h"
#include "engine/runtime/Time.h"
#include "race/CarGameLogic.h"
#include "race/GameScenceState.h"
#include "race/RaceReport.h"
#include "tests/race/PlayedRace.h"
#include "ui/ShowNum.h"

namespace {

using State = GameScenceState::GameState;

struct CountUp {
    float seconds = -1;   // from the results appearing to the reward line showing the whole sum
    std::string shown;    // the reward line seconds later
    bool settled = false; // the count-up had nothing more to do by then
    bool endedEarly = false;  // the count was called ended while the line still climbed
    int total = 0;        // reward + pickups + bet the race paid
};

// A quick time trial driven to its end by the autopilot (a best lap well inside the grade-0 time),
// with `extra` coins added to what the race picks up and `bet` coins at stake.
CountUp RaceToResults(int extra, int bet) {
    racetest::PlayedRace race(racetest::Quick(GameMode::Mode::TIME_TRIAL, 1));
    CountUp out;
    if (!race.ToPlay()) return out;
    GameManager::playerBetNum = bet;
    GameManager::pickUpCoins += extra;
    const int before = GameManager::playerConis;
    for (int i = 0; i < 60 * 600 && GameScenceState::GetCurrentState() != State::GAME_SHOW_FINISH_RESULT_STATE; ++i)
        race.world().Step(1);
    CarGameLogic* logic = race.logic();
    if (!logic || GameScenceState::GetCurrentState() != State::GAME_SHOW_FINISH_RESULT_STATE) return out;
    const float shownAt = engine::Time::time();
    out.total = GameManager::playerConis - before;
    constexpr size_t kRewardLine = 4;  // the results' last line: the reward and the coins counted onto it
    auto line = [logic]() -> std::string {
        if (logic->ShowResultObjectNum.size() <= kRewardLine || !logic->ShowResultObjectNum[kRewardLine]) return {};
        return logic->ShowResultObjectNum[kRewardLine]->showNum;
    };
    // Until the line first shows the whole sum; then a few more seconds, in which it must stay.
    for (int i = 0; i < 60 * 20 && out.seconds < 0; ++i) {
        if (RaceReport::ResultCounted()) out.endedEarly = true;
        race.world().Step(1);
        if (line() == std::to_string(out.total)) out.seconds = engine::Time::time() - shownAt;
    }
    race.world().StepSeconds(4.0);
    out.shown = line();
    out.settled = RaceReport::ResultCounted();
    return out;
}

TEST(ResultsCountUp, AnySumIsCountedWithinSecondsToTheStoredTotal) {
    const struct {
        int extra, bet;
        float within;  // seconds after the results appear
        const char* what;
    } cases[] = {
        // One second of the coin animation, then at most half a second of counting.
        {0, 0, 1.55f, "the race's own pickups"},
        {60000, 0, 1.55f, "sixty thousand coins picked up"},
        // With a won bet the count pauses a second after the pickups and the bet's animation runs a
        // second before its own count of at most half a second.
        {60000, 1000, 4.05f, "sixty thousand coins and a won bet"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CountUp r = RaceToResults(c.extra, c.bet);
        ASSERT_GT(r.total, 0) << "the race paid nothing";
        EXPECT_GE(r.seconds, 0.0f) << "the count never reached the sum";
        EXPECT_LE(r.seconds, c.within);
        EXPECT_EQ(r.shown, std::to_string(r.total));
        EXPECT_TRUE(r.settled);
        EXPECT_FALSE(r.endedEarly) << "the count was called ended before the line showed the sum";
        EXPECT_EQ(GameData::ReadCoins(), GameManager::playerConis);
    }
}

}  // namespace

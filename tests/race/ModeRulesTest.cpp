/*
 * Checks the race rules as plain calculations: numbers go in, a verdict or a value comes out, and
 * no scene or running race is needed. The finish, online, knockout and survival checks mostly
 * stand alone, one call to one expected answer. The lap checks are different: the lap start, the
 * lap list and the best time are passed by reference from one call to the next, so the reports
 * must be made in race order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "race/ModeRules.h"

namespace {

TEST(ModeRulesTest, NormalFinishAndItsWaypointBonus) {
    // Finishing means reaching the lap count or going past it, so 4 laps of 3 still counts.
    EXPECT_FALSE(ModeRules::HasFinished(2, 3));
    EXPECT_TRUE(ModeRules::HasFinished(3, 3));
    EXPECT_TRUE(ModeRules::HasFinished(4, 3));
    // A first finisher of six gets +6, the next +5: the earlier one stays ahead.
    EXPECT_EQ(ModeRules::FinishBonusPoint(0, 6, 0), 6);
    EXPECT_EQ(ModeRules::FinishBonusPoint(0, 6, 1), 5);
    EXPECT_GT(ModeRules::FinishBonusPoint(0, 6, 0), ModeRules::FinishBonusPoint(0, 6, 1));
}

TEST(ModeRulesTest, OnlineRaceEndsWhenAtMostOneCarIsStillRacing) {
    struct Case {
        int finished, players;
        bool ends;
    } cases[] = {
        {1, 4, false},  // the first of four crosses: the others race on
        {2, 4, false},
        {3, 4, true},   // the third crosses: one car is left behind
        {1, 2, true},   // two cars: the first to cross ends it
        {0, 2, false},
        {1, 3, false},
        {2, 3, true},
    };
    // The cases fit one rule, at most one car still out: 3 of 4 leaves one and ends the race, 1 of
    // 3 leaves two and does not.
    for (const auto& c : cases)
        EXPECT_EQ(ModeRules::OnlineRaceEnds(c.finished, c.players), c.ends) << c.finished << " of " << c.players;
}

TEST(ModeRulesTest, AnotherCarsStandingAtTheLocalCrossingIsKnownOnlyFromItsOwnPeer) {
    // A record stamped exactly 100.0 already counts as late enough, while 99.99 does not. Lap 2
    // equals the race's laps, so that car has crossed too and its place stays unknown until its
    // finish arrives.
    const double crossed = 100.0;
    const int laps = 2;
    struct Case {
        const char* what;
        bool finished, left, hasRecord;
        double recordTime;
        int recordLap;
        bool known;
    } cases[] = {
        {"its finish is in", true, false, false, 0.0, 0, true},
        {"its player left", false, true, false, 0.0, 0, true},
        {"nothing heard from it", false, false, false, 0.0, 0, false},
        {"a record from before the crossing", false, false, true, 99.99, 1, false},
        {"a later record short of the line", false, false, true, 100.0, 1, true},
        {"a later record over the line, its finish not yet in", false, false, true, 100.2, 2, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ModeRules::OnlineStandingKnown(c.finished, c.left, c.hasRecord, c.recordTime, c.recordLap, crossed, laps),
                  c.known)
            << c.what;
}

TEST(ModeRulesTest, TimeTrialKeepsTheShortestCompletedLap) {
    std::vector<float> laps(5, 0.0f);
    // The best time starts far above a real lap, so the first completed lap replaces it.
    float lapStart = 0, best = 50000;
    ModeRules::RecordLap(-1, 0, 10.0f, lapStart, laps, best);  // first report: the clock starts
    EXPECT_FLOAT_EQ(lapStart, 10.0f);
    EXPECT_FLOAT_EQ(best, 50000.0f);
    ModeRules::RecordLap(0, 0, 30.0f, lapStart, laps, best);  // same lap count: nothing
    EXPECT_FLOAT_EQ(lapStart, 10.0f);
    // A lap lasts from the stored start to this report, which then becomes the next start: 62.5 -
    // 10 = 52.5, 110 - 62.5 = 47.5, 160 - 110 = 50. The slower third lap leaves the best at 47.5.
    ModeRules::RecordLap(0, 1, 62.5f, lapStart, laps, best);
    ModeRules::RecordLap(1, 2, 110.0f, lapStart, laps, best);
    ModeRules::RecordLap(2, 3, 160.0f, lapStart, laps, best);
    EXPECT_FLOAT_EQ(laps[0], 52.5f);
    EXPECT_FLOAT_EQ(laps[1], 47.5f);
    EXPECT_FLOAT_EQ(laps[2], 50.0f);
    EXPECT_FLOAT_EQ(best, 47.5f);
}

TEST(ModeRulesTest, TimeTrialOfMoreLapsThanRowsRecordsEveryLap) {
    std::vector<float> laps(5, 0.0f);
    float lapStart = 0, best = 50000;
    ModeRules::RecordLap(-1, 0, 0.0f, lapStart, laps, best);
    // Reports come every 40 s except the sixth, at 235 instead of 240, so lap 6 takes 235 - 200 =
    // 35 and lap 7 takes 45.
    for (int lap = 1; lap <= 7; ++lap) ModeRules::RecordLap(lap - 1, lap, lap * 40.0f - (lap == 6 ? 5.0f : 0.0f), lapStart, laps, best);
    // The list starts with five rows and has to grow; stopping here keeps the read of laps[5] in
    // bounds.
    ASSERT_GE(laps.size(), 7u);
    EXPECT_FLOAT_EQ(laps[5], 35.0f);
    EXPECT_FLOAT_EQ(best, 35.0f);
}

TEST(ModeRulesTest, KnockoutPeriods) {
    const std::array<float, 8> periods{60, 50, 45, 35, 30, 25, 25, 25};
    const float expected[] = {60, 50, 45, 35, 30, 25, 25, 25, 25, 25};
    // Past the eighth entry the last period, 25, repeats; a negative index gives the first.
    for (int k = 0; k < 10; ++k) EXPECT_FLOAT_EQ(ModeRules::KnockoutPeriod(periods, k), expected[k]) << k;
    EXPECT_FLOAT_EQ(ModeRules::KnockoutPeriod(periods, -3), 60.0f);
    // Four cars, the player never last: eliminations after 60, 110 and 155 s.
    float elapsed = 0, at[3];
    for (int e = 0; e < 3; ++e) at[e] = elapsed += ModeRules::KnockoutPeriod(periods, e);
    EXPECT_FLOAT_EQ(at[0], 60.0f);
    EXPECT_FLOAT_EQ(at[1], 110.0f);
    EXPECT_FLOAT_EQ(at[2], 155.0f);
    // At exactly zero a knockout period is over but survival time is not: that needs a value below
    // zero.
    EXPECT_TRUE(ModeRules::KnockoutPeriodOver(0.0f));
    EXPECT_FALSE(ModeRules::SurvivalTimeOver(0.0f));
    EXPECT_TRUE(ModeRules::SurvivalTimeOver(-0.001f));
}

TEST(ModeRulesTest, KnockoutDecision) {
    using O = ModeRules::KnockoutOutcome;
    EXPECT_EQ(ModeRules::DecideKnockout(3, 4), O::EliminateLast);
    EXPECT_EQ(ModeRules::DecideKnockout(1, 2), O::EliminateLast);  // leaves the player alone: a win
    // A first argument of 0 puts the player out, with four cars or one.
    EXPECT_EQ(ModeRules::DecideKnockout(0, 4), O::PlayerOut);
    EXPECT_EQ(ModeRules::DecideKnockout(0, 1), O::PlayerOut);
}

TEST(ModeRulesTest, SurvivalSpeedAndDistance) {
    // Topic 2 of the career opens at 80, a quick race of difficulty 4 at 62, both scaled to our cars.
    EXPECT_FLOAT_EQ(ModeRules::SurvivalStartSpeed(false, 2, 30), 80.0f * ModeRules::SURVIVAL_SPEED_SCALE);
    EXPECT_FLOAT_EQ(ModeRules::SurvivalStartSpeed(true, 2, 4), 62.0f * ModeRules::SURVIVAL_SPEED_SCALE);
    EXPECT_FLOAT_EQ(ModeRules::SurvivalStartAccSpeed(), 25.0f * ModeRules::SURVIVAL_SPEED_SCALE);
    // 20 x 0.5 adds 10 to the 100. Reversing from 3 would give -7, which is held at 0.
    EXPECT_FLOAT_EQ(ModeRules::AdvanceSurvivalDistance(100, 20, 0.5f, false), 110.0f);
    EXPECT_FLOAT_EQ(ModeRules::AdvanceSurvivalDistance(100, 20, 0.5f, true), 100.0f);   // wrong way: nothing
    EXPECT_FLOAT_EQ(ModeRules::AdvanceSurvivalDistance(3, -20, 0.5f, false), 0.0f);     // reversing: never below 0
}

}  // namespace

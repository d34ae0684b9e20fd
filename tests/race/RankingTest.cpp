/*
 * Checks the race order: how two lap records compare, and how the table of six records and the
 * car-to-place map stay in step while cars report and the table is sorted. The table is indexed by
 * place and the map by car id, so t[map[car]] is a car's record wherever sorting has moved it. The
 * table tests call Ranking::Reset first, which gives both the identity order they start from.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <limits>
#include <random>

#include "race/Ranking.h"

namespace {

CarLapInfo Rec(int lap, int point, float distance) {
    CarLapInfo r;
    r.currentLap = lap;
    r.currentPoint = point;
    r.distance = distance;
    return r;
}

struct CompareCase {
    CarLapInfo a, b;
    int sign;  // of a.CompareTo(b)
};

TEST(RankingTest, CompareOrdersByLapThenWaypointThenDistance) {
    // A NaN is neither less nor greater than a number, so a plain comparison would tie it with
    // both 40 and 50 although those two differ, and a sort could not rely on such an order. The
    // rows therefore put NaN behind numbers and level with itself.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const CompareCase cases[] = {
        {Rec(2, 0, 900), Rec(1, 30, 1), -1},   // more laps ahead, whatever the waypoint
        {Rec(1, 30, 1), Rec(2, 0, 900), 1},
        {Rec(1, 12, 500), Rec(1, 11, 2), -1},  // same lap: the higher waypoint ahead
        {Rec(1, 12, 40), Rec(1, 12, 50), -1},  // same waypoint: the nearer one ahead
        {Rec(1, 12, 50), Rec(1, 12, 40), 1},
        {Rec(1, 12, 40), Rec(1, 12, 40), 0},
        {Rec(1, 12, nan), Rec(1, 12, 40), 1},  // a NaN never ranks ahead
        {Rec(1, 12, 40), Rec(1, 12, nan), -1},
        {Rec(1, 12, nan), Rec(1, 12, nan), 0},
    };
    for (const auto& c : cases) {
        const int got = c.a.CompareTo(&c.b);
        // Reduces the result to -1, 0 or 1, so only the sign of CompareTo is fixed, not its size.
        EXPECT_EQ((got > 0) - (got < 0), c.sign) << c.a.currentLap << "/" << c.a.currentPoint << "/" << c.a.distance;
    }
    EXPECT_EQ(Rec(3, 3, 3).CompareTo(nullptr), 0);
}

TEST(RankingTest, ResetMakesSixIdentityRecords) {
    Ranking::Table t;
    // The map starts reversed and one record carries a lap, so the identity found afterwards must
    // come from Reset.
    Ranking::CarToRank map{5, 4, 3, 2, 1, 0};
    t[2].currentLap = 7;
    Ranking::Reset(t, map);
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(t[k].carId, k);
        EXPECT_EQ(t[k].index, k);
        EXPECT_EQ(t[k].alreadyRecordTimeLap, -1);
        EXPECT_EQ(t[k].currentLap, 0);
        EXPECT_EQ(map[k], k);
    }
}

TEST(RankingTest, SortRanksOnlyTheRacingSlotsAndRefreshesTheMap) {
    Ranking::Table t;
    Ranking::CarToRank map;
    Ranking::Reset(t, map);
    // Car 3 leads, car 0 is second, car 1 third, car 2 last; slots 4 and 5 are out of the race.
    Ranking::Report(t, map, 0, 1, 5, 10);
    // After the map come car, lap, waypoint and distance. Cars 0 and 3 tie on lap 1 and waypoint
    // 5, so distance 3 beats 10; car 2 is a lap down and its waypoint 20 does not help.
    Ranking::Report(t, map, 1, 1, 4, 10);
    Ranking::Report(t, map, 2, 0, 20, 10);
    Ranking::Report(t, map, 3, 1, 5, 3);
    Ranking::Report(t, map, 4, 9, 9, 0);  // beyond the racing range: keeps its place
    // Only places 0 to 3 are sorted. Car 4 reported lap 9 and would lead if the whole table took
    // part.
    Ranking::Sort(t, map, 4);
    EXPECT_EQ(map[3], 0);
    EXPECT_EQ(map[0], 1);
    EXPECT_EQ(map[1], 2);
    EXPECT_EQ(map[2], 3);
    EXPECT_EQ(map[4], 4);
    EXPECT_EQ(map[5], 5);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(t[k].index, k);
}

TEST(RankingTest, EqualRecordsKeepTheirOrder) {
    Ranking::Table t;
    Ranking::CarToRank map;
    Ranking::Reset(t, map);
    for (int round = 0; round < 3; ++round) {
        Ranking::Sort(t, map, 6);
        for (int k = 0; k < 6; ++k) EXPECT_EQ(map[k], k);
    }
}

// Many tables full of ties (equal laps, points and distances, NaNs): the ranking is the order a
// stable sort by the comparison gives, ties in their earlier order.
TEST(RankingTest, SortMatchesAStableSortOnTablesFullOfTies) {
    // The fixed seed gives the same 500 tables on each run, so a failing round can be repeated.
    std::mt19937 rng(11);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (int round = 0; round < 500; ++round) {
        Ranking::Table t;
        Ranking::CarToRank map;
        Ranking::Reset(t, map);
        // Gives 0 to 6, so the empty and the full field are among the possible sizes.
        const int racing = static_cast<int>(rng() % 7);
        for (int k = 0; k < 6; ++k) {
            t[k].carId = k;
            t[k].currentLap = static_cast<int>(rng() % 2);
            t[k].currentPoint = static_cast<int>(rng() % 3);
            // Two laps, three waypoints and four distances make only 24 different records for six
            // slots, so exact ties turn up often.
            const unsigned d = rng() % 4;
            t[k].distance = d == 3 ? nan : static_cast<float>(d);
        }
        Ranking::Table expected = t;
        // The reference sorts the racing slots alone. std::stable_sort needs a strict weak
        // ordering, which holds here only because CompareTo gives NaN a fixed rank.
        std::stable_sort(expected.begin(), expected.begin() + racing,
                         [](const CarLapInfo& a, const CarLapInfo& b) { return a.CompareTo(&b) < 0; });
        Ranking::Sort(t, map, racing);
        for (int k = 0; k < 6; ++k) {
            // Tied records differ only in their car id, so comparing ids is what reveals two ties
            // that changed places.
            EXPECT_EQ(t[k].carId, expected[k].carId) << "round " << round << " slot " << k;
            EXPECT_EQ(map[t[k].carId], k);
        }
    }
}

TEST(RankingTest, ReportKeepsTheHighestLapAndNeverStoresANonNumber) {
    Ranking::Table t;
    Ranking::CarToRank map;
    Ranking::Reset(t, map);
    // Report returns the highest lap known before the call: -1 from Reset, then 0, then 1. The
    // third call reports lap 0 again and does not lower it.
    EXPECT_EQ(Ranking::Report(t, map, 2, 0, 1, 5), -1);
    EXPECT_EQ(Ranking::Report(t, map, 2, 1, 1, 5), 0);
    EXPECT_EQ(Ranking::Report(t, map, 2, 0, 1, std::numeric_limits<float>::quiet_NaN()), 1);
    const CarLapInfo& r = t[map[2]];
    EXPECT_EQ(r.alreadyRecordTimeLap, 1);
    // The current lap follows the latest report back down to 0, while the highest lap above stays
    // at 1.
    EXPECT_EQ(r.currentLap, 0);
    EXPECT_TRUE(std::isfinite(r.distance));
    Ranking::Report(t, map, 3, 0, 1, std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isfinite(t[map[3]].distance));
}

}  // namespace

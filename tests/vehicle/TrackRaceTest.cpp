#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "content/track/TrackLapEstimate.h"
#include "tests/vehicle/RaceTestWorld.h"
#include "vehicle/WayPointsSpeedFactor.h"

namespace {

using namespace racetest;

class TrackRaceTest : public ::testing::TestWithParam<std::tuple<int, int>> {
protected:
    // Runs the race to three laps (every car), no slower than `minKmh` on average.
    void Race(float minKmh) {
        const auto [track, reversed] = GetParam();
        race = std::make_unique<TrackRace>(track, reversed);
        ASSERT_TRUE(race->loaded) << GameManager::trackName[track];
        ASSERT_EQ(race->cars.size(), 6u);
        lap = race->LapLength();
        ASSERT_GT(lap, 500.0f);
        race->Run(3 * lap / (minKmh / 3.6f));
        for (size_t i = 0; i < race->cars.size(); ++i) {
            std::string laps;
            for (float t : race->logs[i].lapTimes) laps += " " + std::to_string(t).substr(0, 5);
            std::printf("%s%s car %zu: laps%s, resets %d\n", GameManager::trackName[track].c_str(), reversed ? " reversed" : "",
                        i, laps.c_str(), race->logs[i].resets);
        }
    }
    std::unique_ptr<TrackRace> race;
    float lap = 0;
};

// Six computer cars, three laps, nobody at the wheel: every car laps, nothing is ever NaN.
TEST_P(TrackRaceTest, SixComputerCarsCompleteThreeLaps) {
    Race(15.0f);
    EXPECT_TRUE(race->finite) << "a position or progress value was not a number";
    for (size_t i = 0; i < race->cars.size(); ++i) {
        EXPECT_GE(race->logs[i].lapTimes.size(), 3u) << "car " << i << " waypoint " << race->cars[i]->currentWaypoint;
        for (float t : race->logs[i].lapTimes) EXPECT_GT(t, 0.0f) << "car " << i << ": a lap counted twice";
    }
}

// Flying laps close to the time the car's top speed and the line's speed factors allow, and
// resets rare (one for every three car laps).
TEST_P(TrackRaceTest, LapTimesArePlausibleAndResetsRare) {
    Race(40.0f);
    const auto [track, reversed] = GetParam();
    int resets = 0;
    for (size_t i = 0; i < race->cars.size(); ++i) {
        const CarControl& car = *race->cars[i];
        const auto& factors = WayPointsSpeedFactor(track, reversed);
        const float estimate = EstimateLapSeconds(car.waypoints, factors, car.topSpeed);
        // Under nitro a driver only coasts above a waypoint's limit, so with a full pool it may take
        // corners near its nitro cap: the floor is the line at that cap with no corner slowing it.
        const std::vector<float> flatOut(factors.size(), 1.0f);
        const float fastest = EstimateLapSeconds(car.waypoints, flatOut, car.topSpeed + car.nitroSpeed + 10.0f);
        const TrackRace::CarLog& log = race->logs[i];
        ASSERT_GE(log.lapTimes.size(), 3u) << "car " << i;
        for (size_t k = 1; k < 3; ++k) {  // the first lap starts on the grid
            EXPECT_GT(log.lapTimes[k], fastest * 0.8f) << "car " << i << " lap " << k;
            EXPECT_LT(log.lapTimes[k], estimate * 1.6f) << "car " << i << " lap " << k;
        }
        resets += log.resets;
    }
    EXPECT_LE(resets, 6);
}

INSTANTIATE_TEST_SUITE_P(FiveTracks, TrackRaceTest,
                         ::testing::Combine(::testing::Range(0, 5), ::testing::Values(0, 1)),
                         [](const auto& info) {
                             return GameManager::trackName[std::get<0>(info.param)] + (std::get<1>(info.param) ? "Reversed" : "Forward");
                         });

}  // namespace

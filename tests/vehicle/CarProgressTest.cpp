#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "tests/vehicle/RaceTestWorld.h"

namespace {

using namespace racetest;

// Moves a kinematic car along the median line by hand and runs the frame's progress work at
// each metre: the driver's waypoint advance (computer) or the segment search (player), then
// the progress value (or the online opponent's variant).
class Mover {
public:
    enum class Kind { Computer, Player, Remote };
    Mover(RaceWorld& w, Kind kind, const std::vector<Vector3>& line) : w_(w), kind_(kind), line_(line) {
        GameManager::myID = kind == Kind::Player ? 0 : -1;
        car = w.PlaceCar(0, kind != Kind::Player, 1, line[0], Quat::identity);
        car->FindRacingLines();
        car->GetComponent<Rigidbody>()->SetIsKinematic(true);
        GameScenceState::currentState = State::GAME_READGO_ANIMATION_STATE;  // the car's own frame stays idle
    }
    // Distance along the loop from waypoint 0 (negative: behind it, on the closing segment).
    void MoveTo(float s) {
        const int n = static_cast<int>(line_.size());
        float lap = 0;
        for (int i = 0; i < n; ++i) lap += Vec3::Distance(line_[i], line_[(i + 1) % n]);
        s = std::fmod(std::fmod(s, lap) + lap, lap);
        int i = 0;
        float seg = Vec3::Distance(line_[0], line_[1]);
        while (s > seg) {
            s -= seg;
            ++i;
            seg = Vec3::Distance(line_[i % n], line_[(i + 1) % n]);
        }
        car->transform().SetPosition(Vec3::Lerp(line_[i % n], line_[(i + 1) % n], s / seg));
        switch (kind_) {
        case Kind::Computer:
            car->CarAI();
            car->CaluCarSqrDistance();
            break;
        case Kind::Player:
            car->FindWithNearbyWayPoint();
            car->CaluCarSqrDistance();
            break;
        case Kind::Remote:
            // The motion record carries the waypoint; here the driver's advance stands in for it.
            car->CarAI();
            car->RemoteCaluCarSqrDistance();
            break;
        }
    }
    // Drives from `from` to `to` metres in steps of one metre (either direction).
    void Drive(float from, float to) {
        const float step = to >= from ? 1.0f : -1.0f;
        for (float s = from; step > 0 ? s <= to : s >= to; s += step) MoveTo(s);
    }
    float LapLength() const {
        float lap = 0;
        for (size_t i = 0; i < line_.size(); ++i) lap += Vec3::Distance(line_[i], line_[(i + 1) % line_.size()]);
        return lap;
    }

    CarControl* car = nullptr;

private:
    RaceWorld& w_;
    Kind kind_;
    std::vector<Vector3> line_;
};

TEST(CarProgressTest, LapDistanceReadsTheTableBeforeTheWaypoint) {
    RaceWorld w(RaceWorld::Square());
    CarControl* car = w.PlaceCar(0, true, 1, {0, 0.7f, -50}, Quat::identity);
    car->FindRacingLines();
    const std::vector<float>& d = car->wayPointsSqrDistance;
    ASSERT_EQ(d.size(), 20u);
    EXPECT_FLOAT_EQ(car->CaluCurrentLapDistance(0), 0.0f);
    EXPECT_FLOAT_EQ(car->CaluCurrentLapDistance(1), d[0]);
    EXPECT_FLOAT_EQ(car->CaluCurrentLapDistance(20), d[19]);
    EXPECT_FLOAT_EQ(car->CaluCurrentLapDistance(21), 0.0f);
    EXPECT_FLOAT_EQ(car->CaluCurrentLapDistance(-3), 0.0f);
}

TEST(CarProgressTest, OnTheNextWaypointTheValueIsTheTableLessTheLaps) {
    RaceWorld w(RaceWorld::Square());
    Mover m(w, Mover::Kind::Player, RaceWorld::Square().median);
    CarControl* car = m.car;
    const auto& line = car->waypoints;
    // Just inside segment 3 -> 4, then exactly on waypoint 4 seen from segment 3.
    for (int laps : {0, 2}) {
        car->carCurrentLap = laps;
        car->currentWaypoint = 4;
        car->transform().SetPosition(Vec3::Lerp(line[3], line[4], 0.999f));
        car->CaluCarSqrDistance();
        EXPECT_NEAR(car->carSqrDistance, 2 * 0.001f * Vec3::Distance(line[3], line[4]) + car->wayPointsSqrDistance[3] - laps * car->wayPointsSqrDistance[0], 0.05f);
        car->transform().SetPosition(line[4] + (line[3] - line[4]) * 1e-4f);
        car->CaluCarSqrDistance();
        EXPECT_NEAR(car->carSqrDistance, car->wayPointsSqrDistance[3] - laps * car->wayPointsSqrDistance[0], 0.05f);
    }
}

TEST(CarProgressTest, ValueFallsAsTheCarAdvances) {
    RaceWorld w(RaceWorld::Square());
    for (Mover::Kind kind : {Mover::Kind::Computer, Mover::Kind::Player}) {
        Mover m(w, kind, RaceWorld::Square().median);
        const float firstSegment = Vec3::Distance(m.car->waypoints[0], m.car->waypoints[1]);
        float previous = 1e30f;
        int lap = 0;
        for (float s = 0.5f; s < 3 * m.LapLength(); s += 1.0f) {
            m.MoveTo(s);
            const float value = m.car->carSqrDistance;
            if (m.car->carCurrentLap != lap) {
                // Over the start line the metres of the first segment come back once.
                EXPECT_LE(value - previous, 2 * firstSegment) << s;
                lap = m.car->carCurrentLap;
            } else {
                EXPECT_LT(value, previous) << s << " waypoint " << m.car->currentWaypoint;
            }
            previous = value;
        }
        EXPECT_EQ(m.car->carCurrentLap, 2);
        Destroy(&m.car->gameObject());
        w.world.Step();
    }
}

TEST(CarProgressTest, ComputerCarFirstStartCrossingAddsNothingTheSecondAddsOne) {
    RaceWorld w(RaceWorld::Square());
    Mover m(w, Mover::Kind::Computer, RaceWorld::Square().median);
    const float lap = m.LapLength();
    // On the grid, inside the first segment: the start is passed without a lap.
    m.Drive(2.5f, 10.5f);
    EXPECT_EQ(m.car->carCurrentLap, 0);
    m.Drive(11.5f, lap - 0.5f);
    EXPECT_EQ(m.car->carCurrentLap, 0);
    m.Drive(lap + 0.5f, lap + 5.5f);
    EXPECT_EQ(m.car->carCurrentLap, 1);
    m.Drive(lap + 6.5f, 2 * lap + 5.5f);
    EXPECT_EQ(m.car->carCurrentLap, 2);
}

TEST(CarProgressTest, PlayerReversingOverTheLineLosesTheLapAndRegainsIt) {
    RaceWorld w(RaceWorld::Square());
    Mover m(w, Mover::Kind::Player, RaceWorld::Square().median);
    const float lap = m.LapLength();
    m.Drive(1, lap + 10);
    EXPECT_EQ(m.car->carCurrentLap, 1);
    m.Drive(lap + 10, lap - 15);  // backwards over the start line
    EXPECT_EQ(m.car->carCurrentLap, 0);
    m.Drive(lap - 15, lap + 15);
    EXPECT_EQ(m.car->carCurrentLap, 1);
}

TEST(CarProgressTest, OnlineOpponentCountsOneLapAtTheStart) {
    RaceWorld w(RaceWorld::Square());
    Mover m(w, Mover::Kind::Remote, RaceWorld::Square().median);
    const float lap = m.LapLength();
    m.Drive(-15, 10);
    EXPECT_EQ(m.car->carCurrentLap, 0) << "it starts with the lap already counted";
    m.Drive(11, lap - 2);
    EXPECT_EQ(m.car->carCurrentLap, 0);
    m.Drive(lap - 1, lap + 10);
    EXPECT_EQ(m.car->carCurrentLap, 1);
    // Lingering around the start adds no second lap.
    m.Drive(lap + 10, lap - 10);
    m.Drive(lap - 10, lap + 10);
    EXPECT_EQ(m.car->carCurrentLap, 1);
    m.Drive(lap + 11, 2 * lap + 10);
    EXPECT_EQ(m.car->carCurrentLap, 2);
}

TEST(CarProgressTest, ZeroLengthSegmentGivesTheDistanceToTheNextWaypoint) {
    TestTrack track = RaceWorld::Square();
    track.median[6] = track.median[5];  // two waypoints on one spot
    track.fast = track.slow = track.median;
    RaceWorld w(track);
    Mover m(w, Mover::Kind::Player, track.median);
    for (float s = 0; s < m.LapLength() * 1.2f; s += 0.5f) {
        m.MoveTo(s);
        ASSERT_TRUE(std::isfinite(m.car->carSqrDistance)) << s;
    }
    // Standing on the pair while heading for its second point: the straight distance to it.
    CarControl* car = m.car;
    car->currentWaypoint = 7;
    car->transform().SetPosition(track.median[5] + Vector3(0, 0, -3));
    car->CaluCarSqrDistance();
    EXPECT_TRUE(std::isfinite(car->carSqrDistance));
    EXPECT_NEAR(car->proj3.x * car->proj3.x + car->proj3.z * car->proj3.z, 0.0f, 1e-6f);
    EXPECT_NEAR(car->carSqrDistance, 2 * 3.0f + car->CaluCurrentLapDistance(6), 1e-2f);
    EXPECT_FLOAT_EQ(car->CaluCurrentLapDistance(6), car->CaluCurrentLapDistance(7)) << "the pair adds nothing to the table";
}

TEST(CarProgressTest, SegmentSearchKeepsTheWaypointWhenNoSegmentFits) {
    RaceWorld w(RaceWorld::Square());
    Mover m(w, Mover::Kind::Player, RaceWorld::Square().median);
    CarControl* car = m.car;
    car->currentWaypoint = 3;
    car->transform().SetPosition(Vector3(-100, 0, -100));  // outside the square, beside no segment near 3
    car->FindWithNearbyWayPoint();
    EXPECT_EQ(car->currentWaypoint, 3);
    // A car on segment 3 -> 4 is placed there.
    car->transform().SetPosition(Vec3::Lerp(car->waypoints[3], car->waypoints[4], 0.5f));
    car->FindWithNearbyWayPoint();
    EXPECT_EQ(car->currentWaypoint, 4);
}

}  // namespace

/*
 * Drives the computer driver's decisions one at a time: which line it follows, when a waypoint
 * counts as passed, how it steers, how fast it may go and when it burns nitro. Most tests freeze a
 * car on a square track, set its fields and call one operation by hand; the last lets a car drive
 * two laps on the real loop. Track, direction, game state and nitro pool are statics shared
 * through GameManager and GameScenceState, so a test sets those it depends on before the call that
 * reads them.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "tests/vehicle/RaceTestWorld.h"
#include "vehicle/WayPointsSpeedFactor.h"

namespace {

using namespace racetest;

// A car standing on the square track's line at `position`, facing +x, not yet driven: its own
// frame is switched off so each test drives the operations it checks by hand.
CarControl* StandingCar(RaceWorld& w, bool ai = true, int side = 1, Vector3 position = {0, 0.7f, -50}) {
    // FindRacingLines() is called by hand because the tests need the waypoints before any frame
    // has run. The direction must therefore be set in GameManager before this helper is called if
    // it matters to the test.
    CarControl* car = w.PlaceCar(0, ai, side, position, Quat::identity);
    car->FindRacingLines();
    // Kinematic keeps the physics from moving the car when a test steps the world to advance time.
    // A test that needs a velocity has to switch this off again.
    car->GetComponent<Rigidbody>()->SetIsKinematic(true);
    car->SetEnabled(false);
    return car;
}

// Sides 0, 1 and 2 mean fast, median and slow; other numbers, here 3 and 5, fall back to the
// median. The reversed direction uses the roots ending in _1.
TEST(CarAITest, SlotLineChoosesTheCarsLineInBothDirections) {
    struct Case { int side; int reversed; const char* root; };
    const Case cases[] = {
        {0, 0, "WayPoints_Fast"},   {1, 0, "WayPoints_Median"},   {2, 0, "WayPoints_Slow"},   {3, 0, "WayPoints_Median"},
        {0, 1, "WayPoints_Fast_1"}, {1, 1, "WayPoints_Median_1"}, {2, 1, "WayPoints_Slow_1"}, {5, 1, "WayPoints_Median_1"},
    };
    RaceWorld w(RaceWorld::Square());
    GameManager::trackNum = 0;
    for (const Case& c : cases) {
        GameManager::isReversalTrack = c.reversed;
        CarControl* car = w.PlaceCar(0, true, c.side, {0, 0.7f, -50}, Quat::identity);
        car->FindRacingLines();
        const WayPoints* line = GameObject::Find(c.root)->GetComponent<WayPoints>();
        const WayPoints* median = GameObject::Find(c.reversed ? "WayPoints_Median_1" : "WayPoints_Median")->GetComponent<WayPoints>();
        EXPECT_EQ(car->waypoints, line->GetWayPoints()) << "side " << c.side << " reversed " << c.reversed;
        // The count and the distances come from the median line even for a car on another line, so
        // cars on different lines are measured on the same scale.
        EXPECT_EQ(car->wayPointCount, median->GetWayPointsCount());
        EXPECT_EQ(car->wayPointsSqrDistance, median->GetWayPointsSqrDistance());
        // Each case reuses slot 0, so the old car is destroyed and a frame stepped before the next
        // one is placed.
        Destroy(&car->gameObject());
        w.world.Step();
    }
}

// On trackNum 2 a car on the fast line takes that line's distances for one stretch and keeps the
// median's elsewhere. Both ends are included: entries 26 to 32 forward, 19 to 25 reversed.
TEST(CarAITest, FastCarOnTrackThirdPatchesOnlyItsStretch) {
    // 40 points a lap, so that the patched entries 19..32 exist.
    RaceWorld w(RaceWorld::Square(50.0f, 10));
    GameManager::trackNum = 2;
    for (int reversed : {0, 1}) {
        GameManager::isReversalTrack = reversed;
        CarControl* car = w.PlaceCar(0, true, 0, {0, 0.7f, -50}, Quat::identity);
        car->FindRacingLines();
        const auto& median = GameObject::Find(reversed ? "WayPoints_Median_1" : "WayPoints_Median")->GetComponent<WayPoints>()->GetWayPointsSqrDistance();
        const auto& fast = GameObject::Find(reversed ? "WayPoints_Fast_1" : "WayPoints_Fast")->GetComponent<WayPoints>()->GetWayPointsSqrDistance();
        const int lo = reversed ? 19 : 26, hi = reversed ? 25 : 32;
        ASSERT_EQ(car->wayPointsSqrDistance.size(), median.size());
        for (int i = 0; i < static_cast<int>(median.size()); ++i) {
            const float expected = i >= lo && i <= hi ? fast[i] : median[i];
            EXPECT_FLOAT_EQ(car->wayPointsSqrDistance[i], expected) << "entry " << i << " reversed " << reversed;
        }
        // Guards the loop above: if both lines had equal distances here, it would pass even with
        // no patch applied.
        ASSERT_NE(fast[lo], median[lo]);
        // Back on the median line the median values return.
        car->CaluDistance(false);
        EXPECT_EQ(car->wayPointsSqrDistance, median);
        Destroy(&car->gameObject());
        w.world.Step();
    }
}

// With one point removed the fast line has 19 points against the median's 20. Since the count
// comes from the median, following the shorter line would index past its end, so the car on side 0
// gets the median instead.
TEST(CarAITest, LineThatDoesNotMatchTheMedianIsNotUsed) {
    TestTrack track = RaceWorld::Square();
    track.fast.pop_back();
    RaceWorld w(track);
    GameManager::isReversalTrack = 0;
    CarControl* car = StandingCar(w, true, 0);
    EXPECT_EQ(car->waypoints, track.median);
    EXPECT_EQ(car->wayPointCount, static_cast<int>(track.median.size()));
}

// With no points there is no valid index and the count is 0, so a wrap by modulo would divide by
// zero. Every call here has to return without touching the lists, and the next and previous
// waypoint are both reported as 0.
TEST(CarAITest, SceneWithoutLinesLeavesTheCarWithNothingToIndex) {
    TestTrack track;
    RaceWorld w(track);
    CarControl* car = StandingCar(w);
    EXPECT_EQ(car->wayPointCount, 0);
    car->CarAI();
    car->CaluCarSqrDistance();
    car->FindWithNearbyWayPoint();
    car->AiReSetCar();
    EXPECT_EQ(car->GetNextWayPoints(), 0);
    EXPECT_EQ(car->GetBackWayPoints(), 0);
    EXPECT_TRUE(std::isfinite(car->carSqrDistance));
}

// Progress is measured along the segment from the previous waypoint to the current one. At 0.49 of
// the way from 0 to 1 the target stays 1; at exactly 0.5 it becomes 2, so the car need not touch
// the point itself.
TEST(CarAITest, WaypointHalfwayCountsAsReached) {
    RaceWorld w(RaceWorld::Square());
    GameManager::isReversalTrack = 0;
    CarControl* car = StandingCar(w);
    const Vector3 a = car->waypoints[0], b = car->waypoints[1];
    struct Case { float along; int expected; };
    for (const Case c : {Case{0.49f, 1}, Case{0.5f, 2}, Case{0.8f, 2}}) {
        car->currentWaypoint = 1;
        car->transform().SetPosition(Vec3::Lerp(a, b, c.along) + Vector3(0, 0.7f, 0) * 0.0f);
        car->CarAI();
        EXPECT_EQ(car->currentWaypoint, c.expected) << c.along;
    }
    // After the last waypoint comes waypoint 0.
    const int n = car->wayPointCount;
    // Standing on the target is past the halfway mark, so index 19 advances, and it must wrap to 0
    // instead of becoming 20.
    car->currentWaypoint = n - 1;
    car->transform().SetPosition(car->waypoints[n - 1]);
    car->CarAI();
    EXPECT_EQ(car->currentWaypoint, 0);
}

TEST(CarAITest, SteersTowardsTheWaypointAndDriftsInSharpTurns) {
    RaceWorld w(RaceWorld::Square());
    // From the origin the car looks along +z, so the sign of the target's x is the side it must
    // steer to. A target at (3, 100) is under 2 degrees off, one at (100, 5) about 87.
    CarControl* car = StandingCar(w, true, 1, {0, 0.7f, 0});
    car->currentWaypoint = 1;
    w.world.Step();
    struct Case { Vector3 target; float steerSign; bool drift; };
    const Case cases[] = {
        {{3, 0.7f, 100}, 1, false},    // slightly right: small steer, no drift
        {{-3, 0.7f, 100}, -1, false},  // slightly left
        {{100, 0.7f, 5}, 1, true},     // hard right: above 80 % of the limit
        {{-100, 0.7f, 5}, -1, true},   // hard left
    };
    for (const Case& c : cases) {
        car->waypoints[1] = c.target;
        car->yVelocity = 1;
        car->CarAI();
        EXPECT_EQ(car->carSteer > 0 ? 1 : -1, c.steerSign) << c.target.x;
        EXPECT_LE(std::fabs(car->carSteer), 1.0f);
        EXPECT_EQ(car->drifState, c.drift) << c.target.x;
        EXPECT_EQ(car->carHasHandBrake, c.drift) << c.target.x;
    }
    // Straight ahead: the steering keeps its last values.
    car->waypoints[1] = Vector3(0, 0.7f, 100);
    // The case before was hard left, so a steer below -0.5 and the drift are left over from it
    // although the new angle is 0. The order of the cases therefore matters to these checks.
    car->CarAI();
    EXPECT_FLOAT_EQ(car->targetAngle, 0.0f);
    EXPECT_LT(car->carSteer, -0.5f);
    EXPECT_TRUE(car->drifState);
}

// The limit runs linearly from maximumTurn at rest to minimumTurn at half the top speed and stays
// there. At 50 it is 30 - (30 - 10) * 50 / 100 = 20, and 120 gives the same 10 as 100.
TEST(CarAITest, SteeringLimitWidensBelowHalfTheTopSpeed) {
    RaceWorld w(RaceWorld::Square());
    CarControl* car = StandingCar(w);
    car->GetComponent<Rigidbody>()->SetIsKinematic(false);
    car->maximumTurn = 30;
    car->minimumTurn = 10;
    car->topSpeed = 200;  // half: 100, compared with m/s
    struct Case { float speed; float limit; };
    for (const Case c : {Case{0, 30}, Case{50, 20}, Case{100, 10}, Case{120, 10}}) {
        car->GetComponent<Rigidbody>()->SetVelocity(Vector3(c.speed, 0, 0));
        car->CarAI();
        EXPECT_NEAR(car->currentMaxSteerAngle, c.limit, 1e-3f) << c.speed;
    }
}

// The limit is top speed times the waypoint's factor plus 10, with nitroSpeed added during nitro.
// A factor of 0.5 would give 200 * 0.5 + 10 = 110, or 160 with nitro.
TEST(CarAITest, SpeedLimitFollowsTheFactorTable) {
    RaceWorld w(RaceWorld::Square());
    CarControl* car = StandingCar(w);
    car->topSpeed = 200;
    car->nitroSpeed = 50;
    // Every entry, indexed [track][direction][waypoint].
    for (int track = 0; track < 5; ++track)
        for (int reversed = 0; reversed < 2; ++reversed) {
            const std::vector<float>& row = WayPointsSpeedFactor(track, reversed);
            ASSERT_FALSE(row.empty());
            EXPECT_EQ(CarControl::wayPointsSpeedFactor[track][reversed], row);
            GameManager::trackNum = track;
            GameManager::isReversalTrack = reversed;
            for (int i = 0; i < static_cast<int>(row.size()); ++i) {
                car->currentWaypoint = i;
                car->carNitro = false;
                EXPECT_FLOAT_EQ(car->CurrentWayPointTopSpeed(), 200 * row[i] + 10) << track << "/" << reversed << "/" << i;
                car->carNitro = true;  // nitro raises the limit
                EXPECT_FLOAT_EQ(car->CurrentWayPointTopSpeed(), 200 * row[i] + 10 + 50) << track << "/" << reversed << "/" << i;
            }
        }
    // The row lengths are pinned because the loop above runs over whatever length a row has and
    // would not notice lost entries.
    EXPECT_EQ(CarControl::wayPointsSpeedFactor[0][0].size(), 106u);
    EXPECT_EQ(CarControl::wayPointsSpeedFactor[3][1].size(), 91u);
    // Outside the table the car may drive its top speed.
    struct Case { int track, reversed, waypoint; };
    car->carNitro = false;
    // A waypoint, track or direction out of range, negative ones included, counts as factor 1: 200
    // + 10 = 210. The lookup must check all three indexes before reading.
    for (const Case c : {Case{4, 0, 9999}, Case{4, 0, -1}, Case{7, 0, 1}, Case{-1, 0, 1}, Case{0, 3, 1}}) {
        GameManager::trackNum = c.track;
        GameManager::isReversalTrack = c.reversed;
        car->currentWaypoint = c.waypoint;
        EXPECT_FLOAT_EQ(car->CurrentWayPointTopSpeed(), 210.0f) << c.track << "/" << c.reversed << "/" << c.waypoint;
    }
}

// The twenty is made of two tens: one is already inside CurrentWayPointTopSpeed(), the other is
// the margin in AiLimitSpeed(). The margin is inclusive, so limit + 10 still accelerates and limit
// + 10.5 brakes.
TEST(CarAITest, FullThrottleUpToTwentyOverTheFactorThenBrakes) {
    RaceWorld w(RaceWorld::Square());
    CarControl* car = StandingCar(w);
    GameScenceState::currentState = State::GAME_READGO_ANIMATION_STATE;  // no nitro burst
    GameManager::trackNum = 3;
    GameManager::isReversalTrack = 0;
    car->topSpeed = 200;
    car->currentWaypoint = 0;
    const float limit = car->CurrentWayPointTopSpeed();
    struct Case { float speed; bool accel, brake; };
    for (const Case c : {Case{100, true, false}, Case{limit + 10, true, false}, Case{limit + 10.5f, false, true}}) {
        car->AiLimitSpeed(c.speed);
        EXPECT_EQ(car->accelKey, c.accel) << c.speed;
        EXPECT_EQ(car->brakeKey, c.brake) << c.speed;
    }
}

// A burst needs at least 10 in the pool and the play state. Once lit, it lasts until the pool is
// empty and does not stop when the pool drops below 10 again.
TEST(CarAITest, ComputerNitroFiresAtTenAndBurnsThePool) {
    RaceWorld w(RaceWorld::Square());
    CarControl* car = StandingCar(w);
    GameManager::trackNum = 4;
    float& pool = GameManager::AllPlayer[0].nitro;
    pool = 9.9f;
    w.world.Step();
    car->CarAutoNitro();
    EXPECT_FALSE(car->carNitro);
    pool = 10;
    GameScenceState::currentState = State::GAME_READGO_ANIMATION_STATE;
    car->CarAutoNitro();
    EXPECT_FALSE(car->carNitro) << "only while playing";
    GameScenceState::currentState = State::GAME_PLAY_STATE;
    car->CarAutoNitro();
    EXPECT_TRUE(car->carNitro && car->carRealNitro && car->nitroAffectNoOver);
    // During the burst: coast above the limit, push below it.
    car->topSpeed = 200;
    car->nitroSpeed = 50;
    // With a factor of 1 the limit during the burst is 200 + 10 + 50 = 260, so 300 is too fast.
    // The car then releases both pedals and carRealNitro goes off, while the burst itself goes on
    // and resumes its push at 200.
    car->AiLimitSpeed(300);
    EXPECT_FALSE(car->accelKey);
    EXPECT_FALSE(car->brakeKey);
    EXPECT_FALSE(car->carRealNitro);
    car->AiLimitSpeed(200);
    EXPECT_TRUE(car->accelKey);
    EXPECT_TRUE(car->carRealNitro);
    // 10 a second until empty, then the burst ends.
    int frames = 0;
    // At 60 frames a second, 10 units last about 60 frames. The cap of 1000 makes a burst that
    // never ends fail the test instead of hanging it.
    while (car->nitroAffectNoOver && frames < 1000) {
        w.world.Step();
        car->CarAutoNitro();
        ++frames;
    }
    EXPECT_NEAR(frames / 60.0f, 1.0f, 0.1f);
    EXPECT_FALSE(car->carNitro);
    EXPECT_FALSE(car->carRealNitro);
}

// A frame burns 10 / 60, about 0.167, which rarely divides the pool evenly. From 13.37 some 80
// frames leave a remainder smaller than one frame's burn, before counting the refill, so the last
// step has to stop at zero.
TEST(CarAITest, ComputerNitroPoolNeverGoesBelowZero) {
    for (const float start : {10.0f, 10.05f, 13.37f}) {
        SCOPED_TRACE(start);
        RaceWorld w(RaceWorld::Square());
        CarControl* car = StandingCar(w);
        float& pool = GameManager::AllPlayer[0].nitro;
        pool = start;
        GameScenceState::currentState = State::GAME_PLAY_STATE;
        w.world.Step();
        car->carSpeed = car->topSpeed;  // driving fills the pool a little every frame, as in a race
        float lowest = pool;
        int frames = 0;
        for (; frames < 1000; ++frames) {
            car->CarAutoNitro();
            // The pool is sampled straight after the burn, because the refill below could hide a
            // dip under zero. Leaving the loop before that refill is also what lets the final
            // check expect exactly 0.
            lowest = std::min(lowest, pool);
            if (frames > 0 && !car->nitroAffectNoOver) break;
            car->AutoAddNitrol();
            w.world.Step();
        }
        EXPECT_FALSE(car->nitroAffectNoOver) << "the burst ends when the pool is empty";
        EXPECT_LT(frames, 60 * 2);
        EXPECT_GE(lowest, 0.0f);
        EXPECT_EQ(pool, 0.0f);
    }
}

TEST(CarAITest, WaypointUtilitiesWrapAroundTheLap) {
    RaceWorld w(RaceWorld::Square());
    CarControl* car = StandingCar(w);
    const int n = car->wayPointCount;
    ASSERT_EQ(n, 20);
    EXPECT_EQ(car->GetNextWayPoints(0), 1);
    EXPECT_EQ(car->GetNextWayPoints(n - 1), 0);
    car->currentWaypoint = 0;
    EXPECT_EQ(car->GetBackWayPoints(), n - 1);
    car->currentWaypoint = n - 1;
    // GetNextWayPoints() only reports the index; NextWaypoint() moves the car's target. If the
    // first had moved it too, the target would end at 1 instead of 0.
    EXPECT_EQ(car->GetNextWayPoints(), 0);
    car->NextWaypoint();
    EXPECT_EQ(car->currentWaypoint, 0);
    car->currentWaypoint = 5;
    EXPECT_EQ(car->GetBackWayPoints(), 4);
}

// Unlike the tests above, the car stays enabled and physical here, so choosing the target,
// steering, throttle and lap counting have to work together.
TEST(CarAITest, ComputerCarDrivesRoundTheSquare) {
    // A rounded square 300 m a side; the factor of track 4 forward is 1 everywhere, so the car
    // has to brake by itself only through its steering and hand brake.
    TestTrack track;
    track.median = RoundedLoop(150.0f, 60.0f, 40);
    track.fast = Offset(track.median, -2.0f);
    track.slow = Offset(track.median, 2.0f);
    RaceWorld w(track);
    GameManager::trackNum = 4;
    GameManager::isReversalTrack = 0;
    // No slot has number -1, so the car in slot 0 is not taken for the local player's.
    GameManager::myID = -1;
    const Vector3 start = track.median[0] + Vector3(5, 0.7f, 0);
    CarControl* car = w.PlaceCar(0, true, 1, start, Quat::LookRotation(track.median[1] - track.median[0]));
    float minValue = 1e30f;
    bool finite = true;
    // Stops at two laps or after 150 seconds of game time at 60 frames a second. Finiteness is
    // gathered every frame, so a value that goes bad for a moment still fails the test.
    for (int frame = 0; frame < 60 * 150 && car->carCurrentLap < 2; ++frame) {
        w.world.Step();
        finite = finite && std::isfinite(car->carSqrDistance) && std::isfinite(car->transform().position().x);
        minValue = std::min(minValue, car->carSqrDistance);
    }
    EXPECT_TRUE(finite);
    EXPECT_EQ(car->carCurrentLap, 2) << "waypoint " << car->currentWaypoint;
    // Completed laps take carSqrDistance below zero, so a negative value is normal and must not be
    // clamped.
    EXPECT_LT(car->carSqrDistance, 0.0f);
}

}  // namespace

/*
 * Checks how online cars share their motion: in play the local car sends a DataCom record every
 * second physics step, and another player's copy is moved by records that come in. Outgoing
 * records are read from the calls the ScriptedHost collects; incoming ones go through
 * GameManager::ReciveMotion or straight into a data slot. A copy extrapolates its newest usable
 * record to the present and glides towards the result, or jumps when it is too far away. Send
 * times are on the host's clock, so timeDiff has to be in place before a record is built.
 */
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bridge/DataCom.h"
#include "content/Content.h"
#include "core/GameManager.h"
#include "core/GameMode.h"
#include "core/PhysicsLayers.h"
#include "core/SceneNames.h"
#include "engine/android/Bridge.h"
#include "engine/android/ScriptedHost.h"
#include "engine/json/Json.h"
#include "engine/animation/Animation.h"
#include "engine/render/Camera.h"
#include "race/CarGameLogic.h"
#include "tests/vehicle/RaceTestWorld.h"

namespace {

using namespace racetest;
using engine::android::ScriptedHost;

// With one physics step to a frame, step counts turn straight into time: 50 steps are 1 s, and two
// steps are the 0.04 s between sent records.
constexpr float kStep = 0.02f;  // one physics step per frame

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

Quaternion Heading(float degrees) { return Quat::AngleAxis(degrees, Vec3::up); }

// The square test track on frames of one physics step each, with a scripted Android side that
// records what the game sends to its peers, and an online race in play.
class OnlineWorld : public ::testing::Test {
protected:
    OnlineWorld() : world(kStep) {
        // The car content is registered before Place instantiates TestCar by name, and the track
        // is registered before it is loaded by name.
        RegisterCarContent();
        SceneManager::Register("OnlineTestTrack", [] { BuildTrack(RaceWorld::Square()); });
        SceneManager::LoadSceneNow("OnlineTestTrack");
        GameObject& sound = GameObject::Create("Sound");
        AudioController::init(&sound.AddComponent<SoundLog>());
        auto owned = std::make_unique<ScriptedHost>();
        // The Bridge takes over ownership in the next line; this plain pointer stays usable for as
        // long as the Bridge keeps that host.
        host = owned.get();
        engine::android::Bridge::SetHost(std::move(owned));
        GameManager::currentActivity = true;
        GameManager::trackNum = 0;
        GameManager::isReversalTrack = 0;
        GameManager::myID = 0;
        GameManager::timeDiff = 0;
        GameManager::data1 = GameManager::data2 = GameManager::data3 = GameManager::data4 = nullptr;
        // A record counts as new when its number is higher than the last one received, so -1 lets
        // a first record numbered 0 through.
        GameManager::netid1 = GameManager::netid2 = GameManager::netid3 = GameManager::netid4 = -1;
        GameScenceState::currentState = State::GAME_PLAY_STATE;
    }
    ~OnlineWorld() override {
        // These are globals that outlive the fixture; left set, a record or clock offset would
        // leak into the next test.
        GameManager::currentActivity = false;
        GameManager::data1 = GameManager::data2 = GameManager::data3 = GameManager::data4 = nullptr;
        GameManager::timeDiff = 0;
    }

    // Does by hand the part of a race's spawn that these tests need: the slot in AllPlayer points
    // at the car, and the car knows its slot. The two kinds of car below differ in the flags and
    // body settings they add to this.
    CarControl* Place(int slot, const Vector3& at, const Quaternion& rotation) {
        GameManager::AllPlayer[slot].sideNum = 1;
        GameManager::AllPlayer[slot].nitro = 0;
        GameObject* object = Instantiate("TestCar", at, rotation);
        CarControl* car = object->GetComponent<CarControl>();
        car->carID = slot;
        car->SetCarPerformanceParameter(GameManager::carPerformanceParameter[0]);
        GameManager::AllPlayer[slot].carObject = object;
        GameManager::AllPlayer[slot].carControlScripts = car;
        return car;
    }
    // The local player's car of an online race, as the race spawns it.
    CarControl* LocalCar(int slot, const Vector3& at, const Quaternion& rotation) {
        GameManager::myID = slot;
        CarControl* car = Place(slot, at, rotation);
        car->isAI = false;
        car->isOnline = true;
        car->isRemote = false;
        return car;
    }
    // Another player's car: kinematic, smoothed from the previous step, moved by its records.
    CarControl* RemoteCar(int slot, const Vector3& at, const Quaternion& rotation) {
        CarControl* car = Place(slot, at, rotation);
        Rigidbody* body = car->GetComponent<Rigidbody>();
        body->SetIsKinematic(true);
        body->SetInterpolation(RigidbodyInterpolation::Interpolate);
        car->isOnline = true;
        car->isRemote = true;
        return car;
    }

    // The motion records the game sent to its peers so far, in order.
    std::vector<DataCom> Sent() const {
        // Decodes the host's whole call list each time, so the result starts at the last
        // host->Clear() and earlier records appear again on the next call.
        std::vector<DataCom> records;
        for (const auto& call : host->CallsTo("sendUnreliableMessage")) {
            DataCom r;
            auto parsed = engine::ParseJson(std::get<std::string>(call.args.at(0)));
            EXPECT_TRUE(parsed && engine::ReadRecord(*parsed, r));
            EXPECT_EQ(call.args.size(), 1u) << "motion goes to all peers";
            records.push_back(r);
        }
        return records;
    }

    // Local real time of the next frame.
    float NextNow() const { return Time::realtimeSinceStartup() + kStep; }
    // A record whose send time lies `age` seconds before the next frame, on the host's clock.
    DataCom Record(int ids, int netId, const Vector3& p, const Vector3& v = Vector3(0.0f), const Vector3& a = Vector3(0.0f),
                   const Quaternion& q = Quat::identity, double age = 0.0) const {
        DataCom r;
        r.MessageId = 10009;
        r.netId = netId;
        r.ids = ids;
        r.wayPoint = 1;
        // The reader adds timeDiff back to get local time. With a timeDiff of 1.5 and an age of
        // 0.25 the stamp is now - 1.75; adding 1.5 gives now - 0.25, the intended age. The time is
        // that of the next frame, since a record received now is first used there.
        r.startTime = static_cast<double>(NextNow()) - age - GameManager::timeDiff;
        r.px = p.x, r.py = p.y, r.pz = p.z;
        r.vx = v.x, r.vy = v.y, r.vz = v.z;
        r.avx = a.x, r.avy = a.y, r.avz = a.z;
        r.ax = q.x, r.ay = q.y, r.az = q.z, r.aw = q.w;
        return r;
    }
    // As a peer's message arrives.
    static void Receive(const DataCom& r) { GameManager::ReciveMotion(engine::Dump(engine::WriteRecord(r))); }

    testsupport::HeadlessWorld world;
    ScriptedHost* host = nullptr;
    const std::vector<Vector3> median = RaceWorld::Square().median;
};

// ---- sending ----

TEST_F(OnlineWorld, LocalCarSendsItsMotionTwentyFiveTimesASecond) {
    GameManager::timeDiff = 2.5f;
    CarControl* car = LocalCar(0, median[0] + Vector3(0, 0.6f, 0), Heading(90));  // along the start straight
    RemoteCar(1, median[1] + Vector3(30.0f, 0.6f, 0), Heading(90));  // an opponent's copy sends nothing
    world.Step();  // the cars start
    // Drops what the starting step may have sent; the sequence check from 0 below also requires
    // that no record had gone out by then.
    host->Clear();

    // The pose a record carries is the one before the physics step that sends it.
    std::vector<Vector3> poseBefore;
    std::vector<float> nowOf;
    size_t seen = 0;
    for (int frame = 0; frame < 50; ++frame) {
        const Vector3 before = car->transform().position();
        world.Step();
        // Sent() returns the full list each frame, so seen marks where the new records begin, and
        // each gets the pose and time of the frame that sent it.
        const std::vector<DataCom> sent = Sent();
        for (; seen < sent.size(); ++seen) {
            poseBefore.push_back(before);
            nowOf.push_back(Time::realtimeSinceStartup());
        }
    }
    const std::vector<DataCom> sent = Sent();
    ASSERT_EQ(sent.size(), 25u) << "one second of play";
    Vector3 previousVelocity(0.0f);
    for (size_t k = 0; k < sent.size(); ++k) {
        const DataCom& r = sent[k];
        SCOPED_TRACE("record " + std::to_string(k));
        EXPECT_EQ(r.MessageId, 10009);
        EXPECT_EQ(r.netId, static_cast<int>(k)) << "sequence numbers from 0, one up per record";
        EXPECT_EQ(r.ids, 0) << "only the local car sends";
        EXPECT_NEAR(r.startTime, nowOf[k] - 2.5, 1e-4) << "send time on the host's clock";
        if (k > 0) {
            EXPECT_NEAR(r.startTime - sent[k - 1].startTime, 0.04, 1e-4);
        }
        EXPECT_NEAR(r.px, poseBefore[k].x, 1e-4);
        EXPECT_NEAR(r.pz, poseBefore[k].z, 1e-4);
        const Vector3 v(r.vx, r.vy, r.vz);
        const Vector3 a(r.avx, r.avy, r.avz);
        // The first record is compared against a velocity of zero, as the car has sent none
        // before. Later ones must use the velocity of the record before them, not of the step
        // before.
        EXPECT_LT(Vec3::Distance(a, (v - previousVelocity) / 0.04f), 1e-2f) << "change of velocity since the last record";
        const float q = std::sqrt(r.ax * r.ax + r.ay * r.ay + r.az * r.az + r.aw * r.aw);
        EXPECT_NEAR(q, 1.0f, 1e-4f);
        previousVelocity = v;
    }
    EXPECT_GT(sent.back().vx, 5.0) << "the car drove off under throttle along +x";
    EXPECT_EQ(sent.back().wayPoint, car->currentWaypoint);
    EXPECT_EQ(sent.back().lap, car->carCurrentLap);
    EXPECT_EQ(car->netId, 25);
}

TEST_F(OnlineWorld, StandingCarStillSendsZeroMotion) {
    CarControl* car = LocalCar(0, median[0] + Vector3(0, 0.6f, 0), Heading(90));
    GameScenceState::currentState = State::GAME_READGO_ANIMATION_STATE;
    world.Step(20);  // it settles on the road before play
    car->accelKey = false;
    car->carThrottle = 0;
    GameScenceState::currentState = State::GAME_PLAY_STATE;
    host->Clear();
    world.Step(10);
    const std::vector<DataCom> sent = Sent();
    ASSERT_EQ(sent.size(), 5u);
    for (const DataCom& r : sent) {
        EXPECT_LT(std::abs(r.vx) + std::abs(r.vy) + std::abs(r.vz), 1e-2);
        // The limit is looser than for velocity because acceleration is a difference divided by
        // 0.04: a wobble of 0.01 m/s already reads as 0.25.
        EXPECT_LT(std::abs(r.avx) + std::abs(r.avy) + std::abs(r.avz), 0.5);
    }
}

TEST_F(OnlineWorld, MotionIsSentOnlyInPlayAndAtTheFinish) {
    struct Case {
        State state;
        bool online;
        size_t records;  // over 20 steps
    };
    const Case cases[] = {
        {State::GAME_READGO_ANIMATION_STATE, true, 0},
        {State::GAME_PLAYER_CRASH_STATE, true, 0},  // the car waits for its reset
        {State::GAME_PAUSE_STATE, true, 0},
        {State::GAME_PLAY_STATE, true, 10},
        {State::GAME_FINISH_STATE, true, 10},
        {State::GAME_PLAY_STATE, false, 0},  // an offline race
    };
    CarControl* car = LocalCar(0, median[0] + Vector3(0, 0.6f, 0), Heading(90));
    RemoteCar(1, median[2] + Vector3(0, 0.6f, 0), Heading(90));
    world.Step();
    for (const Case& c : cases) {
        SCOPED_TRACE("state " + std::to_string(static_cast<int>(c.state)) + (c.online ? " online" : " offline"));
        car->isOnline = c.online;
        // Restarts the send interval, so time left over from the case before cannot add or remove
        // a record; 20 steps then give 10.
        car->WaitTime = 0;
        GameScenceState::currentState = c.state;
        host->Clear();
        world.Step(20);
        EXPECT_EQ(Sent().size(), c.records);
        for (const DataCom& r : Sent()) EXPECT_EQ(r.ids, 0);
    }
}

// ---- dead reckoning ----

TEST_F(OnlineWorld, RecordIsExtrapolatedToThePresentAndTheCopyGlidesTowardsIt) {
    struct Case {
        const char* what;
        float timeDiff;
        double age;        // seconds before the step, as the local clock sees it
        double projected;  // seconds of extrapolation expected
    };
    const Case cases[] = {
        {"fresh", 0.0f, 0.1, 0.1},
        {"local clock ahead", 1.5f, 0.25, 0.25},
        {"local clock behind", -2.5f, 0.05, 0.05},
        {"stamped in the future", 0.0f, -0.3, 0.0},
        {"stamped in the future, clocks apart", 3.0f, -0.01, 0.0},
        {"a silent peer", 0.0f, 4.0, 1.0},  // extrapolated at most 1 s
    };
    const Vector3 spawn = median[0] + Vector3(0, 0.6f, 0);
    CarControl* car = RemoteCar(1, spawn, Heading(90));
    world.Step();
    // Runs on across the cases, since a record with a repeated or lower number would be ignored.
    int netId = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        car->transform().SetPosition(spawn);
        car->transform().SetRotation(Heading(90));
        // The copy's speed is measured from prePosition, so it has to move back together with the
        // car, or the return to spawn would count as motion.
        car->prePosition = spawn;
        GameManager::timeDiff = c.timeDiff;
        const Vector3 p = spawn + Vector3(8.0f, 0.0f, 3.0f);
        const Vector3 v(10.0f, 0.0f, -2.0f), a(-3.0f, 0.0f, 4.0f);
        Receive(Record(1, netId++, p, v, a, Heading(120), c.age));
        world.Step();

        // For the fresh record dt is 0.1: the offset (8, 0, 3) gains (1, 0, -0.2) from velocity
        // and (-0.015, 0, 0.02) from acceleration, giving (8.985, 0, 2.82). One glide step covers
        // 6% of that, about (0.539, 0, 0.169). A stamp from the future counts as dt 0 and one 4 s
        // old as dt 1, so a silent peer's copy does not run away.
        const float dt = static_cast<float>(c.projected);
        const Vector3 expected = p + v * dt + a * (0.5f * dt * dt);
        EXPECT_LT(Vec3::Distance(car->targetPosition, expected), 2e-3f);
        // 6% of the way in one step of 0.02 s, position and rotation.
        const Vector3 glided = spawn + (expected - spawn) * 0.06f;
        EXPECT_LT(Vec3::Distance(car->transform().position(), glided), 2e-3f);
        EXPECT_NEAR(Quat::Angle(car->transform().rotation(), Heading(90)), 30.0f * 0.06f, 0.05f);
        // Dividing by the 0.02 s step turns the 2 mm allowed on the position into 0.1 m/s here.
        EXPECT_LT(Vec3::Distance(car->realVelocity, (glided - spawn) / kStep), 0.1f);
    }
}

TEST_F(OnlineWorld, CopyFarFromItsRecordJumpsAndTakesTheWaypointAndLap) {
    const Vector3 spawn = median[0] + Vector3(0, 0.6f, 0);
    CarControl* car = RemoteCar(1, spawn, Heading(90));
    world.Step();
    // A marker value: if the jump were measured as motion, 60 m in one step would read as 3000
    // m/s.
    car->realVelocity = Vector3(1.0f, 2.0f, 3.0f);
    DataCom r = Record(1, 0, spawn + Vector3(60.0f, 0.0f, 0.0f), Vector3(0.0f), Vector3(0.0f), Heading(200));
    r.wayPoint = 4;
    r.lap = 2;
    Receive(r);
    GameScenceState::currentState = State::GAME_PLAYER_CRASH_STATE;  // no frame work: the jump alone
    world.Step();
    EXPECT_LT(Vec3::Distance(car->transform().position(), spawn + Vector3(60.0f, 0.0f, 0.0f)), 1e-3f);
    EXPECT_LT(Quat::Angle(car->transform().rotation(), Heading(200)), 0.01f);
    EXPECT_EQ(car->currentWaypoint, 4);
    EXPECT_EQ(car->preWayPoint, 4);
    EXPECT_EQ(car->carCurrentLap, 2);
    EXPECT_EQ(car->realVelocity, Vector3(1.0f, 2.0f, 3.0f)) << "the jump step measures nothing";
    // Measuring must restart from the place jumped to; with the old position still stored, this
    // step would show the 60 m instead.
    world.Step();
    EXPECT_LT(Vec3::Magnitude(car->realVelocity), 1e-3f) << "nor is the jump measured in the step after it";

    // Just inside 50 m the copy glides.
    car->transform().SetPosition(spawn);
    Receive(Record(1, 1, spawn + Vector3(49.0f, 0.0f, 0.0f)));
    world.Step();
    // One step covers 6% of 49 m, which is 2.94 m; a jump would have covered it all.
    EXPECT_NEAR(car->transform().position().x, spawn.x + 49.0f * 0.06f, 1e-3f);
}

TEST_F(OnlineWorld, CopyMovesInTheStatesThatRunItsPhysics) {
    struct Case {
        State state;
        bool moves;
        bool frameWork;  // the waypoint follows the car
    };
    const Case cases[] = {
        {State::GAME_READGO_ANIMATION_STATE, false, false},
        {State::GAME_LOOK_ALL_CAR_STATE, false, false},
        {State::GAME_PLAYER_CRASH_STATE, true, false},
        {State::GAME_PLAY_STATE, true, true},
        {State::GAME_FINISH_STATE, true, true},
    };
    const Vector3 spawn = median[0] + Vector3(0, 0.6f, 0);
    CarControl* car = RemoteCar(1, spawn, Heading(90));
    world.Step();
    int netId = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("state " + std::to_string(static_cast<int>(c.state)));
        car->transform().SetPosition(spawn);
        car->currentWaypoint = 1;
        GameScenceState::currentState = c.state;
        // Standing on waypoint 2, the copy's goal is past waypoint 1.
        Receive(Record(1, netId++, median[2] + Vector3(0, 0.6f, 0)));
        // 60 steps leave 0.94^60, about 2.4%, of the 40 m to go, so a moving copy covers some 39
        // m. The distance is below 50 m, which keeps it gliding.
        world.Step(60);
        const float moved = Vec3::Distance(car->transform().position(), spawn);
        if (c.moves) {
            EXPECT_GT(moved, 15.0f);
        } else {
            EXPECT_EQ(moved, 0.0f);
        }
        EXPECT_EQ(car->currentWaypoint != 1, c.frameWork);
        EXPECT_TRUE(car->GetComponent<Rigidbody>()->isKinematic());
    }
}

TEST_F(OnlineWorld, CopiesWithoutAPeerNeverMove) {
    const Vector3 spawn = median[0] + Vector3(0, 0.6f, 0);
    CarControl* noSlot = RemoteCar(4, spawn, Heading(90));  // slots 0..3 only have records
    CarControl* offline = RemoteCar(1, spawn + Vector3(0.0f, 0.0f, 10.0f), Heading(90));
    offline->isOnline = false;
    world.Step();
    for (int ids = 0; ids < 4; ++ids) Receive(Record(ids, 0, spawn + Vector3(5.0f, 0.0f, 5.0f)));
    noSlot->currentWaypoint = offline->currentWaypoint = 7;
    world.Step(30);
    EXPECT_EQ(noSlot->transform().position(), spawn);
    EXPECT_EQ(offline->transform().position(), spawn + Vector3(0.0f, 0.0f, 10.0f));
    EXPECT_EQ(offline->currentWaypoint, 7) << "nor does its frame work run";
}

// A peer driving the median line at a steady speed, its records arriving `latency` late.
class Peer {
public:
    Peer(const std::vector<Vector3>& line, float speed) : line_(line), speed_(speed) {
        // The modulo closes the line, so the segment from the last waypoint back to the first
        // counts towards the lap.
        for (size_t i = 0; i < line.size(); ++i) lap += Vec3::Distance(line[i], line[(i + 1) % line.size()]);
    }
    // Position and direction after `t` seconds from waypoint 0.
    Vector3 At(float t, Vector3* direction = nullptr) const {
        // Wraps the distance to one lap, then walks the segments until the rest fits into one; s /
        // seg is the fraction along it. The modulo on i covers rounding that carries the walk past
        // the last segment.
        float s = std::fmod(speed_ * t, lap);
        size_t i = 0;
        float seg = Vec3::Distance(line_[0], line_[1]);
        while (s > seg) {
            s -= seg;
            ++i;
            seg = Vec3::Distance(line_[i % line_.size()], line_[(i + 1) % line_.size()]);
        }
        const Vector3 a = line_[i % line_.size()], b = line_[(i + 1) % line_.size()];
        if (direction) *direction = Vec3::Normalized(b - a);
        return Vec3::Lerp(a, b, s / seg) + Vector3(0.0f, 0.6f, 0.0f);
    }
    float lap = 0;

private:
    std::vector<Vector3> line_;
    float speed_;
};

TEST_F(OnlineWorld, CopyFollowsItsPeerAroundTheTrackAndCountsItsLaps) {
    const float speed = 25.0f, latency = 0.1f;
    GameManager::timeDiff = 0.7f;
    const Peer peer(median, speed);
    Vector3 dir;
    const Vector3 start = peer.At(0.0f, &dir);
    CarControl* car = RemoteCar(1, start, Quat::LookRotation(dir));
    world.Step();
    const float t0 = Time::realtimeSinceStartup();
    const float lapTime = peer.lap / speed;
    int netId = 0;
    float nextSend = 0.0f;
    float worstLagOnStraights = 0.0f;
    int laps[3] = {-1, -1, -1};  // at 0.9, 1.3 and 2.3 laps
    Transform* rear = car->rearWheels[0].get();
    Transform* front = car->frontWheels[0].get();
    bool wheelsChecked = false;
    while (true) {
        const float t = Time::realtimeSinceStartup() + kStep - t0;  // the coming frame
        // The newest record that has arrived was sent `latency` ago.
        while (nextSend <= t - latency + 1e-4f) {
            Vector3 d;
            const Vector3 p = peer.At(nextSend, &d);
            // The age is the delay the coming frame will see, 0.1 s or slightly more between
            // sends, and the constant velocity makes the extrapolation exact on a straight.
            DataCom r = Record(1, netId++, p, d * speed, Vector3(0.0f), Quat::LookRotation(d), t - nextSend);
            Receive(r);
            // Advances by the send interval rather than from the present time, so several records
            // due in one frame are all delivered.
            nextSend += 0.04f;
        }
        // Read before the step, as the roll is measured as the difference a single step makes.
        const Quaternion rearBefore = rear->localRotation();
        world.Step();
        const float now = Time::realtimeSinceStartup() - t0;
        Vector3 d;
        const Vector3 truth = peer.At(now, &d);
        // On a straight for the last 1.8 s: long enough for the glide to settle after the corner.
        Vector3 earlier;
        peer.At(now - 1.8f, &earlier);
        // Equal directions 1.8 s apart are taken as one straight; at 25 m/s that is 45 m. The
        // first 2 s are left out, which also drops the frames where the earlier time is negative.
        if (now > 2.0f && Vec3::Dot(earlier, d) > 0.9999f) {
            // Mid-straight: the copy lags its peer by the glide's steady delay.
            worstLagOnStraights = std::max(worstLagOnStraights, Vec3::Distance(car->transform().position(), truth));
            EXPECT_NEAR(Vec3::Dot(car->realVelocity, d), speed, 0.5f);
            if (!wheelsChecked) {
                // The wheels roll with the measured speed and steer to the received heading.
                const float expected = Vec3::Dot(car->realVelocity, car->transform().forward()) * 3.125f * kStep * 57.29578f;
                EXPECT_NEAR(Quat::Angle(rearBefore, rear->localRotation()), std::fmod(expected, 360.0f), 0.5f);
                // The wheel's axle, whatever its roll: turned about the car's up axis by the steering.
                const Vector3 axle = front->localRotation() * Vec3::right;
                // A turn by an angle about up takes the axle (1, 0, 0) to (cos, 0, -sin), so -z
                // and x give the angle back with its sign; rolling about the axle leaves it where
                // it is.
                const float turned = Mathf::Atan2(-axle.z, axle.x) * Mathf::Rad2Deg;
                const float off = std::fmod(std::abs(turned - car->getsimSteer() * car->maximumTurn * 0.8f), 180.0f);
                // An axle pointing the opposite way lies on the same line, so a difference close
                // to 180 degrees counts as close to 0.
                EXPECT_LT(std::min(off, 180.0f - off), 0.05f);
                wheelsChecked = true;
            }
        }
        // Each sample is taken once, far from the start line, so the copy's lag of a few metres
        // cannot decide which lap it reports.
        if (laps[0] < 0 && now > 0.9f * lapTime) laps[0] = car->carCurrentLap;
        if (laps[1] < 0 && now > 1.3f * lapTime) laps[1] = car->carCurrentLap;
        if (now > 2.3f * lapTime) {
            laps[2] = car->carCurrentLap;
            break;
        }
    }
    EXPECT_TRUE(wheelsChecked);
    EXPECT_GT(worstLagOnStraights, 1.0f) << "the glide trails its target";
    EXPECT_LT(worstLagOnStraights, 10.0f);
    EXPECT_EQ(laps[0], 0);
    EXPECT_EQ(laps[1], 1);
    EXPECT_EQ(laps[2], 2);
    EXPECT_TRUE(car->GetComponent<Rigidbody>()->isKinematic());
}

TEST_F(OnlineWorld, CopyPushesThroughWhatIsInItsWayAndStaysKinematic) {
    const Vector3 spawn = median[0] + Vector3(0, 0.6f, 0);
    CarControl* car = RemoteCar(1, spawn, Heading(90));
    // A loose car-sized box on the road in the copy's path.
    GameObject& box = GameObject::Create("Obstacle");
    box.SetLayer(Layers::kCars);
    const Vector3 boxAt = spawn + Vector3(5.0f, 0.0f, 0.0f);
    box.transform().SetPosition(boxAt);
    box.AddComponent<Rigidbody>().SetMass(1000.0f);
    box.AddComponent<BoxCollider>().SetSize(Vector3(1.8f, 1.2f, 4.2f));
    // The copy has no record yet and stays put while the box settles on the road.
    world.Step(10);
    // Beyond the box, so the path of the glide leads through it; a body stopped or slowed by
    // contact would miss the expected 6% in some step.
    const Vector3 target = spawn + Vector3(16.0f, 0.0f, 0.0f);
    Receive(Record(1, 0, target));
    for (int i = 0; i < 60; ++i) {
        const Vector3 before = car->transform().position();
        world.Step();
        ASSERT_LT(Vec3::Distance(car->transform().position(), Vec3::Lerp(before, target, 0.06f)), 1e-3f) << "step " << i;
        ASSERT_TRUE(car->GetComponent<Rigidbody>()->isKinematic());
    }
    EXPECT_GT(Vec3::Distance(box.transform().position(), boxAt), 2.0f) << "the copy shoved the box away";
}

// ---- records that must not be used ----

TEST_F(OnlineWorld, OlderAndRepeatedRecordsLeaveTheNewestInUse) {
    const Vector3 spawn = median[0] + Vector3(0, 0.6f, 0);
    CarControl* car = RemoteCar(1, spawn, Heading(90));
    world.Step();
    const Vector3 newest = spawn + Vector3(10.0f, 0.0f, 0.0f);
    // Number 7 leaves room below it for the late record 5 and the directly written record 6.
    Receive(Record(1, 7, newest));
    world.Step();
    Receive(Record(1, 5, spawn + Vector3(-10.0f, 0.0f, 0.0f)));  // late
    Receive(Record(1, 7, spawn + Vector3(0.0f, 0.0f, 10.0f)));   // repeated number
    world.Step(3);
    EXPECT_EQ(car->targetPosition, newest);

    // A slot rewritten with an older record (as no receiver should) is not followed either.
    testing::internal::CaptureStderr();
    // data2 is the slot of ids 1. Writing it directly skips the receiver's own check of the
    // number, so what is seen here is the car's.
    GameManager::data2 = std::make_shared<const DataCom>(Record(1, 6, spawn + Vector3(-10.0f, 0.0f, 0.0f)));
    world.Step(3);
    GameManager::data2 = std::make_shared<const DataCom>(Record(1, 7, spawn + Vector3(-10.0f, 0.0f, 0.0f)));
    world.Step(3);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(car->targetPosition, newest);
    // Each refused record stays in the slot for three steps, yet it is reported once: two records,
    // two lines.
    EXPECT_EQ(Count(log, "ignored a motion record"), 2) << log;

    Receive(Record(1, 8, spawn + Vector3(12.0f, 0.0f, 0.0f)));
    world.Step();
    EXPECT_EQ(car->targetPosition, spawn + Vector3(12.0f, 0.0f, 0.0f)) << "the next newer record is followed";
}

TEST_F(OnlineWorld, HostileRecordsAreLoggedOnceAndIgnored) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        // Lambdas that capture nothing convert to a plain function pointer, which is why the
        // special values and the waypoint count come in as arguments.
        void (*spoil)(DataCom&, double nan, double inf, int waypoints);
    };
    const Case cases[] = {
        {"position NaN", [](DataCom& r, double nan, double, int) { r.px = nan; }},
        {"velocity infinite", [](DataCom& r, double, double inf, int) { r.vz = -inf; }},
        {"acceleration NaN", [](DataCom& r, double nan, double, int) { r.avy = nan; }},
        {"rotation NaN", [](DataCom& r, double nan, double, int) { r.aw = nan; }},
        {"time NaN", [](DataCom& r, double nan, double, int) { r.startTime = nan; }},
        {"position huge", [](DataCom& r, double, double, int) { r.px = 1e20; }},
        {"velocity huge", [](DataCom& r, double, double, int) { r.vx = 1e6; }},
        {"acceleration huge", [](DataCom& r, double, double, int) { r.avz = 1e9; }},
        {"rotation zero", [](DataCom& r, double, double, int) { r.ax = r.ay = r.az = r.aw = 0.0; }},
        {"waypoint past the line", [](DataCom& r, double, double, int n) { r.wayPoint = n; }},
        {"waypoint negative", [](DataCom& r, double, double, int) { r.wayPoint = -1; }},
        {"lap absurd", [](DataCom& r, double, double, int) { r.lap = 1 << 30; }},
        {"another car's slot", [](DataCom& r, double, double, int) { r.ids = 3; }},
    };
    const Vector3 spawn = median[0] + Vector3(0, 0.6f, 0);
    CarControl* car = RemoteCar(1, spawn, Heading(90));
    world.Step();
    ASSERT_EQ(car->wayPointCount, static_cast<int>(median.size()));
    const Vector3 good = spawn + Vector3(40.0f, 0.0f, 0.0f);
    int netId = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        car->transform().SetPosition(spawn);
        // One step towards the good record, 40 m away, takes the copy 2.4 m along +x. The bad
        // position is then about 51 m from it, beyond the 50 m limit, so accepting it would show
        // as a jump as well as a wrong target.
        GameManager::data2 = std::make_shared<const DataCom>(Record(1, netId++, good));
        world.Step();
        // The bad record jumps far off: following it would be plain to see.
        DataCom bad = Record(1, netId++, spawn + Vector3(-45.0f, 0.0f, 20.0f), Vector3(0.0f), Vector3(0.0f), Heading(10));
        // Waypoint and lap are plausible until spoil runs, so what spoil changes is the reason the
        // record is refused.
        bad.wayPoint = 5;
        bad.lap = 3;
        // wayPointCount itself is the first index past the line, the smallest value that has to be
        // refused.
        c.spoil(bad, nan, inf, car->wayPointCount);
        const int waypoint = car->currentWaypoint, lap = car->carCurrentLap;
        testing::internal::CaptureStderr();
        GameManager::data2 = std::make_shared<const DataCom>(bad);
        // Ten steps with the same bad record in the slot, so a message repeated at each step would
        // be counted ten times.
        world.Step(10);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(Count(log, "ignored a motion record"), 1) << log;
        EXPECT_EQ(car->targetPosition, good) << "the last good record stays in use";
        const Vector3 p = car->transform().position();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        EXPECT_GT(p.x, spawn.x);
        // The waypoint may still move on with the copy's own progress in play, but it must not
        // fall back.
        EXPECT_GE(car->currentWaypoint, waypoint);
        EXPECT_EQ(car->carCurrentLap, lap);
    }
}

TEST_F(OnlineWorld, HostileRecordsThatPassTheReceiverStopAtTheCar) {
    const Vector3 spawn = median[0] + Vector3(0, 0.6f, 0);
    CarControl* car = RemoteCar(1, spawn, Heading(90));
    world.Step();
    DataCom far = Record(1, 0, Vector3(1e30f, 0.0f, 0.0f));  // a float still, but off the world
    DataCom lost = Record(1, 1, spawn + Vector3(70.0f, 0.0f, 0.0f));
    // The position, 70 m off, would be reached by a jump, so the waypoint alone has to stop this
    // record.
    lost.wayPoint = 1000;
    testing::internal::CaptureStderr();
    Receive(far);
    world.Step(5);
    Receive(lost);
    world.Step(5);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Count(log, "ignored a motion record"), 2) << log;
    EXPECT_EQ(car->transform().position(), spawn);
    EXPECT_EQ(car->currentWaypoint, 1);
}

// ---- wheels ----

TEST_F(OnlineWorld, SteeringFollowsTheTurnToTheReceivedHeading) {
    struct Case {
        // steer is the signed turn divided by 180: from 90 to 45 is -45, hence -0.25, and from 170
        // to -170 the short way is +20, hence 0.111.
        float heading, received, steer;
    };
    const Case cases[] = {
        {0, 0, 0},        {0, 90, 0.5f},     {0, -90, -0.5f},  {90, 45, -0.25f},
        {170, -170, 20.0f / 180.0f},  // the short way round
        {-170, 170, -20.0f / 180.0f},
        {10, 190, 1.0f},  // half a turn
    };
    CarControl* car = RemoteCar(1, median[0] + Vector3(0, 0.6f, 0), Heading(0));
    world.Step();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.heading) + " -> " + std::to_string(c.received));
        car->transform().SetRotation(Heading(c.heading) * Quat::AngleAxis(8.0f, Vec3::right));  // nose down a little
        car->targetQua = Heading(c.received);
        EXPECT_NEAR(std::abs(car->getsimSteer()), std::abs(c.steer), 1e-3f);
        // Half a turn is equally far both ways, so its sign is left open and the size alone is
        // checked.
        if (std::abs(c.steer) < 1.0f) {
            EXPECT_NEAR(car->getsimSteer(), c.steer, 1e-3f);
        }
    }
}

TEST_F(OnlineWorld, CopyWithoutARecordYetKeepsItsFrontWheelsStraight) {
    // The copy has to take its own heading as the goal until a record comes. A goal of zero
    // degrees would give a copy heading 90 a steer of -0.5 and turn its wheels.
    for (const float heading : {90.0f, -45.0f, 180.0f}) {
        SCOPED_TRACE(heading);
        CarControl* car = RemoteCar(1, median[0] + Vector3(0, 0.6f, 0), Heading(heading));
        GameScenceState::currentState = State::GAME_PLAY_STATE;
        world.Step(10);
        for (const auto& wheel : car->frontWheels) {
            ASSERT_TRUE(wheel);
            float y = wheel->localEulerAngles().y;
            // Angles can come in 0 to 360, so a tiny left turn reads as 359.99; this folds it to
            // -0.01.
            if (y > 180.0f) y -= 360.0f;
            EXPECT_NEAR(y, 0.0f, 0.01f);
        }
        engine::DestroyImmediate(&car->gameObject());
    }
}

// ---- a whole online race ----

// The host's side of a race of two on the real track: the loader, the race controller's spawn,
// the common start, then the local car's records out and the opponent's records in, all through
// the scripted Android side.
TEST(CarOnlineRace, HostRacesAnOpponentMovedByItsRecords) {
    testsupport::HeadlessWorld world;
    auto owned = std::make_unique<ScriptedHost>();
    ScriptedHost* host = owned.get();
    engine::android::Bridge::SetHost(std::move(owned));
    CarGameLogic::autopilot = true;  // the computer driver holds the local wheel
    RegisterContent();
    ASSERT_TRUE(SceneManager::LoadSceneNow(Scenes::kBoot));
    world.Step(2);
    ASSERT_TRUE(GameManager::currentActivity);

    // The record as the handshake leaves it on the host of "p1" and "p2".
    GameMode::SetGameMode(GameMode::Mode::ONLINE_MATCH);
    GameManager::isOnlineHost = true;
    GameManager::myOnlineID = GameManager::hostIds = "p1";
    GameManager::map2 = {{"p1", 1}, {"p2", 1}};
    GameManager::map3 = {{"p1", 0}, {"p2", 0}};
    GameManager::numPlayers = 2;
    GameManager::myID = 0;
    for (int i = 0; i < 2; ++i) {
        GameManager::AllPlayer[i].carType = GameManager::AllPlayer[i].carPerformanceID = 0;
        GameManager::AllPlayer[i].onlineId = i == 0 ? "p1" : "p2";
    }
    GameManager::raceLapCount = 1;
    GameManager::trackNum = 0;
    GameManager::isReversalTrack = 0;
    GameManager::raceScence = GameManager::nextLoadScence = Scenes::kTracks[0];
    GameManager::timeDiff = 0;
    // The lowest float marks the start as not set yet, so a value above 0 later shows that the
    // host has chosen one.
    GameManager::gameStartTime = std::numeric_limits<float>::lowest();
    GameManager::data1 = GameManager::data2 = GameManager::data3 = GameManager::data4 = nullptr;
    GameManager::netid1 = GameManager::netid2 = GameManager::netid3 = GameManager::netid4 = -1;
    SceneManager::LoadScene(Scenes::kLoader);
    // The step limit turns a load that never finishes into a failed assertion instead of an
    // endless loop.
    for (int i = 0; i < 600 && GameScenceState::GetCurrentState() != State::GAME_READGO_ANIMATION_STATE; ++i) world.Step();
    ASSERT_EQ(SceneManager::activeSceneName(), "TrackOne");
    ASSERT_EQ(GameScenceState::GetCurrentState(), State::GAME_READGO_ANIMATION_STATE);

    CarControl* local = GameManager::AllPlayer[0].carControlScripts.get();
    CarControl* copy = GameManager::AllPlayer[1].carControlScripts.get();
    ASSERT_TRUE(local && copy);
    EXPECT_TRUE(local->isOnline && !local->isRemote);
    EXPECT_TRUE(copy->isOnline && copy->isRemote);
    EXPECT_TRUE(copy->GetComponent<Rigidbody>()->isKinematic());

    // The opponent is ready too: the host sets the start 3 s ahead. Nobody moves before it.
    host->Clear();
    host->SendCallback("OnlineManager", "onRealTimeMessageReceived", R"({"MessageId":10007,"MyOnlineId":"p2"})");
    world.Step();
    ASSERT_GT(GameManager::gameStartTime, 0.0f);
    // Both are kept from before the start: the peer's path is built from them, and later the
    // distance travelled is measured along them.
    const Vector3 grid = copy->transform().position();
    const Vector3 ahead = copy->transform().forward();
    for (int i = 0; i < 400 && GameScenceState::GetCurrentState() != State::GAME_PLAY_STATE; ++i) world.Step();
    ASSERT_EQ(GameScenceState::GetCurrentState(), State::GAME_PLAY_STATE);
    EXPECT_GE(Time::realtimeSinceStartup(), GameManager::gameStartTime);
    // The call list was cleared as the opponent reported ready, so this covers the wait for the
    // start.
    EXPECT_TRUE(host->CallsTo("sendUnreliableMessage").empty()) << "no motion before the start";
    EXPECT_EQ(copy->transform().position(), grid);

    // Two seconds of play; the opponent's peer drives straight ahead at 20 m/s from its grid spot.
    const float start = Time::realtimeSinceStartup();
    float nextSend = 0.0f;
    int netId = 0;
    while (Time::realtimeSinceStartup() - start < 2.0f) {
        const float t = Time::realtimeSinceStartup() - start;
        // A frame sends at most one record, and the schedule moves on by 0.04 s from its own last
        // mark, so the average rate holds even when frames do not fall on those marks.
        if (t >= nextSend) {
            DataCom r;
            r.MessageId = 10009;
            r.netId = netId++;
            r.ids = 1;
            r.wayPoint = copy->currentWaypoint;
            r.startTime = Time::realtimeSinceStartup();  // the host's own clock
            // Position and velocity agree, 20 m/s along ahead, so extrapolating a record lands on
            // the same straight path.
            const Vector3 p = grid + ahead * (20.0f * t);
            r.px = p.x, r.py = p.y, r.pz = p.z;
            r.vx = ahead.x * 20.0f, r.vy = ahead.y * 20.0f, r.vz = ahead.z * 20.0f;
            const Quaternion q = copy->transform().rotation();
            r.ax = q.x, r.ay = q.y, r.az = q.z, r.aw = q.w;
            host->SendCallback("OnlineManager", "onRealTimeMessageReceived", engine::Dump(engine::WriteRecord(r)));
            nextSend += 0.04f;
        }
        world.Step();
    }
    // The projection on ahead counts forward progress alone: the peer covers 20 * 2 = 40 m, and
    // the copy trails it.
    const float travelled = Vec3::Dot(copy->transform().position() - grid, ahead);
    EXPECT_GT(travelled, 25.0f) << "40 m ahead less the glide's lag";
    EXPECT_LT(travelled, 42.0f);
    EXPECT_TRUE(copy->GetComponent<Rigidbody>()->isKinematic());
    // The copy reports its own progress to the race controller's ranking.
    GameObject* logicObject = GameObject::FindWithTag("CarGameLogic");
    ASSERT_NE(logicObject, nullptr);
    const CarLapInfo& progress = logicObject->GetComponent<CarGameLogic>()->carRaceData[1];
    EXPECT_GE(progress.currentPoint, 2) << "past the first waypoint";
    EXPECT_LE(progress.currentPoint, copy->currentWaypoint);
    EXPECT_LT(progress.distance, 1000.0f) << "a report came in";
    EXPECT_EQ(progress.currentLap, 0);

    std::vector<DataCom> sent;
    for (const auto& call : host->CallsTo("sendUnreliableMessage")) {
        DataCom r;
        auto parsed = engine::ParseJson(std::get<std::string>(call.args.at(0)));
        ASSERT_TRUE(parsed && engine::ReadRecord(*parsed, r));
        sent.push_back(r);
    }
    // 25 records a second for 2 s make 50; two either way allow for where the frames fall.
    ASSERT_GE(sent.size(), 48u);
    ASSERT_LE(sent.size(), 52u);
    for (size_t k = 0; k < sent.size(); ++k) {
        EXPECT_EQ(sent[k].ids, 0);
        EXPECT_EQ(sent[k].netId, static_cast<int>(k));
    }
    const DataCom& last = sent.back();
    // The last record may be a step or more old and the car has moved since, hence the 3 m.
    EXPECT_LT(Vec3::Distance(Vector3(last.px, last.py, last.pz), local->transform().position()), 3.0f);
    EXPECT_GT(Vec3::Magnitude(Vector3(last.vx, last.vy, last.vz)), 5.0f) << "the local car drove off";

    CarGameLogic::autopilot = false;
    GameManager::currentActivity = false;
    GameMode::SetGameMode(GameMode::Mode::NORMAL_MATCH);
}

}  // namespace

#pragma once
// Fixtures of the racing-line, progress, crash and pickup tests: a small square track with its
// three racing lines, cars placed the way the race controller places them, and the per-frame
// racing-line work of a car.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/track/TrackScene.h"
#include "core/GameManager.h"
#include "core/PhysicsLayers.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Scene.h"
#include "race/GameScenceState.h"
#include "tests/support/HeadlessWorld.h"
#include "ui/AudioController.h"
#include "vehicle/CarControl.h"
#include "vehicle/WayPoints.h"

void RegisterCarContent();

namespace racetest {

using namespace engine;
using State = GameScenceState::GameState;

// Records every sound call.
class SoundLog : public Audios {
public:
    struct Call {
        std::string what;
        AUDIO_NAME id;
        float volume, pitch;
    };
    std::vector<Call> calls;
    void playSound(AUDIO_NAME id) override { calls.push_back({"play", id, -1, -1}); }
    void PlaySoundsVolume(AUDIO_NAME id, float v) override { calls.push_back({"playVolume", id, v, -1}); }
    void SetSoundsVolume(AUDIO_NAME id, float v) override { calls.push_back({"volume", id, v, -1}); }
    void SetSoundsVolumeAndPitch(AUDIO_NAME id, float v, float p) override { calls.push_back({"volumePitch", id, v, p}); }
    int Count(const std::string& what, AUDIO_NAME id) const {
        int n = 0;
        for (const Call& c : calls) n += c.what == what && c.id == id;
        return n;
    }
};

// A loop of `perSide` points per side around a square of half size `half` (centre at the
// origin), counter-clockwise seen from above, starting at the middle of the south side.
inline std::vector<Vector3> SquareLoop(float half, int perSide, float y = 0.0f) {
    const Vector3 corners[4] = {{half, y, -half}, {half, y, half}, {-half, y, half}, {-half, y, -half}};
    std::vector<Vector3> points;
    const Vector3 start(0.0f, y, -half);
    // South side from the middle to the south-east corner, then the other sides, then back.
    std::vector<Vector3> path{start, corners[0], corners[1], corners[2], corners[3], start};
    const int total = perSide * 4;
    float length = 0.0f;
    for (size_t i = 1; i < path.size(); ++i) length += Vec3::Distance(path[i - 1], path[i]);
    const float step = length / total;
    size_t leg = 1;
    float legStart = 0.0f;
    for (int k = 0; k < total; ++k) {
        const float s = k * step;
        while (leg + 1 < path.size() && s > legStart + Vec3::Distance(path[leg - 1], path[leg])) {
            legStart += Vec3::Distance(path[leg - 1], path[leg]);
            ++leg;
        }
        const float u = (s - legStart) / Vec3::Distance(path[leg - 1], path[leg]);
        points.push_back(Vec3::Lerp(path[leg - 1], path[leg], u));
    }
    return points;
}

// A loop around a rounded square: straight sides and quarter circles of `radius` at the corners.
inline std::vector<Vector3> RoundedLoop(float half, float radius, int count) {
    std::vector<Vector3> points;
    const float straight = 2.0f * (half - radius);
    const float arc = 0.5f * Mathf::PI * radius;
    const float length = 4.0f * (straight + arc);
    for (int k = 0; k < count; ++k) {
        float s = std::fmod(k * length / count + straight * 0.5f, length);  // from mid-south
        const int side = static_cast<int>(s / (straight + arc));
        s -= side * (straight + arc);
        Vector3 p;
        // Local to the side: along x from (-half+r, -half) to (half-r, -half), then the arc.
        if (s < straight) {
            p = Vector3(-half + radius + s, 0.0f, -half);
        } else {
            const float a = (s - straight) / radius;  // 0..pi/2
            p = Vector3(half - radius + radius * std::sin(a), 0.0f, -half + radius - radius * std::cos(a));
        }
        // Turn the south side onto the others, counter-clockwise seen from above.
        for (int r = 0; r < side; ++r) p = Vector3(-p.z, 0.0f, p.x);
        points.push_back(p);
    }
    return points;
}

// One racing line: a root with a WayPoints component and children "WayPoint_0", ... (call in a build).
inline void BuildLine(const std::string& root, const std::vector<Vector3>& points) {
    GameObject& g = GameObject::Create(root);
    WayPoints& line = g.AddComponent<WayPoints>();
    line.WaypointFolder = root;
    for (size_t i = 0; i < points.size(); ++i) {
        GameObject& p = GameObject::Create("WayPoint_" + std::to_string(i), &g);
        p.transform().SetPosition(points[i]);
    }
}

struct TestTrack {
    std::vector<Vector3> fast, median, slow;                // forward lines
    std::vector<Vector3> fastBack, medianBack, slowBack;    // reversed lines ("_1"); empty: none
    float groundHalf = 600.0f;                              // flat road square; 0: no road
};

// The flat road of the test ground (Layers::kGround) over a thick slab, also drivable ground.
inline void BuildRoad(float half) {
    if (half <= 0.0f) return;
    GameObject& slab = GameObject::Create("RoadSlab");
    slab.SetLayer(Layers::kGround);
    slab.transform().SetPosition(Vector3(0.0f, -5.0f, 0.0f));
    slab.AddComponent<BoxCollider>().SetSize(Vector3(2 * half, 10.0f, 2 * half));
    GameObject& road = GameObject::Create("Road");
    road.SetLayer(Layers::kGround);
    road.AddComponent<MeshCollider>().SetMesh(
        {{-half, 0.0f, -half}, {-half, 0.0f, half}, {half, 0.0f, half}, {half, 0.0f, -half}}, {0, 1, 2, 0, 2, 3});
}

inline void BuildTrack(const TestTrack& track) {
    BuildRoad(track.groundHalf);
    BuildLine("WayPoints_Fast", track.fast);
    BuildLine("WayPoints_Median", track.median);
    BuildLine("WayPoints_Slow", track.slow);
    if (!track.medianBack.empty()) {
        BuildLine("WayPoints_Fast_1", track.fastBack);
        BuildLine("WayPoints_Median_1", track.medianBack);
        BuildLine("WayPoints_Slow_1", track.slowBack);
    }
}

// The same loop pushed outwards (fast, positive) or inwards by `offset` metres.
inline std::vector<Vector3> Offset(const std::vector<Vector3>& loop, float offset) {
    std::vector<Vector3> out;
    for (const Vector3& p : loop) {
        const Vector3 flat(p.x, 0.0f, p.z);
        out.push_back(p + Vec3::Normalized(flat) * offset);
    }
    return out;
}

inline std::vector<Vector3> Reversed(const std::vector<Vector3>& loop) {
    std::vector<Vector3> out(loop.rbegin(), loop.rend());
    return out;
}

// A headless engine on the manual clock with a track loaded and a sound log installed.
class RaceWorld {
public:
    explicit RaceWorld(const TestTrack& track) {
        RegisterCarContent();
        SceneManager::Register("RaceTestTrack", [track] { BuildTrack(track); });
        SceneManager::LoadSceneNow("RaceTestTrack");
        GameObject& sound = GameObject::Create("Sound");
        sounds = &sound.AddComponent<SoundLog>();
        AudioController::init(sounds);
        GameScenceState::currentState = State::GAME_PLAY_STATE;
    }

    // A car of the template "TestCar" in slot `id`, the way the race spawns it: slot line,
    // performance row, computer or player. The car wakes and starts on the next frame.
    CarControl* PlaceCar(int id, bool ai, int sideNum, const Vector3& position, const Quaternion& rotation) {
        GameManager::AllPlayer[id].sideNum = sideNum;
        GameManager::AllPlayer[id].nitro = 0;
        GameObject* object = Instantiate("TestCar", position, rotation);
        CarControl* car = object->GetComponent<CarControl>();
        car->carID = id;
        car->isAI = ai;
        car->SetCarPerformanceParameter(GameManager::carPerformanceParameter[0]);
        GameManager::AllPlayer[id].carObject = object;
        GameManager::AllPlayer[id].carControlScripts = car;
        return car;
    }

    // A square track with lines 2 m apart; `halfSize` half a side, `perSide` points a side.
    static TestTrack Square(float halfSize = 50.0f, int perSide = 5) {
        TestTrack s;
        s.median = SquareLoop(halfSize, perSide);
        s.fast = SquareLoop(halfSize - 2.0f, perSide);
        s.slow = SquareLoop(halfSize + 2.0f, perSide);
        s.medianBack = Reversed(s.median);
        s.fastBack = Reversed(s.fast);
        s.slowBack = Reversed(s.slow);
        return s;
    }

    testsupport::HeadlessWorld world;
    SoundLog* sounds = nullptr;
};

// Angle in degrees of a car's forward axis from a direction, on the ground plane.
inline float HeadingError(const CarControl& car, const Vector3& direction) {
    const Vector3 f = car.transform().forward();
    return Vec3::Angle(Vector3(f.x, 0.0f, f.z), Vector3(direction.x, 0.0f, direction.z));
}

}  // namespace racetest

namespace racetest {

// Six computer cars on one of the five tracks (the track of its scene, without the race
// objects), spawned the way the race controller
// spawns them (grid points turned and swapped on a reversed track, slot lines 0 1 2 1 0 2,
// computer performance rows), racing from the start of play with nobody at the wheel.
class TrackRace {
public:
    static constexpr int kCars = 6;
    struct CarLog {
        std::vector<float> lapTimes;  // seconds of each completed lap
        int resets = 0;
        float finish = -1;            // race time when the last lap was completed
    };

    TrackRace(int track, int reversed, int laps = 3) : laps_(laps) {
        GameManager::trackNum = track;
        GameManager::isReversalTrack = reversed;
        GameManager::myID = -1;  // no player: every car is driven by the computer
        RegisterContent();
        RegisterCarContent();
        // The track alone: the cars are placed here as the race controller would place them.
        const std::string scene = "TrackOnly" + GameManager::trackName[track];
        SceneManager::Register(scene, [track] { BuildTrackScene(track); });
        loaded = SceneManager::LoadSceneNow(scene);
        GameObject& sound = GameObject::Create("Sound");
        AudioController::init(&sound.AddComponent<SoundLog>());
        static constexpr int kReversedGrid[kCars] = {5, 6, 3, 4, 1, 2};
        static constexpr int kSide[kCars] = {0, 1, 2, 1, 0, 2};
        for (int i = 0; i < kCars; ++i) {
            GameObject* spawn = GameObject::Find("RaceSpawn" + std::to_string(reversed == 1 ? kReversedGrid[i] : i + 1));
            if (!spawn) {
                loaded = false;
                continue;
            }
            Quaternion rotation = spawn->transform().rotation();
            if (reversed == 1) rotation = Quat::AngleAxis(180.0f, spawn->transform().up()) * rotation;
            GameManager::AllPlayer[i].sideNum = kSide[i];
            GameManager::AllPlayer[i].nitro = 0;
            GameObject* object = Instantiate("TestCar", spawn->transform().position(), rotation);
            CarControl* car = object->GetComponent<CarControl>();
            car->carID = i;
            car->isAI = true;
            car->SetCarPerformanceParameter(GameManager::aiCarPerformanceParameter[i]);
            GameManager::AllPlayer[i].carObject = object;
            GameManager::AllPlayer[i].carControlScripts = car;
            cars.push_back(car);
            logs.emplace_back();
            lastLapStart_.push_back(0.0f);
            lastReset_.push_back(Vector3(0.0f));
        }
        GameScenceState::currentState = State::GAME_PLAY_STATE;
        world.Step();  // the cars start
        start_ = Time::time();
    }

    // One frame; false once every car has completed its laps.
    bool Step() {
        world.Step();
        ++frames;
        const float now = Time::time() - start_;
        bool racing = false;
        for (size_t i = 0; i < cars.size(); ++i) {
            CarControl* car = cars[i];
            const Vector3 p = car->transform().position();
            finite = finite && std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) &&
                     std::isfinite(car->carSqrDistance);
            if (car->previousResetPosition != lastReset_[i]) {
                ++logs[i].resets;
                lastReset_[i] = car->previousResetPosition;
            }
            while (static_cast<int>(logs[i].lapTimes.size()) < car->carCurrentLap) {
                logs[i].lapTimes.push_back(now - lastLapStart_[i]);
                lastLapStart_[i] = now;
                if (static_cast<int>(logs[i].lapTimes.size()) == laps_) logs[i].finish = now;
            }
            racing = racing || car->carCurrentLap < laps_;
        }
        return racing;
    }

    // Runs until every car is done or `maxSeconds` of race time passed.
    void Run(float maxSeconds) {
        while (Step() && Time::time() - start_ < maxSeconds) {
        }
    }
    float RaceTime() const { return Time::time() - start_; }
    // Metres of one lap of the median line of this direction.
    float LapLength() const {
        const WayPoints* line = nullptr;
        if (GameObject* root = GameObject::Find(GameManager::isReversalTrack == 1 ? "WayPoints_Median_1" : "WayPoints_Median"))
            line = root->GetComponent<WayPoints>();
        if (!line) return 0.0f;
        const auto& w = line->GetWayPoints();
        float length = 0;
        for (size_t i = 0; i < w.size(); ++i) length += Vec3::Distance(w[i], w[(i + 1) % w.size()]);
        return length;
    }

    testsupport::HeadlessWorld world;
    bool loaded = false;
    bool finite = true;
    int frames = 0;
    std::vector<CarControl*> cars;
    std::vector<CarLog> logs;

private:
    int laps_;
    float start_ = 0;
    std::vector<float> lastLapStart_;
    std::vector<Vector3> lastReset_;
};

}  // namespace racetest

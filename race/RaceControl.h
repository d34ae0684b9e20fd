#pragma once
#include "engine/object/Behaviour.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// The race as a car sees it: where the car reports its progress and reads its place, and what
// shows its crashes, wrong way and pickups on the HUD. The race controller (CarGameLogic, on the
// object tagged "CarGameLogic") is the one implementation; the cars include this header only.
class RaceControl : public engine::Behaviour {
public:
    // Every frame while the car races (online copies too): its lap, the waypoint it drives
    // towards (1..count; the start waypoint as count) and the distance left to that waypoint.
    virtual void SetCarRaceProgress(int carId, int currentLap, int currentPoint, float distance) = 0;
    // The car's place from 0 (first); an id that is no racer's reads 0.
    virtual int GetCarRank(int carId) const = 0;
    // The player's car reached the survival gate (also once when play begins).
    virtual void SurvivalMatch() = 0;
    // The player's car began (true) or stopped (false) driving the wrong way.
    virtual void SetWrongDirectionTips(bool isTips) = 0;
    // The player's car crashed and is being put back on the road (the crash flash shows);
    // CarCrashReset: it is back, the flash goes and the cars blink.
    virtual void CarCrash() = 0;
    virtual void CarCrashReset() = 0;
    // The player's car took a pickup: the burst on the road under `propObject` (the car's transform is not used).
    virtual void GetPropEffert(engine::GameObject& propObject, engine::Transform& carTransform) = 0;

protected:
    RaceControl() = default;
};

#pragma once
#include <memory>

#include "engine/input/InputTypes.h"
#include "engine/math/Math.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"
#include "engine/physics/Physics.h"
#include "race/GameScenceState.h"

namespace engine {
class Camera;
class GameObject;
class Texture;
}  // namespace engine

// Turns touches, tilt, the on-screen wheel or the desktop keys into the four inputs of the
// player's car: steering -1..1, throttle, brake and nitro. Lives on the object tagged
// "UserControlInput" in each track scene.
class UserControlInput : public engine::Behaviour {
public:
    // Outputs.
    bool brakeKey = false;
    bool accelKey = false;
    bool carHasHandBrake = false;  // desktop keys of type 0 only; nothing reads it
    float carSteer = 0.0f;
    bool carNitro = false;

    // Scene data: the widgets (children of ControlUI), their textures and the interface camera.
    engine::Ref<engine::GameObject> SteerWheel;
    engine::Ref<engine::GameObject> BrakeObj;
    engine::Ref<engine::GameObject> NitroObj;   // left nitro (types 0 and 1)
    engine::Ref<engine::GameObject> NitroObj1;  // right nitro (types 1, 2, 3)
    engine::Ref<engine::GameObject> ControlUI;
    std::shared_ptr<engine::Texture> brakeNormalTexture, brakeActiveTexture;
    std::shared_ptr<engine::Texture> accNormalTexture, accActiveTexture;
    std::shared_ptr<engine::Texture> NitroNormalTexture, NitroActiveTexture;
    engine::Ref<engine::GameObject> AcceleratorObj;
    engine::Ref<engine::Camera> UICamera;

    // The wheel grab, in screen pixels.
    engine::Vector3 startPostion{0.0f};
    engine::Vector2 start2dPotion{0.0f};
    engine::Vector2 center2dPosition{0.0f};
    engine::Vector2 firstPosition{0.0f};
    engine::Vector2 secondPosition{0.0f};
    float yVelocity = 0.0f;
    float yVelocity1 = 0.0f;  // spring-back state of the wheel
    engine::RaycastHit rayHit;
    int touchId = -1;  // finger holding the wheel
    bool isNitrol1 = false;
    bool isNitrol = false;
    bool isHasBrakeArea = false;
    bool isHasNitroArea = false;
    float presAcc = 0.0f;  // last accepted raw steering input

    // On the desktop the keys drive the car: in types 0 and 1 they replace the touch screen, in
    // types 2 and 3 they add to it. Switched off to drive the phone paths (tests).
    static inline bool desktopKeys = true;

    float CarSteer() const { return carSteer; }
    bool AccelKey() const { return accelKey; }
    bool BrakeKey() const { return brakeKey; }
    bool CarNitro() const { return carNitro; }
    bool CarHasHandBrake() const { return carHasHandBrake; }

    void EnterGameState(GameScenceState::GameState state);
    void ReturnGameState(GameScenceState::GameState state);
    void ChangeControlType();
    void ControlCar();
    void UpdateSensorTexture();
    void UpdateSteerWheel();
    // Strictly inside the area's screen rectangle: edges do not count.
    bool inArea(const engine::Touch& touch, engine::GameObject* area) const;
    bool Raycast(const engine::Vector2& screenPoint, engine::RaycastHit& hit) const;
    void FirstPlayTips() {}

    // The steering curve: a dead band of 0.05 around the last accepted raw input, the player's
    // sensitivity, a cubic response, then `factor` (0.7 for the wheel) and a clamp to -1..1.
    float SteerFromRaw(float raw, float factor);
    // c x ((1 + |v|)^3 - 1) with the sign of v, for the sensitivity c = 0.3 .. 0.7.
    static float SteeringCurve(float v, float controlSensitive);
    // Absolute wheel angle (degrees, -90..90) from the grab point to the finger around the
    // centre; positive when the finger is right of the grab. `lastAngle` when either point lies
    // on the centre (no direction).
    static float WheelAngle(const engine::Vector2& grab, const engine::Vector2& finger,
                            const engine::Vector2& center, float lastAngle);
    // The wheel's steering input from its angle: (a / 90) x |a / 90|, a in (-180, 180].
    static float WheelInput(float angleDegrees);

protected:
    void Start() override;
    void Update() override;

private:
    void SensorAutoAcc();
    void SensorManAcc();
    void SteerAutoAcc();
    void SteerManAcc();
    void ReadPedalTouches(bool accelerator, bool tiltNitro);
    void TiltSteer();
    // Desktop keys over the touch path of the wheel types.
    void WheelTypeKeys(bool manualThrottle);
    // Layout of play entry; `full` is the variant of ChangeControlType.
    void LayOut(bool full);
    float WheelAngleNow() const;
    void SetWheelAngle(float angle);
    // Set when the controls start to read (play begins or resumes): a finger that came down while
    // they read nothing (the countdown, the pause) and rests on the wheel takes it then.
    bool takeRestingFinger_ = false;
};

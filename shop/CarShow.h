#pragma once
#include <array>

#include "engine/math/Math.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"

namespace engine {
class Camera;
}

// A stand-alone orbit for a camera object: it circles the origin at 8 degrees a second, and a
// finger that lands on the car turns and tilts it; no coasting after a release.
class CarShow : public engine::Behaviour {
public:
    static constexpr int NUM_PAST = 5;
    static constexpr float LONGEST_PAST_TIME = 0.2f;
    static inline bool isEnable = true; // while false, touches are ignored

    engine::Ref<engine::GameObject> lookCar; // scene data: its distance at start sets the orbit's
    engine::Ref<engine::Camera> showCamera;
    engine::Vector3 originPosition{0.0f}, orginAngel{0.0f};
    float x = 0, y = 0, z = 0;
    float Ymin = 0, Ymax = 0;
    float distance = 0, originDistance = 0;
    int fingerId = -1;
    std::array<engine::Vector2, NUM_PAST> prePosition{};
    std::array<float, NUM_PAST> preTime{-1, -1, -1, -1, -1};
    int mLastTouch = 0;

    bool Raycast(const engine::Vector2& inpos) const;
    void AddTheTouchPoint(const engine::Vector2& position);
    // The turn of this frame while no finger holds the car, in degrees.
    float GetXSpeed() const;

protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;
};

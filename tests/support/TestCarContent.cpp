// The plain test car and the flat test ground of the vehicle tests. Registered by the tests that
// use them, never by the game.
#include <string>

#include "core/PhysicsLayers.h"
#include "content/CarFrame.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Scene.h"
#include "vehicle/CarControl.h"

using engine::BoxCollider;
using engine::GameObject;
using engine::Vector3;

namespace {


GameObject& Box(const std::string& name, const Vector3& position, const Vector3& size, int layer) {
    GameObject& g = GameObject::Create(name);
    g.SetLayer(layer);
    g.transform().SetPosition(position);
    g.AddComponent<BoxCollider>().SetSize(size);
    return g;
}

// A plain test car: the frame every car drives on and four wheel points.
GameObject& BuildTestCar() {
    GameObject& car = GameObject::Create("TestCar");
    CarControl& control = BuildCarFrame(car, Layers::kCars);
    const char* names[4] = {"WheelFrontLeft", "WheelFrontRight", "WheelRearLeft", "WheelRearRight"};
    const Vector3 places[4] = {{-0.8f, -0.3f, 1.4f}, {0.8f, -0.3f, 1.4f}, {-0.8f, -0.3f, -1.4f}, {0.8f, -0.3f, -1.4f}};
    for (int i = 0; i < 4; ++i) {
        GameObject& wheel = GameObject::Create(names[i], &car);
        wheel.SetLayer(Layers::kCars);
        wheel.transform().SetLocalPosition(places[i]);
        if (i < 2) control.frontWheels[i] = &wheel.transform();
        else control.rearWheels[i - 2] = &wheel.transform();
    }
    return car;
}

// A flat road 4 km square (top at y = 0, long enough for a run at top speed) fenced by walls.
void BuildTestGround() {
    constexpr float half = 2000.0f;
    // The road is a triangle mesh, so the ground probe reads it exactly anywhere; a thick slab
    // under it, on a layer the probe ignores, keeps fast cars from sinking through.
    Box("GroundSlab", Vector3(0.0f, -5.0f, 0.0f), Vector3(2 * half, 10.0f, 2 * half), 0);
    GameObject& ground = GameObject::Create("Ground");
    ground.SetLayer(Layers::kGround);
    ground.AddComponent<engine::MeshCollider>().SetMesh(
        {{-half, 0.0f, -half}, {-half, 0.0f, half}, {half, 0.0f, half}, {half, 0.0f, -half}}, {0, 1, 2, 0, 2, 3});
    Box("WallNorth", Vector3(0.0f, 1.5f, half + 0.5f), Vector3(2 * half + 2, 3.0f, 1.0f), Layers::kWalls);
    Box("WallSouth", Vector3(0.0f, 1.5f, -half - 0.5f), Vector3(2 * half + 2, 3.0f, 1.0f), Layers::kWalls);
    Box("WallEast", Vector3(half + 0.5f, 1.5f, 0.0f), Vector3(1.0f, 3.0f, 2 * half), Layers::kWalls);
    Box("WallWest", Vector3(-half - 0.5f, 1.5f, 0.0f), Vector3(1.0f, 3.0f, 2 * half), Layers::kWalls);
}

}  // namespace

void RegisterCarContent() {
    engine::Templates::Register("TestCar", BuildTestCar);
    engine::SceneManager::Register("TestGround", BuildTestGround);
}

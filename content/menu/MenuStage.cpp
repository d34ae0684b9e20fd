#include "content/menu/MenuStage.h"

#include <algorithm>

#include "content/CarModels.h"
#include "content/track/TrackMeshes.h"
#include "content/track/TrackTheme.h"
#include "content/track/TrackVisuals.h"
#include "core/CarLooks.h"
#include "core/GameData.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace menustage {

namespace {

// The seaside evening: its warm horizon suits the menu's gold lettering.
constexpr int kTheme = 4;
constexpr float kRoadHalfWidth = 6.0f;
constexpr float kRoadHalfLength = 1500.0f;
constexpr float kLand = 1500.0f;
constexpr float kTurnSeconds = 40.0f;
constexpr float kTurnLeft = 15.0f, kPitchUp = 4.0f;  // degrees

void BuildGround(GameObject& root) {
    const TrackTheme& theme = ThemeOf(kTheme);
    ApplyTrackTheme(theme);
    TrackMeshData land = BuildGroundMesh(Vector3(-kLand, 0.0f, -kLand), Vector3(kLand, 0.0f, kLand), -0.02f);
    for (size_t i = 0; i < land.vertices.size(); ++i) land.uv[i] = Vector2(land.vertices[i].x, land.vertices[i].z) / 8.0f;
    AddTrackVisual(GameObject::Create("MenuGround", &root), land, {"TrackGrass"});
    // Across the road u runs 0..1 and along it v every 10 m, as on the tracks.
    TrackMeshData road = BuildGroundMesh(Vector3(-kRoadHalfWidth, 0.0f, -kRoadHalfLength),
                                         Vector3(kRoadHalfWidth, 0.0f, kRoadHalfLength), 0.0f);
    for (size_t i = 0; i < road.vertices.size(); ++i)
        road.uv[i] = Vector2((road.vertices[i].x + kRoadHalfWidth) / (2.0f * kRoadHalfWidth), road.vertices[i].z / 10.0f);
    AddTrackVisual(GameObject::Create("MenuRoad", &root), road, {"TrackRoad"});
}

void AddTurn(GameObject& pivot) {
    engine::AnimationClip clip("MenuStageTurn");
    clip.wrapMode = engine::WrapMode::Loop;
    clip.SetCurve("rotation.y", engine::AnimationCurve::Linear(0.0f, 0.0f, kTurnSeconds, 360.0f),
                  [](GameObject& o, float y) { o.transform().SetLocalEulerAngles(Vector3(0.0f, y, 0.0f)); });
    auto& animation = pivot.AddComponent<engine::Animation>();
    animation.AddClip(clip);
    animation.clip = clip.name;
}

}  // namespace

void Build(GameObject& cameraObject) {
    GameObject& root = GameObject::Create("MenuStage");
    BuildGround(root);

    GameObject& car = GameObject::Create("MenuCar", &root);
    const int model = std::clamp(GameData::ReadSelectCar(), 0, carmodels::kModelCount - 1);
    const carmodels::CarShell shell = carmodels::BuildCarShell(car, model, 0);
    // It wears the paint, decal and window tint the shop shows on it.
    if (shell.body && shell.body->materials.size() >= 2) {
        const CarLooks::Choice choice = CarLooks::Stored(model);
        CarLooks::Wear(shell.body->materials[0].get(), shell.body->materials[1].get(), model, choice,
                       carmodels::Decal(choice.decal));
    }
    // The wheels stand on the road.
    car.transform().SetLocalPosition(Vector3(0.0f, shell.wheelRadius + 0.3f, 0.0f));

    auto& camera = *cameraObject.GetComponent<engine::Camera>();
    ApplyTrackSky(camera, ThemeOf(kTheme));
    camera.fieldOfView = 40.0f;
    camera.farClipPlane = 2000.0f;
    // Below the screen layer, which draws over every camera.
    camera.depth = -1.0f;
    // Only the camera turns: the car and the road stay put, so the view goes round the car.
    GameObject& pivot = GameObject::Create("MenuStagePivot", &root);
    cameraObject.transform().SetParent(&pivot.transform());
    cameraObject.transform().SetLocalPosition(Vector3(-6.4f, 1.6f, -8.2f));
    cameraObject.transform().LookAt(Vector3(0.0f, 0.6f, 0.0f));
    // Turned left and up a little, so the car stands right of the button column, low in the picture.
    const Vector3 e = cameraObject.transform().localEulerAngles();
    cameraObject.transform().SetLocalEulerAngles(Vector3(e.x - kPitchUp, e.y - kTurnLeft, 0.0f));
    AddTurn(pivot);
}

}  // namespace menustage

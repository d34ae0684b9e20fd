#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/CarFrame.h"
#include "content/CarModels.h"
#include "content/track/TrackTheme.h"
#include "content/track/TrackVisuals.h"
#include "content/ui/ScreenImages.h"
#include "content/ui/UiCanvas.h"
#include "content/UiContent.h"
#include "content/audio/AudioPlayers.h"
#include "content/effects/CarEffectsContent.h"
#include "content/hud/HudContent.h"
#include "content/raceui/ControlArt.h"
#include "content/raceui/RaceUiContent.h"
#include "content/track/TrackScene.h"
#include "core/GameManager.h"
#include "core/PhysicsLayers.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ScreenImage.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Scene.h"
#include "race/CarGameLogic.h"
#include "race/FpsCounter.h"
#include "ui/MyButton.h"
#include "race/GameScenceState.h"
#include "race/RotationProp.h"
#include "race/SteerWheelScale.h"
#include "race/UserControlInput.h"
#include "vehicle/CarControl.h"
#include "vehicle/CullDistance.h"

using engine::Color;
using engine::GameObject;
using engine::Mesh;
using engine::Vector2;
using engine::Vector3;

namespace {

// Every car handles alike on the same frame; the performance row makes the difference, the look
// only the picture.
GameObject& BuildRaceCar(int model) {
    GameObject& car = GameObject::Create("RaceCar" + carmodels::NumberName(model));
    CarControl& control = BuildCarFrame(car, Layers::kCars);

    const carmodels::CarShell shell = carmodels::BuildCarShell(car, model, Layers::kCars);
    control.render = shell.body;
    for (int i = 0; i < 4; ++i) {
        if (i < 2) control.frontWheels[i] = shell.wheels[i];
        else control.rearWheels[i - 2] = shell.wheels[i];
    }
    control.wheelRadius = shell.wheelRadius;

    GameObject& plate = GameObject::Create("RankPlane", &car);
    // Square like its picture, clear of the roof; it turns to the chase camera (DressCarEffects).
    plate.transform().SetLocalPosition(Vector3(0, 1.9f, 0));
    plate.transform().SetLocalScale(Vector3(1.3f, 1.0f, 1.3f));
    plate.AddComponent<engine::MeshFilter>().mesh = engine::Primitives::QuadMesh();
    plate.AddComponent<engine::MeshRenderer>().SetMaterial(std::make_shared<engine::Material>("Unlit/Texture"));
    control.RankPlane = &plate;
    CarEffectsLayout layout;
    layout.halfWidth = shell.size.x * 0.5f;
    layout.halfLength = shell.size.z * 0.5f;
    layout.bottom = -0.6f;
    layout.top = 0.6f;
    DressCarEffects(car, control, layout);
    return car;
}

GameObject& ControlWidget(const std::string& name, GameObject& parent, float x, float y,
                          const std::shared_ptr<engine::Texture>& texture) {
    // Round pads stay round in a window of any shape, and whole on the screen near its edges.
    GameObject& pad = screenimages::Centred(name, parent, x, y, 1.0f, texture, 96.0f, 96.0f, screenimages::Fit::EqualRatio);
    pad.GetComponent<engine::ScreenImage>()->keepOnScreen = true;
    return pad;
}

// The on-screen wheel: a flat disc seen by the interface camera, grabbed through its collider on
// the interface layer, and turned by the controls through the angles (angle, 90, 270). Its
// vertices are laid so that at angle 0 it faces the camera upright.
GameObject& SteerWheelObject(GameObject& parent, engine::Camera& uiCam, int layer) {
    constexpr float kRadius = 100.0f;  // reference pixels
    GameObject& wheel = GameObject::Create("SteerWheel", &parent);
    wheel.SetLayer(layer);
    // World units per reference pixel through the orthographic interface camera.
    const float unit = 2.0f * uiCam.orthographicSize / 480.0f;
    const float r = kRadius * unit;
    const engine::Quaternion toLocal = engine::Quat::Inverse(engine::Quat::Euler(0.0f, 90.0f, 270.0f));
    auto local = [&](float x, float y, float z) { return toLocal * Vector3(x, y, z); };
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetVertices({local(-r, -r, 0), local(-r, r, 0), local(r, r, 0), local(r, -r, 0)});
    const Vector3 n = local(0, 0, -1);
    mesh->SetNormals({n, n, n, n});
    mesh->SetUVs({engine::Vector2(0, 0), engine::Vector2(0, 1), engine::Vector2(1, 1), engine::Vector2(1, 0)});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2});  // both faces
    wheel.AddComponent<engine::MeshFilter>().mesh = mesh;
    auto material = std::make_shared<engine::Material>("Unlit/Transparent");
    material->SetMainTexture(engine::Textures::Find("ControlWheel"));
    wheel.AddComponent<engine::MeshRenderer>().SetMaterial(material);
    const Vector3 extent = local(r, r, 0.05f);
    wheel.AddComponent<engine::BoxCollider>().SetSize(Vector3(std::fabs(extent.x), std::fabs(extent.y), std::fabs(extent.z)) * 2.0f);
    wheel.transform().SetEulerAngles(Vector3(0.0f, 90.0f, 270.0f));
    wheel.AddComponent<SteerWheelScale>().UICamera = &uiCam;
    // Only the interface camera's ray reaches it; nothing on the track collides with it.
    for (int other = 0; other < 32; ++other)
        if (other != layer) engine::Physics::IgnoreLayerCollision(layer, other);
    return wheel;
}

void RegisterCarLooks() {
    carmodels::RegisterCarMaterials();
    using controlart::Pedal;
    engine::Textures::Register("ControlBrake", controlart::PedalTexture(Pedal::Brake, false));
    engine::Textures::Register("ControlBrakeOn", controlart::PedalTexture(Pedal::Brake, true));
    engine::Textures::Register("ControlAccel", controlart::PedalTexture(Pedal::Accelerator, false));
    engine::Textures::Register("ControlAccelOn", controlart::PedalTexture(Pedal::Accelerator, true));
    engine::Textures::Register("ControlNitro", controlart::PedalTexture(Pedal::Nitro, false));
    engine::Textures::Register("ControlNitroOn", controlart::PedalTexture(Pedal::Nitro, true));
    engine::Textures::Register("ControlWheel", controlart::WheelTexture());
}

// The HUD's race buttons: a multi-touch button with its picture at a reference-pixel point.
GameObject& RaceButton(const std::string& name, float x, float y, float w, float h, GameObject& target) {
    const Vector2 at = screenimages::Fraction(x, y);
    GameObject& o = screenimages::Centred(name, nullptr, Vector3(at.x, at.y, 5.0f), engine::Textures::TryFind(name), w, h,
                                          screenimages::Fit::EqualRatio);
    auto& button = o.AddComponent<MyButton>();
    button.normalTexture = o.GetComponent<engine::ScreenImage>()->texture;
    button.activatedTexture = engine::Textures::TryFind(name + "_pressed");
    button.ReciveMessage = &target;
    return o;
}

// The waypoint positions of a racing line root ("/Root/WayPoint_0" ...).
std::vector<Vector3> LinePoints(const std::string& root) {
    std::vector<Vector3> points;
    for (int i = 0;; ++i) {
        GameObject* point = GameObject::Find("/" + root + "/WayPoint_" + std::to_string(i));
        if (!point) break;
        points.push_back(point->transform().position());
    }
    return points;
}

void SetLayerRecursively(GameObject& object, int layer) {
    object.SetLayer(layer);
    for (engine::Transform* child : object.transform().children()) SetLayerRecursively(child->gameObject(), layer);
}

}  // namespace

// The race objects of a track scene: the race controller with the state machine, the player's
// controls, the chase camera and the interface camera, the HUD, the finish, result and pause
// screens, the race buttons, the frame-rate check and the race sounds. Runs after the track.
void BuildRaceObjects(int track) {
    GameObject& camera = GameObject::Create("Main Camera");
    camera.SetTag("MainCamera");
    auto& mainCam = camera.AddComponent<engine::Camera>();
    mainCam.cullingMask = ~Layers::Mask(Layers::kInterface);
    mainCam.farClipPlane = 2000.0f;
    camera.AddComponent<CullDistance>();
    ApplyTrackSky(mainCam, ThemeOf(track));

    // The interface camera draws the HUD's 3D pieces and the tutorial's tips on their own layer,
    // which the chase camera leaves out. It stays at the origin, where the HUD numbers expect
    // their root; the HUD, the map and the pause button are its children, so switching it off
    // for the pause menu hides them all.
    GameObject& uiCameraObject = GameObject::Create("Camera_UI");
    uiCameraObject.SetLayer(Layers::kInterface);
    auto& uiCam = uiCameraObject.AddComponent<engine::Camera>();
    uiCam.orthographic = true;
    uiCam.orthographicSize = 5.0f;
    uiCam.nearClipPlane = 0.1f;
    uiCam.farClipPlane = 100.0f;
    uiCam.depth = 1.0f;
    uiCam.cullingMask = Layers::Mask(Layers::kInterface);
    uiCam.clearFlags = engine::CameraClearFlags::Depth;

    GameObject& controls = GameObject::Create("UserControlInput");
    controls.SetTag("UserControlInput");
    auto& input = controls.AddComponent<UserControlInput>();
    input.UICamera = &uiCam;
    GameObject& ui = GameObject::Create("ControlUI", &controls);
    input.ControlUI = &ui;
    input.brakeNormalTexture = engine::Textures::Find("ControlBrake");
    input.brakeActiveTexture = engine::Textures::Find("ControlBrakeOn");
    input.accNormalTexture = engine::Textures::Find("ControlAccel");
    input.accActiveTexture = engine::Textures::Find("ControlAccelOn");
    input.NitroNormalTexture = engine::Textures::Find("ControlNitro");
    input.NitroActiveTexture = engine::Textures::Find("ControlNitroOn");
    input.BrakeObj = &ControlWidget("BrakeObj", ui, 0.08f, 0.15f, input.brakeNormalTexture);
    input.AcceleratorObj = &ControlWidget("AcceleratorObj", ui, 0.92f, 0.15f, input.accNormalTexture);
    input.NitroObj = &ControlWidget("NitroObj", ui, 0.08f, 0.4f, input.NitroNormalTexture);
    input.NitroObj1 = &ControlWidget("NitroObj1", ui, 0.92f, 0.4f, input.NitroNormalTexture);
    input.SteerWheel = &SteerWheelObject(ui, uiCam, Layers::kInterface);

    GameObject& root = GameObject::Create("CarGameLogic");
    root.SetTag("CarGameLogic");
    auto& state = root.AddComponent<GameScenceState>();
    auto& logic = root.AddComponent<CarGameLogic>();
    state.carGameLogicScipts = &logic;
    state.UserControlInputScripts = &input;
    // The track builds the survival gate switched off; the controller shows it in survival.
    for (GameObject* g : GameObject::AllObjects())
        if (g->name() == "CheckPoint") logic.CheckPointShow = g;

    BuildRaceCamera(camera, track);
    const bool reversed = GameManager::isReversalTrack == 1;
    BuildRaceHud(logic, uiCameraObject, LinePoints(reversed ? "WayPoints_Median_1" : "WayPoints_Median"));
    if (logic.MapRoot) {
        logic.MapRoot->transform().SetParent(&uiCameraObject.transform());
        SetLayerRecursively(*logic.MapRoot, Layers::kInterface);
    }
    if (logic.GameUIRoot) {
        logic.GameUIRoot->transform().SetParent(&uiCameraObject.transform());
        SetLayerRecursively(*logic.GameUIRoot, Layers::kInterface);
        // The HUD shows from the start of play; the intro and the grid tour have none.
        logic.GameUIRoot->SetActiveRecursively(false);
    }
    BuildRaceResultUi(logic, nullptr);
    BuildPauseUi(logic, nullptr);

    // The intro's skip and the camera view talk to the chase camera, the pause to the race.
    logic.FastGo = &RaceButton("FastGo", 400.0f, 48.0f, 150.0f, 52.0f, camera);
    GameObject& pause = RaceButton("GamePause", 768.0f, 448.0f, 52.0f, 52.0f, root);
    pause.transform().SetParent(&uiCameraObject.transform());
    logic.GamePause = &pause;
    logic.pauseButton = pause.GetComponent<MyButton>();
    pause.SetActive(false);
    // The camera view belongs to the race itself: it shows and goes with the HUD.
    GameObject& view = RaceButton("GameCameraAdjust", 768.0f, 388.0f, 52.0f, 52.0f, camera);
    if (logic.GameUIRoot) view.transform().SetParent(&logic.GameUIRoot->transform());
    view.SetActive(false);
    logic.adjustCamera = view.GetComponent<MyButton>();

    GameObject& fps = GameObject::Create("FpsCounter");
    fps.AddComponent<FpsCounter>();
    fps.SetActive(false);
    logic.FpsCounter = &fps;

    // The pickups face the oncoming driver, as the burst's place ahead of each expects.
    for (const char* props : {"Coins", "NitroCanisters"})
        if (GameObject* root = GameObject::Find(props)) root->AddComponent<RotationProp>();
    logic.propEffertObject = &BuildPickupBurst();
    BuildSkidmarks();
    CreateGameAudios();
}

void RegisterRaceContent() {
    RegisterCarLooks();
    UiContent::MakeButton("FastGo", "SKIP", 150, 52, UiContent::ButtonStyle::Grey);
    UiContent::MakeButton("GamePause", "II", 52, 52, UiContent::ButtonStyle::Grey);
    UiContent::MakeButton("GameCameraAdjust", "CAM", 52, 52, UiContent::ButtonStyle::Blue);
    for (int m = 0; m < 8; ++m) engine::Templates::Register("RaceCar" + carmodels::NumberName(m), [m]() -> GameObject& { return BuildRaceCar(m); });
    // Each track scene is the track, then the race on it.
    for (int t = 0; t < GameManager::TRACK_COUNT; ++t)
        engine::SceneManager::Register(GameManager::trackName[t], [t] {
            BuildTrackScene(t);
            BuildRaceObjects(t);
        });
}

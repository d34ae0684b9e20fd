#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/UiContent.h"
#include "content/audio/AudioPlayers.h"
#include "content/effects/CarEffectsContent.h"
#include "content/hud/HudContent.h"
#include "content/raceui/RaceUiContent.h"
#include "content/track/TrackScene.h"
#include "core/GameManager.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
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
#include "race/TutorialSelect.h"
#include "ui/MyButton.h"
#include "race/GameScenceState.h"
#include "race/UserControlInput.h"
#include "vehicle/CarControl.h"

using engine::Color;
using engine::GameObject;
using engine::Mesh;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr int kCarLayer = 10;

// How one car model looks: the body box, the cabin on it, the wheels, and its stock colour.
struct CarLook {
    const char* body;  // material suffix: BodyOne, TyreOne ...
    Vector3 size;      // body length along z, width x, height y (metres)
    float noseDrop;    // how much lower the bonnet is than the body top
    float cabinStart;  // cabin from the tail, fraction of the length
    float cabinLength; // fraction of the length
    float cabinHeight;
    float wheelRadius;
    Color paint;
};

const std::array<CarLook, 8> kLooks{{
    {"One", {1.80f, 0.55f, 4.2f}, 0.10f, 0.22f, 0.42f, 0.45f, 0.33f, {0.85f, 0.12f, 0.10f, 1}},   // coupe
    {"Two", {1.90f, 0.65f, 4.6f}, 0.05f, 0.15f, 0.38f, 0.42f, 0.36f, {0.10f, 0.25f, 0.80f, 1}},   // muscle car, long bonnet
    {"Third", {1.70f, 0.70f, 3.8f}, 0.15f, 0.05f, 0.60f, 0.55f, 0.31f, {0.95f, 0.75f, 0.10f, 1}}, // hatchback
    {"Four", {1.95f, 0.45f, 4.4f}, 0.08f, 0.28f, 0.36f, 0.38f, 0.35f, {0.15f, 0.70f, 0.25f, 1}},  // low GT
    {"Five", {1.85f, 0.60f, 4.3f}, 0.12f, 0.30f, 0.30f, 0.40f, 0.34f, {0.95f, 0.45f, 0.05f, 1}},  // roadster
    {"Six", {1.80f, 0.75f, 4.5f}, 0.00f, 0.10f, 0.75f, 0.50f, 0.37f, {0.92f, 0.92f, 0.95f, 1}},   // estate
    {"Seven", {2.00f, 0.50f, 4.7f}, 0.10f, 0.25f, 0.40f, 0.36f, 0.38f, {0.08f, 0.08f, 0.10f, 1}}, // supercar
    {"Eight", {1.75f, 0.80f, 4.0f}, 0.20f, 0.08f, 0.45f, 0.50f, 0.40f, {0.55f, 0.20f, 0.75f, 1}}, // pickup
}};

const std::array<std::string, 8> kNumberNames{"One", "Two", "Third", "Four", "Five", "Six", "Seven", "Eight"};

// Adds an axis-aligned box (centre c, size s) to the lists, with flat normals and a uv per face.
void AddBox(std::vector<Vector3>& v, std::vector<Vector3>& n, std::vector<Vector2>& uv, std::vector<int>& tri,
            const Vector3& c, const Vector3& s) {
    const Vector3 h = s * 0.5f;
    const Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int a = 0; a < 3; ++a)
        for (float sign : {1.0f, -1.0f}) {
            const Vector3 normal = axes[a] * sign;
            const Vector3 u = axes[(a + 1) % 3], w = axes[(a + 2) % 3];
            const int base = static_cast<int>(v.size());
            const Vector2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (const Vector2& k : corners) {
                v.push_back(c + Vector3(normal.x * h.x, normal.y * h.y, normal.z * h.z) +
                            Vector3(u.x * h.x, u.y * h.y, u.z * h.z) * k.x + Vector3(w.x * h.x, w.y * h.y, w.z * h.z) * k.y);
                n.push_back(normal);
                uv.push_back(Vector2((k.x + 1) * 0.5f, (k.y + 1) * 0.5f));
            }
            // Outward winding for a left-handed frame: flip on the negative faces.
            if (sign > 0) tri.insert(tri.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
            else tri.insert(tri.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
}

// Body and cabin in submesh 0 (body material), the window band in submesh 1 (tyre material).
std::shared_ptr<Mesh> BodyMesh(const CarLook& look) {
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<int> body, glass;
    const Vector3 s = look.size;
    const float L = s.z, tail = -L * 0.5f;
    const float bottom = -0.35f;
    // Rear part at full height, bonnet lowered by noseDrop.
    const float split = tail + L * (look.cabinStart + look.cabinLength);
    AddBox(v, n, uv, body, Vector3(0, bottom + s.y * 0.5f, (tail + split) * 0.5f), Vector3(s.x, s.y, split - tail));
    const float noseH = s.y - look.noseDrop;
    AddBox(v, n, uv, body, Vector3(0, bottom + noseH * 0.5f, (split + L * 0.5f) * 0.5f),
           Vector3(s.x, noseH, L * 0.5f - split));
    const float cabinZ = tail + L * (look.cabinStart + look.cabinLength * 0.5f);
    const float top = bottom + s.y;
    AddBox(v, n, uv, body, Vector3(0, top + look.cabinHeight * 0.85f, cabinZ),
           Vector3(s.x * 0.82f, look.cabinHeight * 0.3f, L * look.cabinLength * 0.9f));
    // The window band between the body and the roof.
    const int first = static_cast<int>(v.size());
    (void)first;
    AddBox(v, n, uv, glass, Vector3(0, top + look.cabinHeight * 0.35f, cabinZ),
           Vector3(s.x * 0.86f, look.cabinHeight * 0.7f, L * look.cabinLength));
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices(std::move(v));
    mesh->SetNormals(std::move(n));
    mesh->SetUVs(std::move(uv));
    mesh->SetTriangles(std::move(body), 0);
    mesh->SetTriangles(std::move(glass), 1);
    return mesh;
}

// A wheel: an octagonal prism about the x axis.
std::shared_ptr<Mesh> WheelMesh(float radius, float width) {
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<int> tri;
    constexpr int sides = 8;
    for (int i = 0; i < sides; ++i) {
        const float a0 = 2.0f * 3.14159265f * i / sides, a1 = 2.0f * 3.14159265f * (i + 1) / sides;
        const Vector3 p0(0, std::sin(a0) * radius, std::cos(a0) * radius), p1(0, std::sin(a1) * radius, std::cos(a1) * radius);
        const Vector3 out = (p0 + p1) * 0.5f;
        const int base = static_cast<int>(v.size());
        const Vector3 hw(width * 0.5f, 0, 0);
        v.insert(v.end(), {p0 - hw, p0 + hw, p1 + hw, p1 - hw});
        for (int k = 0; k < 4; ++k) n.push_back(out / radius);
        uv.insert(uv.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        tri.insert(tri.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        for (float side : {1.0f, -1.0f}) {
            const int c = static_cast<int>(v.size());
            const Vector3 off(side * width * 0.5f, 0, 0);
            v.insert(v.end(), {off, p0 + off, p1 + off});
            for (int k = 0; k < 3; ++k) n.push_back(Vector3(side, 0, 0));
            uv.insert(uv.end(), {{0.5f, 0.5f}, {0, 0}, {1, 0}});
            if (side > 0) tri.insert(tri.end(), {c, c + 2, c + 1});
            else tri.insert(tri.end(), {c, c + 1, c + 2});
        }
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices(std::move(v));
    mesh->SetNormals(std::move(n));
    mesh->SetUVs(std::move(uv));
    mesh->SetTriangles(std::move(tri));
    return mesh;
}

engine::PhysicMaterial Frictionless() {
    engine::PhysicMaterial m;
    m.dynamicFriction = 0.0f;
    m.staticFriction = 0.0f;
    m.bounciness = 0.0f;
    m.frictionCombine = engine::PhysicMaterialCombine::Minimum;
    m.bounceCombine = engine::PhysicMaterialCombine::Minimum;
    return m;
}

// Every car handles alike on the same frame (1000 kg, 1.8 x 1.2 x 4.2 m collider); the
// performance row makes the difference, the look only the picture.
GameObject& BuildRaceCar(int model) {
    const CarLook& look = kLooks[model];
    GameObject& car = GameObject::Create("RaceCar" + kNumberNames[model]);
    car.SetLayer(kCarLayer);
    auto& body = car.AddComponent<engine::Rigidbody>();
    body.SetMass(1000.0f);
    auto& box = car.AddComponent<engine::BoxCollider>();
    box.SetCenter(Vector3(0.0f));
    box.SetSize(Vector3(1.8f, 1.2f, 4.2f));
    box.SetMaterial(Frictionless());
    auto& control = car.AddComponent<CarControl>();

    auto bodyMaterial = engine::Materials::Find(std::string("Body") + look.body);
    auto tyreMaterial = engine::Materials::Find(std::string("Tyre") + look.body);
    GameObject& shell = GameObject::Create("Body", &car);
    shell.SetLayer(kCarLayer);
    shell.AddComponent<engine::MeshFilter>().mesh = BodyMesh(look);
    auto& render = shell.AddComponent<engine::MeshRenderer>();
    render.materials = {bodyMaterial, tyreMaterial};
    control.render = &render;

    const float halfTrack = look.size.x * 0.5f - 0.12f;
    const float axle = look.size.z * 0.5f - look.wheelRadius - 0.35f;
    const char* names[4] = {"WheelFrontLeft", "WheelFrontRight", "WheelRearLeft", "WheelRearRight"};
    const Vector3 places[4] = {{-halfTrack, -0.3f, axle}, {halfTrack, -0.3f, axle}, {-halfTrack, -0.3f, -axle},
                               {halfTrack, -0.3f, -axle}};
    auto wheel = WheelMesh(look.wheelRadius, 0.26f);
    for (int i = 0; i < 4; ++i) {
        GameObject& w = GameObject::Create(names[i], &car);
        w.SetLayer(kCarLayer);
        w.transform().SetLocalPosition(places[i]);
        w.AddComponent<engine::MeshFilter>().mesh = wheel;
        w.AddComponent<engine::MeshRenderer>().SetMaterial(tyreMaterial);
        if (i < 2) control.frontWheels[i] = &w.transform();
        else control.rearWheels[i - 2] = &w.transform();
    }
    control.wheelRadius = look.wheelRadius;

    GameObject& plate = GameObject::Create("RankPlane", &car);
    plate.transform().SetLocalPosition(Vector3(0, 2.2f, 0));
    plate.transform().SetLocalScale(Vector3(1.2f, 1.0f, 0.6f));
    plate.AddComponent<engine::MeshFilter>().mesh = engine::Primitives::QuadMesh();
    plate.AddComponent<engine::MeshRenderer>().SetMaterial(std::make_shared<engine::Material>("Unlit/Texture"));
    control.RankPlane = &plate;
    CarEffectsLayout layout;
    layout.halfWidth = look.size.x * 0.5f;
    layout.halfLength = look.size.z * 0.5f;
    layout.bottom = -0.6f;
    layout.top = 0.6f;
    DressCarEffects(car, control, layout);
    return car;
}

// Decal pictures: stripes, a chequer, a band of chevrons and a circle, white on clear.
std::shared_ptr<engine::Texture> DecalTexture(int kind) {
    constexpr int size = 64;
    auto t = std::make_shared<engine::Texture>(size, size, Color::clear);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            bool on = false;
            switch (kind) {
                case 1: on = (x / 8) % 2 == 0 && x > 16 && x < 48; break;
                case 2: on = ((x / 8) + (y / 8)) % 2 == 0 && y > 24 && y < 40; break;
                case 3: on = std::abs((x % 16) - 8) + 24 > y && std::abs((x % 16) - 8) + 16 < y; break;
                default: on = (x - 32) * (x - 32) + (y - 32) * (y - 32) < 20 * 20; break;
            }
            if (on) t->SetPixel(x, y, Color(1, 1, 1, 1));
        }
    t->Apply();
    return t;
}

// A plain round control picture for the player's on-screen controls.
std::shared_ptr<engine::Texture> ControlTexture(const Color& c) {
    constexpr int size = 64;
    auto t = std::make_shared<engine::Texture>(size, size, Color::clear);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if ((x - 32) * (x - 32) + (y - 32) * (y - 32) < 30 * 30) t->SetPixel(x, y, c);
    t->Apply();
    return t;
}

GameObject& ControlWidget(const std::string& name, GameObject& parent, float x, float y,
                          const std::shared_ptr<engine::Texture>& texture) {
    GameObject& w = GameObject::Create(name, &parent);
    w.transform().SetLocalPosition(Vector3(x, y, 1.0f));
    w.transform().SetLocalScale(Vector3(0.0f));
    auto& image = w.AddComponent<engine::ScreenImage>();
    image.texture = texture;
    image.pixelInset = engine::Rect(-48, -48, 96, 96);
    return w;
}

void RegisterCarLooks() {
    for (int m = 0; m < 8; ++m) {
        auto body = std::make_shared<engine::Material>("MyDiffuse");
        body->name = std::string("Body") + kLooks[m].body;
        body->SetColor(kLooks[m].paint);
        engine::Materials::Register(body->name, body);
        auto tyre = std::make_shared<engine::Material>("MyDiffuse");
        tyre->name = std::string("Tyre") + kLooks[m].body;
        tyre->SetColor(Color(0.12f, 0.12f, 0.13f, 1));
        tyre->SetColor("_ChangeColor", Color(1, 1, 1, 1));
        engine::Materials::Register(tyre->name, tyre);
    }
    for (int d = 1; d <= 4; ++d) engine::Textures::Register("tiehua" + std::to_string(d), DecalTexture(d));
    engine::Textures::Register("ControlBrake", ControlTexture(Color(0.8f, 0.2f, 0.2f, 0.7f)));
    engine::Textures::Register("ControlBrakeOn", ControlTexture(Color(1.0f, 0.4f, 0.4f, 0.9f)));
    engine::Textures::Register("ControlAccel", ControlTexture(Color(0.2f, 0.8f, 0.2f, 0.7f)));
    engine::Textures::Register("ControlAccelOn", ControlTexture(Color(0.4f, 1.0f, 0.4f, 0.9f)));
    engine::Textures::Register("ControlNitro", ControlTexture(Color(0.2f, 0.4f, 0.9f, 0.7f)));
    engine::Textures::Register("ControlNitroOn", ControlTexture(Color(0.4f, 0.6f, 1.0f, 0.9f)));
    engine::Textures::Register("ControlWheel", ControlTexture(Color(0.7f, 0.7f, 0.7f, 0.6f)));
}

// The HUD's race buttons: a multi-touch button with its picture at a reference-pixel point.
GameObject& RaceButton(const std::string& name, float x, float y, float w, float h, GameObject& target) {
    GameObject& o = GameObject::Create(name);
    o.transform().SetLocalPosition(Vector3(x / 800.0f, y / 480.0f, 5.0f));
    o.transform().SetLocalScale(Vector3(0.0f));
    auto& image = o.AddComponent<engine::ScreenImage>();
    image.texture = engine::Textures::TryFind(name);
    image.pixelInset = engine::Rect(-w * 0.5f, -h * 0.5f, w, h);
    auto& button = o.AddComponent<MyButton>();
    button.normalTexture = image.texture;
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

constexpr int kUiLayer = TutorialSelect::TIPS_LAYER;

}  // namespace

// The race objects of a track scene: the race controller with the state machine, the player's
// controls, the chase camera and the interface camera, the HUD, the finish, result and pause
// screens, the race buttons, the frame-rate check and the race sounds. Runs after the track.
void BuildRaceObjects(int track) {
    GameObject& camera = GameObject::Create("Main Camera");
    camera.SetTag("MainCamera");
    auto& mainCam = camera.AddComponent<engine::Camera>();
    mainCam.cullingMask = ~(1 << kUiLayer);
    mainCam.farClipPlane = 2000.0f;

    // The interface camera draws the HUD's 3D pieces and the tutorial's tips on their own layer,
    // which the chase camera leaves out. It stays at the origin, where the HUD numbers expect
    // their root; the HUD, the map and the pause button are its children, so switching it off
    // for the pause menu hides them all.
    GameObject& uiCameraObject = GameObject::Create("Camera_UI");
    uiCameraObject.SetLayer(kUiLayer);
    auto& uiCam = uiCameraObject.AddComponent<engine::Camera>();
    uiCam.orthographic = true;
    uiCam.orthographicSize = 5.0f;
    uiCam.nearClipPlane = 0.1f;
    uiCam.farClipPlane = 100.0f;
    uiCam.depth = 1.0f;
    uiCam.cullingMask = 1 << kUiLayer;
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
    input.SteerWheel = &ControlWidget("SteerWheel", ui, 0.2f, 0.2f, engine::Textures::Find("ControlWheel"));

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
        SetLayerRecursively(*logic.MapRoot, kUiLayer);
    }
    // About 150 reference pixels of map in the bottom-right corner.
    if (logic.MiniMapGameObject) logic.MiniMapGameObject->transform().SetLocalScale(Vector3(uiCam.orthographicSize * 0.62f));
    if (logic.GameUIRoot) {
        logic.GameUIRoot->transform().SetParent(&uiCameraObject.transform());
        SetLayerRecursively(*logic.GameUIRoot, kUiLayer);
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

    BuildSkidmarks();
    CreateGameAudios();
}

void RegisterRaceContent() {
    RegisterCarLooks();
    UiContent::MakeButton("FastGo", "SKIP", 150, 52, UiContent::ButtonStyle::Grey);
    UiContent::MakeButton("GamePause", "II", 52, 52, UiContent::ButtonStyle::Grey);
    UiContent::MakeButton("GameCameraAdjust", "CAM", 52, 52, UiContent::ButtonStyle::Blue);
    for (int m = 0; m < 8; ++m) engine::Templates::Register("RaceCar" + kNumberNames[m], [m]() -> GameObject& { return BuildRaceCar(m); });
    // Each track scene is the track, then the race on it.
    for (int t = 0; t < GameManager::TRACK_COUNT; ++t)
        engine::SceneManager::Register(GameManager::trackName[t], [t] {
            BuildTrackScene(t);
            BuildRaceObjects(t);
        });
}

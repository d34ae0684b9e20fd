/*
 * Puts the cars of a race on the grid, dresses them in their paint, decal and window tint, and
 * prepares the start of an online race. SpawnCars leads: it brings the racer count and local slot
 * into range, creates the player's car, then the others, and last ties the camera to the player.
 * The grid points, start positions and shaders must be set before it runs. GameManager::AllPlayer
 * is the shared record: it supplies each slot's model and options and receives the created object
 * and its control script. Bad model, row, grid or option numbers are logged and replaced, so a
 * faulty record still gives a race.
 */
#include <algorithm>
#include <string>

#include "core/CarLooks.h"
#include "core/GameData.h"
#include "core/GameManager.h"
#include "core/GameMode.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Message.h"
#include "engine/runtime/Scene.h"
#include "engine/animation/Animation.h"
#include "bridge/OnlineManager.h"
#include "race/CarGameLogic.h"
#include "race/CarSmoothFollow.h"
#include "race/CountDown.h"
#include "race/Ranking.h"
#include "vehicle/CarControl.h"

using engine::Debug;
using engine::GameObject;
using engine::Vector3;

namespace {

// A received customisation id outside its table means stock.
int CheckedOption(int value, int count, const char* what, int car) {
    if (value >= 0 && value < count) return value;
    Debug::LogWarning(std::string("[race] ") + what + " option " + std::to_string(value) + " of car model " +
                      std::to_string(car) + " is out of range; using stock");
    return 0;
}

int CheckedCarModel(int carType, int slot) {
    if (carType >= 0 && carType < GameManager::CAR_MODEL_COUNT) return carType;
    Debug::LogWarning("[race] slot " + std::to_string(slot) + " has car model " + std::to_string(carType) +
                      "; using model 0");
    return 0;
}

// The caller passes the size of the table it is about to index, since the player's cars and the
// other cars take their rows from different tables.
int CheckedRow(int row, int rows, int slot) {
    if (row >= 0 && row < rows) return row;
    Debug::LogWarning("[race] slot " + std::to_string(slot) + " has performance row " + std::to_string(row) +
                      "; using row 0");
    return 0;
}

bool NameHas(const std::shared_ptr<engine::Material>& m, const char* word) {
    return m && m->name.find(word) != std::string::npos;
}

// A choice (its options checked) on a car's body and window materials, as the shop and the menu wear it.
void Wear(engine::Material& body, engine::Material& windows, int model, const CarLooks::Choice& choice,
          const std::string& decalTexture) {
    // Decal 0 means no decal, so no texture is looked up for it.
    CarLooks::Wear(&body, &windows, model, choice, choice.decal > 0 ? engine::Textures::Find(decalTexture) : nullptr);
}

void SetWheelMaterial(const engine::Ref<engine::Transform>& wheel, const std::shared_ptr<engine::Material>& tyre) {
    if (!wheel) return;
    if (auto* r = wheel->gameObject().GetComponentInChildren<engine::MeshRenderer>(true)) r->SetMaterial(tyre);
}

}  // namespace

// Grid names count from 1 and slots from 0, so slot 0 takes "RaceSpawn1". A missing point stays
// null, and CreateCar then puts the car at the world origin.
void CarGameLogic::InitSpawnPoints() {
    for (int i = 0; i < Slots::kRacers; ++i) {
        const std::string name = "RaceSpawn" + std::to_string(i + 1);
        GameObject* point = GameObject::Find(name);
        spawnPoints[i] = point ? &point->transform() : nullptr;
        if (!point) Debug::LogWarning("[race] no grid point '" + name + "' in the scene");
    }
    if (GameManager::isReversalTrack != 1) return;
    // On a reversed track the points themselves are turned round in the scene. A second call in
    // the same scene would turn them back again.
    for (auto& point : spawnPoints)
        if (point) point->Rotate(Vector3(0.0f, 180.0f, 0.0f), engine::Space::Self);
    // The first and last pairs change ends: place 0 now uses RaceSpawn5 and place 1 RaceSpawn6,
    // while the middle pair keeps its places.
    std::swap(spawnPoints[0], spawnPoints[4]);
    std::swap(spawnPoints[1], spawnPoints[5]);
}

void CarGameLogic::InitCarLapInfo() { carRaceData = Ranking::Table{}; }

void CarGameLogic::InitCarRank() { Ranking::Reset(carRaceData, currentCarToRank); }

// Slot i starts at grid place i. CreateCar reads this table, so it has to be filled before
// SpawnCars.
void CarGameLogic::InitPlayerPosition() {
    for (int i = 0; i < Slots::kRacers; ++i) GameManager::playerStartPosition[i] = i;
}

void CarGameLogic::InitShader() {
    // Both customising methods return early on the same check, so the shaders left unset here are
    // not used by them.
    if (GameManager::isGalaxyY()) return;
    showBodyShader = engine::Shader::Find("Self-Illumin/MyDiffuse");
    showTyreShader = engine::Shader::Find("MyDiffuse");
}

namespace {

// Creates the car of one slot on its grid point; nullptr (logged) when it cannot be made.
CarControl* CreateCar(const std::array<engine::Ref<engine::Transform>, GameManager::MAX_NUM_CARS>& spawnPoints,
                      int slot) {
    CarPlayer& player = GameManager::AllPlayer[slot];
    // The corrected model is written back to the record, so the template name below and the later
    // customising work from the same valid number.
    player.carType = CheckedCarModel(player.carType, slot);
    int grid = GameManager::playerStartPosition[slot];
    // The grid place indexes spawnPoints, so a bad one falls back to the slot number: slot 3 with
    // place 9 starts at place 3, provided 9 is beyond MAX_NUM_CARS.
    if (grid < 0 || grid >= GameManager::MAX_NUM_CARS) {
        Debug::LogWarning("[race] slot " + std::to_string(slot) + " has grid place " + std::to_string(grid) +
                          "; using its own slot");
        grid = slot;
    }
    Vector3 at(0.0f);
    engine::Quaternion turn(1.0f, 0.0f, 0.0f, 0.0f);
    if (engine::Transform* point = spawnPoints[grid].get()) {
        at = point->position();
        turn = point->rotation();
    }
    GameObject* car = engine::Instantiate(GameManager::strName[player.carType], at, turn);
    if (!car) {
        Debug::LogWarning("[race] cannot create the car template '" + GameManager::strName[player.carType] + "'");
        return nullptr;
    }
    car->SetName("car" + std::to_string(slot + 1));
    // The object is recorded even when it has no CarControl. The caller then gets nullptr and
    // skips the setup, but the car still stands on the grid.
    player.carObject = car;
    CarControl* control = car->GetComponent<CarControl>();
    player.carControlScripts = control;
    if (!control) Debug::LogWarning("[race] the car template '" + car->name() + "' has no CarControl");
    else control->carID = slot;
    return control;
}

void HideRankPlate(CarControl& car) {
    if (car.RankPlane) car.RankPlane->SetActive(false);
}

}  // namespace

// Relies on SpawnCars having brought myID into range, as it indexes AllPlayer directly. The
// player's performance comes from currentCarPerformaceParameter, not from the table the other cars
// use.
void CarGameLogic::SpwanPlayerCar() {
    const int me = GameManager::myID;
    CarControl* car = CreateCar(spawnPoints, me);
    if (!car) return;
    CarPlayer& player = GameManager::AllPlayer[me];
    const int row = CheckedRow(player.carPerformanceID, GameManager::CAR_MODEL_COUNT, me);
    car->SetCarPerformanceParameter(GameManager::currentCarPerformaceParameter[row]);
    car->CarGameLogicScripts = this;
    ChangeCustomze(player.carType);
    HideRankPlate(*car);
    if (GameMode::GetGameMode() == GameMode::Mode::ONLINE_MATCH) {
        car->isOnline = true;
        car->isRemote = false;
    }
}

void CarGameLogic::SpawnCars() {
    carsSpawned_ = true;
    const bool online = GameMode::GetGameMode() == GameMode::Mode::ONLINE_MATCH;
    // The record may come from an online room; a race has one to six cars.
    if (GameManager::numPlayers < 1 || GameManager::numPlayers > Slots::kRacers) {
        Debug::LogWarning("[race] " + std::to_string(GameManager::numPlayers) + " racers asked for; kept to 1..6");
        GameManager::numPlayers = std::clamp(GameManager::numPlayers, 1, Slots::kRacers);
    }
    if (GameManager::myID < 0 || GameManager::myID >= GameManager::numPlayers) {
        Debug::LogWarning("[race] the local slot " + std::to_string(GameManager::myID) + " is not a racer; using 0");
        GameManager::myID = 0;
    }
    SpwanPlayerCar();
    for (int i = 0; i < GameManager::numPlayers; ++i) {
        // The player's car was already created by SpwanPlayerCar; without this skip its slot would
        // get a second car.
        if (i == GameManager::myID) continue;
        CarControl* car = CreateCar(spawnPoints, i);
        if (!car) continue;
        CarPlayer& player = GameManager::AllPlayer[i];
        const int row = CheckedRow(player.carPerformanceID, GameManager::AI_ROW_COUNT, i);
        car->SetCarPerformanceParameter(GameManager::aiCarPerformanceParameter[row]);
        car->CarGameLogicScripts = this;
        HideRankPlate(*car);
        if (online) {
            ChangeOnlineCustomze(player);
            if (car->carRigidbody) {
                // A kinematic body is not pushed by forces or collisions, so local physics does
                // not fight the movement of a remote car. Interpolation smooths its motion between
                // physics steps.
                car->carRigidbody->SetIsKinematic(true);
                car->carRigidbody->SetInterpolation(engine::RigidbodyInterpolation::Interpolate);
            }
            car->isOnline = true;
            car->isRemote = true;
        }
    }
    CarPlayer& me = GameManager::AllPlayer[GameManager::myID];
    if (engine::Camera* camera = engine::Camera::main())
        if (auto* follow = camera->GetComponent<CarSmoothFollow>(); follow && me.carObject) {
            follow->target = &me.carObject->transform();
            follow->carControlScript = me.carControlScripts;
            follow->parentRigidbody = me.carControlScripts ? me.carControlScripts->carRigidbody : nullptr;
        }
    PlayerCarObject = me.carObject;
    if (CarControl* car = me.carControlScripts.get()) {
        topSpeed = car->topSpeed;
        if (car->carRigidbody) {
            // The followed car is drawn ahead of the last physics step to keep it smooth on
            // screen, and continuous detection helps stop it passing through thin obstacles at
            // speed.
            car->carRigidbody->SetInterpolation(engine::RigidbodyInterpolation::Extrapolate);
            car->carRigidbody->SetCollisionDetectionMode(engine::CollisionDetectionMode::Continuous);
        }
        car->useObstacleAvoidance = false;
        // On autopilot the computer driver keeps the wheel of the player's car, under its caps.
        car->isAI = car->autopilot = autopilot;
    }
    // Slots whose car could not be created or has no control script are passed over.
    for (int i = 0; i < GameManager::numPlayers; ++i)
        if (CarControl* car = GameManager::AllPlayer[i].carControlScripts.get()) car->useObstacleAvoidance = false;
}

// Dresses the player's car by changing the found materials directly, unlike ChangeOnlineCustomze,
// which works on copies. If either material is missing, nothing is changed.
void CarGameLogic::ChangeCustomze(int selectCar) {
    if (GameManager::isGalaxyY()) return;
    selectCar = CheckedCarModel(selectCar, GameManager::myID);
    carBodyMaterial = engine::Materials::Find(strCarBodyMaterial[selectCar]);
    carTyreMaterial = engine::Materials::Find(strCarTyreMaterial[selectCar]);
    if (!carBodyMaterial || !carTyreMaterial) return;
    carBodyMaterial->SetShader(showBodyShader);
    carTyreMaterial->SetShader(showTyreShader);
    // The choice the shop stored, read and worn as the shop and the menu do.
    const CarLooks::Choice choice = CarLooks::Stored(selectCar);
    // The tyre material is passed as the windows argument, so the window tint is applied to that
    // same material.
    Wear(*carBodyMaterial, *carTyreMaterial, selectCar, choice, strDecal[choice.decal]);
}

// Needs carControlScripts to be filled in already, so it runs after CreateCar. Without a control
// script the prepared materials are simply dropped.
void CarGameLogic::ChangeOnlineCustomze(const CarPlayer& carPlayer) {
    if (GameManager::isGalaxyY()) return;
    const int model = CheckedCarModel(carPlayer.carType, carPlayer.id);
    auto bodySource = engine::Materials::Find(strCarBodyMaterial[model]);
    auto tyreSource = engine::Materials::Find(strCarTyreMaterial[model]);
    if (!bodySource || !tyreSource) return;
    // Each remote car gets its own copies, so two cars of the same model can wear different paint,
    // and the player's materials stay as ChangeCustomze left them.
    auto body = std::make_shared<engine::Material>(*bodySource);
    auto tyre = std::make_shared<engine::Material>(*tyreSource);
    body->SetShader(showBodyShader);
    tyre->SetShader(showTyreShader);
    // The peer's ids come over the network: anything outside the tables is stock.
    const CarLooks::Choice choice{CheckedOption(carPlayer.paintType, CarLooks::kOptions, "paint", model),
                                  CheckedOption(carPlayer.decalType, CarLooks::kOptions, "decal", model),
                                  CheckedOption(carPlayer.windowsType, CarLooks::kWindowTints, "window", model)};
    Wear(*body, *tyre, model, choice, strDecal[choice.decal]);

    CarControl* car = carPlayer.carControlScripts.get();
    if (!car) return;
    if (engine::MeshRenderer* render = car->render.get()) {
        // Materials named neither body nor tyre keep their own look rather than drawing nothing.
        for (auto& m : render->materials) {
            // Body is tested first, so a name containing both words counts as body. The match is
            // case-sensitive and may lie anywhere in the name.
            if (NameHas(m, "Body")) m = body;
            else if (NameHas(m, "Tyre")) m = tyre;
        }
    }
    // The wheels are dressed through their own renderers, apart from the material list of the car
    // body handled above.
    for (const auto& wheel : car->frontWheels) SetWheelMaterial(wheel, tyre);
    for (const auto& wheel : car->rearWheels) SetWheelMaterial(wheel, tyre);
}

// Starts an online race without the local countdown and camera animation, which are stopped first.
// The order matters: start positions and ranks before SpawnCars, the camera reset after it because
// the follow target is set there, and the start message once the cars stand on the grid.
void CarGameLogic::OnlineModeSet() {
    if (FastGo) FastGo->SetActive(false);
    if (CountDown) CountDown->StopAnimation();
    if (engine::Camera* camera = engine::Camera::main())
        if (auto* anim = camera->GetComponent<engine::Animation>()) anim->Stop();
    InitPlayerPosition();
    InitCarRank();
    SpawnCars();
    if (engine::Camera* camera = engine::Camera::main()) engine::SendMessage(&camera->gameObject(), "ResetCamera");
    GameScenceState::SetCurrentState(GameScenceState::GameState::GAME_READGO_ANIMATION_STATE);
    GameManager::SendStartGo();
    DeactiveGamePause();
    // The handler is added before roomLost is read below. A loss before this point shows in the
    // flag, and a later one reaches the handler.
    OnlineManager::onDisconnectedFromRooma.Add(this, [this] { onDisconnectedFromRoom(); });
    GameManager::FlurySend("Online", "Enter", "GameOK");
    OnlineManager::SettleLeftCars();
    // The room went while this scene loaded: the news came before anyone here could hear it.
    if (OnlineManager::roomLost) onDisconnectedFromRoom();
}

/*
 * Checks the HUD side of the race controller by calling its operations directly instead of playing
 * a race. HudScene builds the controller, the player's car, the number widgets and the tip panels;
 * a test then writes race state into them, calls an operation, steps the world where timers or
 * drawing matter, and reads the result from meshes, materials and active flags. Much of the state
 * lives in statics (game mode, player slots, lap and player counts, screen size), so a scene sets
 * what it needs on construction and its destructor puts the shared values back for the next test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "core/GameManager.h"
#include "core/GameMode.h"
#include "core/PhysicsLayers.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/Time.h"
#include "race/CarGameLogic.h"
#include "race/GameInUIShowNum.h"
#include "tests/support/DrawnView.h"
#include "tests/support/HeadlessWorld.h"
#include "vehicle/CarControl.h"

using namespace engine;

namespace {

// A race controller with its HUD widgets and the player's car, in a scene without a race state
// machine: the race stays in its intro state, so only the HUD operations under test run.
struct HudScene {
    // Declared first so that it is destroyed last: the drawing watch goes before the world it was
    // started in.
    testsupport::HeadlessWorld world;
    testsupport::WatchDrawn drawn;  // the HUD lays its glyphs and map for frames that are drawn
    // Plain pointers to objects made through GameObject::Create; the fixture never deletes them,
    // and they are of use only while the scene lives.
    CarGameLogic* logic = nullptr;
    CarControl* car = nullptr;
    Rigidbody* body = nullptr;
    Camera* uiCamera = nullptr;

    // Atlas of 12 cells of 16 pixels in one row: "0".."9", the separator, "m".
    GameInUIShowNum* Widget(const std::string& name) {
        BuildScope scope;
        auto& o = GameObject::Create(name);
        auto& w = o.AddComponent<GameInUIShowNum>();
        w.UIScreenRect = Rect{100, 400, 12, 12};
        w.UIImageRect = Rect{0, 0, 16, 16};
        // The panel is the whole atlas, 12 cells of 16 pixels. Shown() divides by the same 192 and
        // 16, so a change here must be made there too.
        w.PanelSize = Vector2(192, 16);
        w.LookCamera = uiCamera;
        return &w;
    }
    // Reads the number back from the glyph meshes rather than from any stored text. The u of a
    // glyph's first vertex gives its atlas cell: 0.25 * 192 / 16 is cell 3, so "3", and 10/12 is
    // cell 10, the separator. Slots are read in pool order, which must therefore be the reading
    // order.
    static std::string Shown(const GameInUIShowNum* w) {
        static const std::string glyphs = "0123456789:m";  // the separator drawn as ":"
        std::string out;
        for (int k = 0; k < GameInUIShowNum::POOL_CAPTICY; ++k) {
            GameObject* q = w->gameObjectPool[k].get();
            // Unused slots stay in the pool with their renderer off, so a widget that shows
            // nothing reads as an empty string.
            if (!q || !q->GetComponent<MeshRenderer>()->enabled) continue;
            // Rounded, not truncated: a u that falls a hair short of its cell's edge would
            // otherwise read as the digit before.
            const int cell = static_cast<int>(std::lround(w->meshPools[k]->uv()[0].x * 192.0f / 16.0f));
            out += glyphs[static_cast<size_t>(cell)];
        }
        return out;
    }
    // Starts inactive, so a panel found active later was switched on by the operation under test.
    GameObject* Tip(const std::string& name) {
        auto& o = GameObject::Create(name);
        o.SetActive(false);
        return &o;
    }

    explicit HudScene(GameMode::Mode mode) {
        Screen::SetSize(800, 480);
        GameMode::currentGameMode = mode;
        GameManager::myID = 0;
        GameScenceState::currentState = GameScenceState::GameState::GAME_START_ANIMATION_STATE;
        auto& camObj = GameObject::Create("UICamera");
        // The camera has to exist before the first Widget() call below, because each widget is
        // given this pointer as it is built.
        uiCamera = &camObj.AddComponent<Camera>();
        uiCamera->orthographic = true;
        auto& carObj = GameObject::Create("car1");
        body = &carObj.AddComponent<Rigidbody>();
        // Without gravity the car keeps the place and speed a test gives it while the world is
        // stepped.
        body->SetUseGravity(false);
        car = &carObj.AddComponent<CarControl>();
        // Slot 0 is the local player because myID is 0 above.
        GameManager::AllPlayer[0].carObject = &carObj;
        GameManager::AllPlayer[0].carControlScripts = car;
        auto& logicObj = GameObject::Create("CarGameLogic");
        logic = &logicObj.AddComponent<CarGameLogic>();
        logic->UICamera = &camObj;
        logic->SpeedShow = Widget("SpeedShow");
        logic->LapShow = Widget("LapShow");
        logic->PositionShow = Widget("PositionShow");
        logic->TimeShow = Widget("TimeShow");
        logic->CountDownNum = Widget("CountDownNum");
        logic->CountDownShowObject = Tip("CountDownShow");
        logic->LapShowTips1Object = Tip("NextLapTips");
        logic->LapShowTips2Object = Tip("LastLapTips");
        logic->wrongDirectionTipsObject = Tip("WrongDirectionTips");
    }
    ~HudScene() {
        GameMode::currentGameMode = GameMode::Mode::NORMAL_MATCH;
        // The slots are static and outlive the scene. They are emptied here, before the members
        // are destroyed, so none keeps referring to a car of this world; the whole array is
        // cleared because the mini-map test fills more than slot 0.
        for (auto& slot : GameManager::AllPlayer) {
            slot.carObject.reset();
            slot.carControlScripts.reset();
        }
        GameManager::numPlayers = 1;
        GameManager::raceLapCount = 3;
    }
};

}  // namespace

TEST(HudTest, NumbersShownForARaceState) {
    struct Case {
        GameMode::Mode mode;
        // Lap and rank count from zero and are shown one higher: lap 1 of 3 reads "2:3", rank 1 of
        // 4 reads "2:4". In the knockout and survival cases the lap stands alone, without a total.
        int laps, players, lap, rank;
        // Speed is shown times 3.6 with a fraction going up: 10.1 gives 36.36 and reads "37",
        // while 30 gives "108" and 5 gives "18".
        float speed, elapsed, remain;
        // The time reads minutes, seconds and hundredths. It comes from the elapsed time in the
        // normal and time trial cases and from the remaining time in the other two, so 10 s
        // elapsed with 42 s left reads "00:42:00". The countdown drops the fraction: 7.9 reads
        // "7".
        std::string speedText, lapText, placeText, timeText, countDownText;
    };
    const std::vector<Case> cases = {
        // Normal race, second lap of three, second of four, 75.5 s in.
        {GameMode::Mode::NORMAL_MATCH, 3, 4, 1, 1, 10.1f, 75.5f, 0.0f, "37", "2:3", "2:4", "01:15:50", ""},
        // Time trial alone on the first lap, standing.
        {GameMode::Mode::TIME_TRIAL, 2, 1, 0, 0, 0.0f, 3.25f, 0.0f, "0", "1:2", "1:1", "00:03:25", ""},
        // Knockout with three cars left, 7.9 s on the period: the lap alone and the last ten seconds.
        {GameMode::Mode::KONCKOUT_MATCH, 3, 3, 4, 1, 30.0f, 100.0f, 7.9f, "108", "5", "2:3", "00:07:90", "7"},
        // Survival with 42 s left: no countdown yet.
        {GameMode::Mode::SURVIVAL_MATCH, 3, 1, 0, 0, 5.0f, 10.0f, 42.0f, "18", "1", "1:1", "00:42:00", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeText);
        HudScene s(c.mode);
        // Set anew for each case, since the previous scene's destructor put both counts back to
        // their defaults.
        GameManager::raceLapCount = c.laps;
        GameManager::numPlayers = c.players;
        s.car->carCurrentLap = c.lap;
        s.body->SetVelocity(Vector3(0.0f, 0.0f, c.speed));
        s.logic->currentCarToRank[0] = c.rank;
        // Moving the start back gives the wanted elapsed time without stepping the world; no frame
        // may pass between this line and ShowPlayPara, or the hundredths would shift.
        s.logic->startTime = Time::time() - c.elapsed;
        s.logic->remainTime = c.remain;
        s.logic->ShowPlayPara();
        EXPECT_EQ(HudScene::Shown(s.logic->SpeedShow.get()), c.speedText);
        EXPECT_EQ(HudScene::Shown(s.logic->LapShow.get()), c.lapText);
        EXPECT_EQ(HudScene::Shown(s.logic->PositionShow.get()), c.placeText);
        EXPECT_EQ(HudScene::Shown(s.logic->TimeShow.get()), c.timeText);
        EXPECT_EQ(HudScene::Shown(s.logic->CountDownNum.get()), c.countDownText);
        // The countdown's panel has to be active exactly when a countdown number is expected.
        EXPECT_EQ(s.logic->CountDownShowObject->activeSelf(), !c.countDownText.empty());
    }
}

TEST(HudTest, LapTipsBlinkForTheNextAndTheLastLapOnly) {
    HudScene s(GameMode::Mode::NORMAL_MATCH);
    GameManager::raceLapCount = 3;
    s.logic->ShowPlayPara();  // lap 1: no tip
    s.world.Step(2);
    EXPECT_FALSE(s.logic->IsInvoking("Tips"));
    // The lap counts from zero, so 1 is the second lap and 2, further down, the last of three.
    s.car->carCurrentLap = 1;  // lap 2 of 3
    s.logic->ShowPlayPara();
    s.world.Step(2);
    EXPECT_TRUE(s.logic->IsInvoking("Tips"));
    EXPECT_TRUE(s.logic->LapShowTips1Object->activeSelf());
    // Long enough for the blink to run out by itself: nothing here cancels it, yet the repeat must
    // have ended with the panel left hidden.
    s.world.StepSeconds(2.6);
    EXPECT_FALSE(s.logic->IsInvoking("Tips"));
    EXPECT_FALSE(s.logic->LapShowTips1Object->activeSelf());
    s.car->carCurrentLap = 2;  // the last lap
    s.logic->ShowPlayPara();
    s.world.Step(2);
    EXPECT_TRUE(s.logic->LapShowTips2Object->activeSelf());
    EXPECT_FALSE(s.logic->LapShowTips1Object->activeSelf());
}

TEST(HudTest, LowEndModeCountsLapsWithoutTips) {
    HudScene s(GameMode::Mode::NORMAL_MATCH);
    GameManager::isgalaxyY = true;
    s.car->carCurrentLap = 1;
    s.logic->ShowPlayPara();
    s.world.Step(2);
    EXPECT_FALSE(s.logic->IsInvoking("Tips"));
    EXPECT_EQ(HudScene::Shown(s.logic->LapShow.get()), "2:3");
    // The scene's destructor does not touch this flag, so the test puts it back itself.
    GameManager::isgalaxyY = false;
}

TEST(HudTest, WrongWayWarningBlinksOnceAndEndsWhenTheCarTurnsRound) {
    HudScene s(GameMode::Mode::NORMAL_MATCH);
    GameObject* tip = s.logic->wrongDirectionTipsObject.get();
    s.logic->SetWrongDirectionTips(true);
    EXPECT_TRUE(tip->activeSelf());
    s.world.StepSeconds(0.45);  // first toggle at 0.4 s
    EXPECT_FALSE(tip->activeSelf());
    // Repeated reports keep the one blink: still toggling every 0.4 s, not faster.
    s.logic->SetWrongDirectionTips(true);
    s.logic->SetWrongDirectionTips(true);
    // 0.85 s have now passed since the warning began. That spans one more toggle, at 0.8 s, so the
    // tip is back on.
    s.world.StepSeconds(0.4);
    EXPECT_TRUE(tip->activeSelf());
    // Turning round while the warning shows hides it at once and stops the blink.
    s.logic->SetWrongDirectionTips(false);
    EXPECT_FALSE(tip->activeSelf());
    EXPECT_FALSE(s.logic->IsInvoking("WrongDirectionAnim"));
    s.world.StepSeconds(1.0);
    EXPECT_FALSE(tip->activeSelf());
    // Also when the blink had it hidden, and the warning can start again afterwards.
    s.logic->SetWrongDirectionTips(true);
    s.world.StepSeconds(0.45);
    EXPECT_FALSE(tip->activeSelf());
    s.logic->SetWrongDirectionTips(false);
    // The panel was already hidden, so its state proves nothing here; the ended repeat and the
    // cleared flag show that the warning is over.
    EXPECT_FALSE(s.logic->IsInvoking("WrongDirectionAnim"));
    EXPECT_FALSE(s.logic->isWrongDirection);
    s.logic->SetWrongDirectionTips(true);
    EXPECT_TRUE(tip->activeSelf());
}

TEST(HudTest, CrashBlinkEndsWithTheCarsVisibleAfterFourBlinks) {
    HudScene s(GameMode::Mode::NORMAL_MATCH);
    auto& mainObj = GameObject::Create("Main Camera");
    s.logic->lookCarCamera = &mainObj.AddComponent<Camera>();
    s.logic->CrashBkGround = s.Tip("CrashBkGround");
    s.logic->CarCrash();
    EXPECT_TRUE(s.logic->CrashBkGround->activeSelf());
    s.logic->CarCrashReset();
    EXPECT_FALSE(s.logic->CrashBkGround->activeSelf());
    int hidden = 0;
    bool wasHidden = false;
    // Sampled every frame, and only the change from visible to hidden is counted, so a hidden
    // spell lasting several frames is one blink.
    for (int frame = 0; frame < 120; ++frame) {
        s.world.Step(1);
        const bool h = (s.logic->lookCarCamera->cullingMask & Layers::kCarMask) == 0;
        if (h && !wasHidden) ++hidden;
        wasHidden = h;
    }
    EXPECT_EQ(hidden, 4);
    EXPECT_FALSE(wasHidden);
    EXPECT_FALSE(s.logic->IsInvoking("ResetAnimation"));
    // Back at zero, so the next crash starts its count of blinks afresh.
    EXPECT_EQ(s.logic->flashNum, 0);
}

TEST(HudTest, SpeedGaugeSpansItsScreenStrip) {
    for (int scale : {1, 2}) {
        HudScene s(GameMode::Mode::NORMAL_MATCH);
        // Must follow the scene's constructor, which sets 800 x 480, and come before InitTexture,
        // whose quad is expected to fit the size in force.
        Screen::SetSize(800 * scale, 480 * scale);
        auto& gauge = GameObject::Create("SpeedRange");
        gauge.AddComponent<MeshFilter>();
        auto& r = gauge.AddComponent<MeshRenderer>();
        r.SetMaterial(std::make_shared<Material>("Progress/Gauge"));
        s.logic->SpeedRange = &gauge;
        s.logic->InitTexture();
        // SetSpeedRange is checked through the renderer's material below, which works only if the
        // controller holds that same material and not another one.
        ASSERT_EQ(s.logic->matSpeedRange, r.material());
        const auto& v = gauge.GetComponent<MeshFilter>()->mesh->vertices();
        ASSERT_EQ(v.size(), 4u);
        // Vertices 0 and 3 are opposite corners of the quad. At scale 1 the strip is 443 wide and
        // centred on x = 400; at scale 2 each edge doubles.
        const Vector3 lo = s.uiCamera->WorldToScreenPoint(v[0]);
        const Vector3 hi = s.uiCamera->WorldToScreenPoint(v[3]);
        EXPECT_NEAR(lo.x, 178.5f * scale, 1e-2f);
        EXPECT_NEAR(lo.y, 450.0f * scale, 1e-2f);
        EXPECT_NEAR(hi.x, 621.5f * scale, 1e-2f);
        EXPECT_NEAR(hi.y, 478.0f * scale, 1e-2f);
        s.logic->topSpeed = 200;
        // 50 of a top speed of 200 fills a quarter. 260 would give 1.3 and is held at a full
        // gauge.
        s.logic->SetSpeedRange(50);
        EXPECT_FLOAT_EQ(r.material()->GetFloat("_Progress"), 0.25f);
        s.logic->SetSpeedRange(260);
        EXPECT_FLOAT_EQ(r.material()->GetFloat("_Progress"), 1.0f);
    }
    Screen::SetSize(800, 480);
}

TEST(HudTest, NitroGaugeEasesTowardsTheTank) {
    HudScene s(GameMode::Mode::NORMAL_MATCH);
    s.logic->NitroRangeMaterial = std::make_shared<Material>("Progress/Gauge");
    GameManager::AllPlayer[0].nitro = 250;  // beyond the tank
    s.logic->InitNitrol();
    EXPECT_EQ(GameManager::AllPlayer[0].nitro, GameManager::MAX_NITROL);
    // The tank is full by now but the gauge still starts empty; it catches up only through
    // ShowNitrolChange.
    EXPECT_FLOAT_EQ(s.logic->NitroRangeMaterial->GetFloat("_Progress"), 0.0f);
    GameManager::AllPlayer[0].nitro = GameManager::MAX_NITROL / 2;
    s.world.Step(1);
    s.logic->ShowNitrolChange();
    const float first = s.logic->NitroRangeMaterial->GetFloat("_Progress");
    // The target is 0.5. Strictly between the two means the gauge has moved in one frame without
    // jumping there.
    EXPECT_GT(first, 0.0f);
    EXPECT_LT(first, 0.5f);
    for (int i = 0; i < 200; ++i) {
        s.world.Step(1);
        s.logic->ShowNitrolChange();
    }
    EXPECT_NEAR(s.logic->NitroRangeMaterial->GetFloat("_Progress"), 0.5f, 1e-3f);
    GameManager::AllPlayer[0].nitro = 0;
}

TEST(HudTest, MiniMapScrollsWithThePlayerAndPlacesTheOtherCarsFlags) {
    HudScene s(GameMode::Mode::NORMAL_MATCH);
    GameManager::trackNum = 0;  // window 0.25 x 0.1625
    auto& tl = GameObject::Create("TL");
    // The corners are handed over by tag alone. They span 400 by 200, so the world's origin is the
    // middle of the map, (0.5, 0.5).
    tl.SetTag("sceneCorner_TL");
    tl.transform().SetPosition(Vector3(-200, 0, -100));
    auto& br = GameObject::Create("BR");
    br.SetTag("sceneCorner_BR");
    br.transform().SetPosition(Vector3(200, 0, 100));
    auto& plane = GameObject::Create("MiniMap");
    auto mesh = std::make_shared<Mesh>();
    // 10 by 6.5, the proportions of the window: 0.5 by 0.325 of the map, twice the half sizes
    // above.
    mesh->SetVertices({{-5, 0, -3.25f}, {5, 0, -3.25f}, {-5, 0, 3.25f}, {5, 0, 3.25f}});
    mesh->SetUVs({{0, 0}, {1, 0}, {0, 1}, {1, 1}});
    mesh->SetTriangles({0, 2, 1, 2, 3, 1});
    plane.AddComponent<MeshFilter>().mesh = mesh;
    plane.AddComponent<MeshRenderer>().SetMaterial(std::make_shared<Material>("Unlit/MiniMap"));
    s.logic->MiniMapGameObject = &plane;
    GameManager::numPlayers = 4;
    for (int k = 0; k < 6; ++k) {
        // Children of the plane, so their local positions are measured on the map and turn with
        // it.
        auto& flag = GameObject::Create("Flag" + std::to_string(k), &plane);
        flag.AddComponent<MeshRenderer>().SetMaterial(std::make_shared<Material>("Unlit/Transparent"));
        s.logic->AIGameObjectFlag[k] = &flag;
    }
    // The player at the map centre; car 2 just ahead (-z is down the map), car 3 far away.
    s.car->transform().SetPosition(Vector3(0, 0, 0));
    s.car->transform().SetEulerAngles(Vector3(0, 30, 0));
    auto& car2 = GameObject::Create("car2");
    car2.transform().SetPosition(Vector3(0, 0, 16.25f));  // map y 0.5 - 0.08125: half the window's height
    GameManager::AllPlayer[1].carObject = &car2;
    auto& car3 = GameObject::Create("car3");
    car3.transform().SetPosition(Vector3(150, 0, 0));  // map x 0.875: outside
    GameManager::AllPlayer[2].carObject = &car3;

    s.logic->InitMiniMapPosition();
    EXPECT_EQ(s.logic->planeSize, Vector3(10, 0, 6.5f));
    auto mat = s.logic->MiniMapMaterial;
    ASSERT_TRUE(mat);
    EXPECT_FLOAT_EQ(mat->GetFloat("_XXen"), 0.25f);
    // The fade rate is the inverse of the window's half height: 1 / 0.1625 is about 6.1538.
    EXPECT_FLOAT_EQ(mat->GetFloat("_YRLen"), 6.1538f);

    DrawnQuery::SetRecording(false);  // no frame is looked at: the map waits
    s.logic->PlayerCarMiniPosition(s.car->transform());
    // With recording off the call leaves both the centre and the mesh's texture coordinates as
    // they were.
    EXPECT_NE(mat->GetFloat("_Xcenter"), 0.5f);
    EXPECT_NEAR(mesh->uv()[3].y, 1.0f, 1e-5f);
    // The step below is given no transform, unlike the direct call, so the controller needs the
    // player's car set here.
    s.logic->PlayerCarObject = &s.car->gameObject();
    DrawnQuery::SetRecording(true);
    s.world.Step();  // outside play the first drawn frame lays what was skipped
    EXPECT_FLOAT_EQ(mat->GetFloat("_Xcenter"), 0.5f);
    EXPECT_NEAR(mesh->uv()[3].y, 0.6625f, 1e-5f);
    s.logic->PlayerCarMiniPosition(s.car->transform());
    EXPECT_FLOAT_EQ(mat->GetFloat("_Xcenter"), 0.5f);
    EXPECT_FLOAT_EQ(mat->GetFloat("_Ycenter"), 0.5f);
    // The window runs from 0.25 to 0.75 across and from 0.3375 to 0.6625 up the map; the plane's
    // corners are clamped to it.
    EXPECT_NEAR(mesh->uv()[0].x, 0.25f, 1e-5f);
    EXPECT_NEAR(mesh->uv()[3].y, 0.6625f, 1e-5f);
    // The first angle is 260 less the car's heading, here 260 - 30. Rotations are compared instead
    // of angles because one rotation can be written as several angle triples.
    EXPECT_NEAR(Quat::Angle(plane.transform().localRotation(), Quat::Euler(230.0f, 90.0f, 270.0f)), 0.0f, 0.05f);

    // Slot 0 is the player; slot 1 inside at half opacity; slot 2 outside; slots 3..5 empty.
    EXPECT_FALSE(s.logic->AIGameObjectFlag[0]->activeSelf());
    auto* f1 = s.logic->AIGameObjectFlag[1].get();
    EXPECT_TRUE(f1->activeSelf());
    EXPECT_TRUE(f1->GetComponent<MeshRenderer>()->enabled);
    EXPECT_NEAR(f1->transform().localPosition().x, 0.0f, 1e-4f);
    // The offset as a share of the window's full height, times the plane's length: 0.08125 / 0.325
    // * 6.5 = 1.625.
    EXPECT_NEAR(f1->transform().localPosition().z, 0.08125f / 0.325f * 6.5f, 1e-3f);
    // Opacity falls from 1 at the player to 0 at the rim: 1 - 0.08125 * 6.1538 is about 0.5.
    EXPECT_NEAR(f1->GetComponent<MeshRenderer>()->material()->GetColor("_Color").a, 0.5f, 1e-3f);
    // A car beyond the window has its flag's renderer switched off, whereas a slot without a car
    // has the whole flag object inactive.
    EXPECT_FALSE(s.logic->AIGameObjectFlag[2]->GetComponent<MeshRenderer>()->enabled);
    for (int k = 3; k < 6; ++k) EXPECT_FALSE(s.logic->AIGameObjectFlag[k]->activeSelf());
}

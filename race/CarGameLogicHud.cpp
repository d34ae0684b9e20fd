// CarGameLogic: the in-race HUD (speed, lap, place, clock, gauges, tips, blinks, pickup burst)
// and the mini-map.
#include <algorithm>
#include <string>

#include "core/GameManager.h"
#include "core/GameMode.h"
#include "core/PhysicsLayers.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/Time.h"
#include "race/CarGameLogic.h"
#include "race/GameInUIShowNum.h"
#include "race/MiniMap.h"
#include "race/TimeText.h"
#include "ui/ShowNum.h"
#include "vehicle/CarControl.h"

using engine::GameObject;
using engine::Mathf;
using engine::Time;
using engine::Vector2;
using engine::Vector3;
using Mode = GameMode::Mode;
using Align = GameInUIShowNum::NumberAlignment;

namespace {
// Scene references may be unset, so an empty one is skipped rather than treated as an error.
void SetShown(const engine::Ref<GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}
void Toggle(const engine::Ref<GameObject>& object) {
    // Flips the object's own flag, not its visibility in the hierarchy, so a blink keeps its
    // rhythm under a hidden parent.
    if (object) object->SetActive(!object->activeSelf());
}
// True for the modes that count remainTime down. It decides both whether the lap text has a total
// and which clock ShowTime displays, so the two stay in step.
bool TimedMode() {
    const Mode m = GameMode::GetGameMode();
    return m == Mode::KONCKOUT_MATCH || m == Mode::SURVIVAL_MATCH;
}
}  // namespace

// The blinks are invoked by name; their handlers are registered here, and again on first use in
// case the controller was made without them.
void CarGameLogic::RegisterHudMessages() {
    OnMessage("WrongDirectionAnim", &CarGameLogic::WrongDirectionAnim);
    OnMessage("Tips", &CarGameLogic::Tips);
    OnMessage("ResetAnimation", &CarGameLogic::ResetAnimation);
}

// ---- per-frame HUD ----

void CarGameLogic::ShowPlayPara() {
    CarControl* car = PlayerCar();
    const float speed = car && car->carRigidbody ? engine::Vec3::Magnitude(car->carRigidbody->velocity()) : 0.0f;
    // 3.6 turns metres per second into km/h, and rounding goes up: 20.1 gives 72.36 and shows 73.
    // A car that barely moves shows 1, a standing one 0.
    currentSpeed = Mathf::CeilToInt(speed * 3.6f);
    if (SpeedShow) SpeedShow->ShowNum(currentSpeed, Align::Middle);

    // carCurrentLap counts from 0, so 0 shows as lap 1 and -1 as lap 0. Without a car the text
    // stays at lap 1.
    const int lap = std::max(0, (car ? car->carCurrentLap : 0) + 1);
    if (TimedMode()) {
        if (LapShow) LapShow->ShowNum(lap, Align::Left);
    } else {
        // preLap starts at 1 and only rises here, so the first lap brings no tip and a lap count
        // that drops and returns does not repeat one. In a 3-lap race, lap 2 shows the first tip
        // and lap 3 the second.
        if (preLap < lap) {
            if (!GameManager::isGalaxyY()) {
                const auto& tip = lap == GameManager::raceLapCount ? LapShowTips2Object : LapShowTips1Object;
                if (tip) StartCoroutine(ShowTipsAnim(2.5f, tip), "ShowTipsAnim");
            }
            preLap = lap;
        }
        cacheString = std::to_string(lap) + "/" + std::to_string(GameManager::raceLapCount);
        if (LapShow) LapShow->ShowNum(cacheString, Align::Left);
    }

    // The clamp keeps the array index valid even when myID is not. Ranks count from 0, hence the +
    // 1 in the text.
    const int id = std::clamp(GameManager::myID, 0, Slots::kRacers - 1);
    tempString = std::to_string(currentCarToRank[id] + 1) + "/" + std::to_string(GameManager::numPlayers);
    if (PositionShow) PositionShow->ShowNum(tempString, Align::Left);

    ShowTime();
    // The gauge's quad is laid in screen pixels: lay it again after a resize.
    if (speedRangeGeneration_ != engine::Screen::generation()) {
        speedRangeGeneration_ = engine::Screen::generation();
        GenerateMesh();
    }
    SetSpeedRange(currentSpeed);
    ShowNitrolChange();
}

void CarGameLogic::ShowTime() {
    if (TimedMode()) {
        if (TimeShow) StyleShowTime(remainTime, *TimeShow);
        // Rounding goes down, so 9.4 seconds shows 9. A remainder of -0.01 would round to -1,
        // which the max turns into 0.
        if (remainTime < 10.0f) {
            SetShown(CountDownShowObject, true);
            // The clock may dip below 0 for the frame in which it runs out.
            if (CountDownNum) CountDownNum->ShowNum(std::max(0, Mathf::FloorToInt(remainTime)), Align::Left);
        }
    } else if (TimeShow) {
        StyleShowTime(Time::time() - startTime, *TimeShow);
    }
}

std::string CarGameLogic::StyleTime(float time) { return TimeText::StyleTime(time); }

void CarGameLogic::StyleShowTime(float time, GameInUIShowNum& Timeshow) {
    Timeshow.ShowNum(StyleTime(time), Align::Left);
}

// Uses the same StyleTime text as the HUD overload, so a time reads alike on both kinds of number
// widget.
void CarGameLogic::StyleShowTime(float time, ShowNum& Timeshow) {
    Timeshow.show(StyleTime(time), -6, ShowNum::NumberAlignment::Left);
}

int CarGameLogic::SecondToMinute(int& seconds) { return TimeText::SecondToMinute(seconds); }

// ---- gauges ----

void CarGameLogic::InitTexture() {
    // On the early returns matSpeedRange stays null, which is what makes SetSpeedRange do nothing
    // later.
    if (!SpeedRange) return;
    if (GameManager::isGalaxyY()) {
        SpeedRange->SetActive(false);
        return;
    }
    if (auto* r = SpeedRange->GetComponent<engine::MeshRenderer>()) matSpeedRange = r->material();
    GenerateMesh();
}

// Lays the gauge as a quad near the top of the screen, scaled from an 800 by 480 layout. It runs
// at start and again after a resize, replacing the data in the same mesh. The corners are world
// points stored as mesh vertices, so they land in the right place only while SpeedRange's
// transform leaves points where they are.
void CarGameLogic::GenerateMesh() {
    engine::Camera* cam = UICamera ? UICamera->GetComponent<engine::Camera>() : nullptr;
    if (!SpeedRange || !cam) {
        engine::Debug::LogWarning("[hud] no speed gauge or interface camera; the gauge is not built");
        return;
    }
    auto* filter = SpeedRange->GetComponent<engine::MeshFilter>();
    if (!filter) filter = &SpeedRange->AddComponent<engine::MeshFilter>();
    if (!filter->mesh) filter->mesh = std::make_shared<engine::Mesh>();
    const float W = static_cast<float>(engine::Screen::width());
    const float H = static_cast<float>(engine::Screen::height());
    // The sizes are cut to whole pixels. At 1600 by 960, w is 886, h is 112 and a is 4, so the
    // quad spans x 357 to 1243 and y 900 to 956: its height is half of h.
    const float w = static_cast<float>(static_cast<int>(W / 800.0f * 443.0f));
    const float h = static_cast<float>(static_cast<int>(H / 480.0f * 56.0f));
    const float a = static_cast<float>(static_cast<int>(2.0f * H / 480.0f));
    const Vector3 corners[4] = {{(W - w) / 2, H - h / 2 - a, 1}, {(W + w) / 2, H - h / 2 - a, 1}, {(W - w) / 2, H - a, 1},
                                {(W + w) / 2, H - a, 1}};
    std::vector<Vector3> vertices;
    for (const Vector3& c : corners) vertices.push_back(cam->ScreenToWorldPoint(c));
    const Vector3 n = -cam->transform().forward();
    engine::Mesh& m = *filter->mesh;
    m.SetVertices(std::move(vertices));
    m.SetNormals({n, n, n, n});
    // The corners run lower left, lower right, upper left, upper right. The first texture
    // coordinate falls from 1 to 0 going right, so the picture is mirrored, and both triangles
    // turn clockwise as seen by the camera. Reordering the corners means changing all of these
    // lists.
    m.SetUVs({Vector2(1, 1), Vector2(0, 1), Vector2(1, 0), Vector2(0, 0)});
    m.SetTriangles({0, 2, 1, 2, 3, 1});
}

void CarGameLogic::SetSpeedRange(int speed) {
    if (!matSpeedRange) return;
    // Both values are in km/h: 120 with a top speed of 240 gives 0.5. A top speed of 0, as before
    // a car is set up, gives an empty gauge instead of a division by zero, and speeds above the
    // top stay at 1.
    const float progress = topSpeed > 0.0f ? static_cast<float>(speed) / topSpeed : 0.0f;
    matSpeedRange->SetFloat("_Progress", Mathf::Clamp(progress, 0.0f, 1.0f));
}

void CarGameLogic::ShowNitrolChange() {
    if (!NitroRangeMaterial) return;
    const int id = std::clamp(GameManager::myID, 0, Slots::kRacers - 1);
    const float max = GameManager::MAX_NITROL > 0.0f ? GameManager::MAX_NITROL : 1.0f;
    const float target = Mathf::Clamp(GameManager::AllPlayer[id].nitro / max, 0.0f, 1.0f);
    // The material stores the empty part, so the fill is 1 minus its value. With 25 of 100 nitro
    // the target is 0.25 and the material eases towards 0.75. The shown fill is read back from the
    // material, and tVe carries the easing speed between frames, so nothing else should write to
    // tVe.
    float current = 1.0f - NitroRangeMaterial->GetFloat("_Progress");
    current = Mathf::SmoothDamp(current, target, tVe, 0.3f, Time::deltaTime());
    NitroRangeMaterial->SetFloat("_Progress", 1.0f - current);
}

void CarGameLogic::InitNitrol() {
    const int id = std::clamp(GameManager::myID, 0, Slots::kRacers - 1);
    const float max = GameManager::MAX_NITROL > 0.0f ? GameManager::MAX_NITROL : 1.0f;
    // This is a reference, so the cap below changes the player's stored nitro and not just the
    // display. The gauge is then set directly, without the easing of ShowNitrolChange.
    float& nitro = GameManager::AllPlayer[id].nitro;
    nitro = std::min(nitro, GameManager::MAX_NITROL);
    if (NitroRangeMaterial) NitroRangeMaterial->SetFloat("_Progress", 1.0f - nitro / max);
}

// ---- HUD root, lap list, survival distance ----

void CarGameLogic::ActiveGameInUI() {
    if (GameUIRoot) {
        GameUIRoot->transform().SetLocalPosition(Vector3(0.0f));
        GameUIRoot->SetActiveRecursively(true);
    }
    // Activating the root recursively also switched on the pieces that wait for their own cue, so
    // they are hidden again afterwards; doing it earlier would have no effect.
    SetShown(CountDownShowObject, false);
    SetShown(ElimationsTipsObject, false);
    SetShown(LapShowTips1Object, false);
    SetShown(LapShowTips2Object, false);
    // Showing the whole HUD must not show the wrong-way warning for a car going the right way.
    if (!isWrongDirection) SetShown(wrongDirectionTipsObject, false);
}

void CarGameLogic::DeactiveGameInUI() {
    if (!GameUIRoot) return;
    // The root is moved aside as well as switched off, and ActiveGameInUI undoes both.
    GameUIRoot->transform().SetLocalPosition(Vector3(-1.0f, 0.0f, 0.0f));
    GameUIRoot->SetActiveRecursively(false);
}

// Returns nullptr when the template cannot be made or has no number widget, so callers must test
// it. The position in at holds only until the local position is set to zero; rect decides where
// the number appears. Camera and rect are set before the caller's first ShowNum, which needs them
// to lay the glyphs.
GameInUIShowNum* CarGameLogic::MakeHudNumber(const std::string& templateName, const Vector3& at, const engine::Rect& rect) {
    GameObject* row = engine::Instantiate(templateName, at, engine::Quat::identity);
    if (!row) return nullptr;
    if (GameUIRoot) row->transform().SetParent(&GameUIRoot->transform());
    // The glyph quads are built as world points through the camera and stand relative to the
    // widget, so the widget sits where the HUD root does; its screen rect places it.
    row->transform().SetLocalPosition(Vector3(0.0f));
    // Only the interface camera draws HUD numbers; its glyph quads take the row's layer.
    if (UICamera) row->SetLayer(UICamera->layer());
    auto* num = row->GetComponent<GameInUIShowNum>();
    if (!num) {
        engine::Debug::LogWarning("[hud] template '" + templateName + "' has no number widget");
        return nullptr;
    }
    num->LookCamera = UICamera ? UICamera->GetComponent<engine::Camera>() : nullptr;
    num->UIScreenRect = rect;
    return num;
}

void CarGameLogic::CreateDistanceShow() {
    // Entering play again keeps the existing text instead of stacking a second one on it.
    if (DistanceShowNum) return;
    DistanceShowNum = MakeHudNumber(DistanceShowPref, Vector3(0.2749648f, 0.0f, -7.0f),
                                    engine::Rect{615, 365, HUD_GLYPH_WIDTH, HUD_GLYPH_HEIGHT});
}

// A rise from p to c opens a row; otherwise the existing rows are refreshed. Going from -1 to 0
// makes row 0 at height 365, and from 0 to 1 makes row 1 at 326. With both at 1, row 0 shows the
// stored lapsTime[0] and row 1 the running lap.
void CarGameLogic::ShowLapTime(int p, int c) {
    if (c > p) {
        const int r = p + 1;
        if (r >= 0) {
            // The list grows here too, so a lap beyond the size set at the start of play still has
            // a valid index.
            if (static_cast<size_t>(r) >= LapShowTimes.size()) LapShowTimes.resize(static_cast<size_t>(r) + 1);
            const float fr = static_cast<float>(r);
            GameInUIShowNum* row = MakeHudNumber(LapShowTimePref, Vector3(0.2749648f, -0.08f * fr, -7.0f),
                                                 engine::Rect{575, 365 - 39 * fr, HUD_GLYPH_WIDTH, HUD_GLYPH_HEIGHT});
            LapShowTimes[static_cast<size_t>(r)] = row;
            if (row) StyleShowTime(0.0f, *row);
        }
        RecordLapTime(p, c);
        return;
    }
    // The two lists are sized separately, so the loop stops at the shorter one.
    const int rows = static_cast<int>(std::min(LapShowTimes.size(), lapsTime.size()));
    for (int i = 0; i < p && i < rows; ++i)
        if (LapShowTimes[i]) StyleShowTime(lapsTime[i], *LapShowTimes[i]);
    if (p >= 0 && p < static_cast<int>(LapShowTimes.size()) && LapShowTimes[p])
        StyleShowTime(Time::time() - lapStartTime, *LapShowTimes[p]);
}

// ---- tips ----

void CarGameLogic::SetWrongDirectionTips(bool isTips) {
    // isWrongDirectionflag is true while no blink is running. Repeated reports of the wrong way
    // therefore start one timer, not one per call. The warning shows at once, goes off at 0.4 s
    // and comes back at 0.8 s.
    isWrongDirection = isTips;
    if (!isTips) {
        // Turning round always ends the warning, whatever the blink was showing.
        isWrongDirectionflag = true;
        CancelInvoke("WrongDirectionAnim");
        SetShown(wrongDirectionTipsObject, false);
        return;
    }
    if (!isWrongDirectionflag) return;
    SetShown(wrongDirectionTipsObject, true);
    isWrongDirectionflag = false;
    if (!HasHandler("WrongDirectionAnim")) RegisterHudMessages();
    InvokeRepeating("WrongDirectionAnim", 0.4f, 0.4f);
}

void CarGameLogic::WrongDirectionAnim() { Toggle(wrongDirectionTipsObject); }

void CarGameLogic::Tips() { Toggle(theTipsObject); }

engine::Routine CarGameLogic::ShowTipsAnim(float time, engine::Ref<GameObject> TipsObject) {
    // A new tip takes the blink over; the one it replaces is put away.
    if (theTipsObject && theTipsObject != TipsObject) SetShown(theTipsObject, false);
    theTipsObject = TipsObject;
    // The old timer is stopped first; two running together would toggle the tip twice as often.
    CancelInvoke("Tips");
    if (!HasHandler("Tips")) RegisterHudMessages();
    InvokeRepeating("Tips", 0.0f, 0.4f);
    co_await engine::WaitForSeconds{time};
    // Another tip may have taken the blink over during the wait, and its timer must keep running.
    // The tip itself is hidden in either case: with a 2.5 s wait, a tip that began hidden is
    // toggled seven times and would be left showing.
    if (theTipsObject == TipsObject) CancelInvoke("Tips");
    SetShown(TipsObject, false);
}

// ---- crash blink ----

void CarGameLogic::CarCrash() {
    // Together with the cancel below, this drops a blink in progress, so the next CarCrashReset
    // starts a full one.
    flashNum = 0;
    CancelInvoke("ResetAnimation");
    SetShown(CrashBkGround, true);
    // A crash during the blink must not leave the cars hidden.
    if (lookCarCamera) lookCarCamera->cullingMask |= Layers::Mask(carLayer);
}

void CarGameLogic::CarCrashReset() {
    SetShown(CrashBkGround, false);
    if (!HasHandler("ResetAnimation")) RegisterHudMessages();
    InvokeRepeating("ResetAnimation", 0.2f, 0.15f);
}

void CarGameLogic::ResetAnimation() {
    flashNum += 1;
    // Odd steps hide the car layer from the race camera and even ones show it, which makes four
    // blinks. Step 8 comes 1.25 s after CarCrashReset and leaves the cars visible; step 9 just
    // stops the timer. The limit must stay even, or the cars would remain hidden.
    if (flashNum <= 8) {
        if (lookCarCamera) {
            if (flashNum % 2 == 1) lookCarCamera->cullingMask &= ~Layers::Mask(carLayer);
            else lookCarCamera->cullingMask |= Layers::Mask(carLayer);
        }
        return;
    }
    CancelInvoke("ResetAnimation");
    flashNum = 0;
}

// ---- pickup burst ----

void CarGameLogic::GetPropEffert(GameObject& propObject, engine::Transform&) {
    if (!propEffertObject) return;
    engine::Transform& prop = propObject.transform();
    // The ray starts 20 units behind the pickup along its own axis and 5 higher, then looks 35
    // down. For a level pickup it finds ground up to 30 below it; with no ground there, no burst
    // plays.
    const Vector3 origin = prop.position() + prop.TransformDirection(Vector3(0.0f, 0.0f, -20.0f)) + Vector3(0.0f, 5.0f, 0.0f);
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(origin, Vector3(0.0f, -1.0f, 0.0f), hit, 35.0f, Layers::kGroundMask)) return;
    engine::Transform& burst = propEffertObject->transform();
    burst.SetPosition(hit.point + Vector3(0.0f, 1.0f, 0.0f));
    // The burst keeps its own tilt and takes just its heading from the pickup. It is one shared
    // object that is moved from pickup to pickup, not made anew.
    const Vector3 own = burst.eulerAngles();
    burst.SetEulerAngles(Vector3(own.x, prop.eulerAngles().y, own.z));
    if (auto* emitter = propEffertObject->GetComponent<engine::ParticleEmitter>()) {
        const int c = std::clamp(GameManager::currentCarType, 0, CAR_MODELS - 1);
        emitter->emit = true;
        emitter->minSize = static_cast<float>(PropMinSize[c]);
        emitter->maxSize = static_cast<float>(PropMaxSize[c]);
    }
    StartCoroutine(ClosePropEffect(1.0f), "ClosePropEffect");
}

engine::Routine CarGameLogic::ClosePropEffect(float time) {
    // Only the emission is switched off after the wait; the object stays for the next pickup.
    co_await engine::WaitForSeconds{time};
    if (propEffertObject)
        if (auto* emitter = propEffertObject->GetComponent<engine::ParticleEmitter>()) emitter->emit = false;
}

// ---- mini-map ----

void CarGameLogic::InitMiniMapPosition() {
    if (GameObject* tl = GameObject::FindWithTag("sceneCorner_TL")) sceneCorner_TL = &tl->transform();
    if (GameObject* br = GameObject::FindWithTag("sceneCorner_BR")) sceneCorner_BR = &br->transform();
    if (!sceneCorner_TL || !sceneCorner_BR) engine::Debug::LogWarning("[minimap] the track has no corner objects; the map stays still");
    if (!MiniMapGameObject) return;
    if (auto* f = MiniMapGameObject->GetComponent<engine::MeshFilter>()) mesh = f->mesh;
    if (auto* r = MiniMapGameObject->GetComponent<engine::MeshRenderer>()) MiniMapMaterial = r->material();
    if (mesh) {
        // uvs1 keeps the mesh's original coordinates and uvs is a work list of the same size. Each
        // map update starts from the originals, since windowing the previous result again would
        // shrink the view further and further.
        uvs1 = mesh->uv();
        uvs.assign(uvs1.size(), Vector2(0.0f));
        planeSize = mesh->bounds.size();
    }
    // The window's lengths depend on the track alone, so the material gets them once here, while
    // its centre follows the car in PlayerCarMiniPosition.
    const MiniMap::TrackWindow w = MiniMap::WindowOf(GameManager::trackNum);
    if (MiniMapMaterial) {
        MiniMapMaterial->SetFloat("_XRLen", w.rx);
        MiniMapMaterial->SetFloat("_YRLen", w.ry);
        MiniMapMaterial->SetFloat("_XXen", w.xx);
        MiniMapMaterial->SetFloat("_YYen", w.yy);
    }
}

void CarGameLogic::PlayerCarMiniPosition(engine::Transform& carTransform) {
    // The map is only pixels, laid again every frame of play: nothing to do while no frame is drawn.
    if (!sceneCorner_TL || !sceneCorner_BR) return;
    miniMapStale_ = !AnythingDraws();
    if (miniMapStale_) return;
    const MiniMap::TrackWindow w = MiniMap::WindowOf(GameManager::trackNum);
    const Vector2 p = MiniMap::Normalised(carTransform.position(), sceneCorner_TL->position(), sceneCorner_BR->position());
    // Fills the members s and e. The map texture and the rival flags both use them, which keeps
    // the flags lined up with the track beneath.
    MiniMap::Window(p, w.xx, w.yy, s, e);
    if (MiniMapMaterial) {
        MiniMapMaterial->SetFloat("_Xcenter", p.x);
        MiniMapMaterial->SetFloat("_Ycenter", p.y);
    }
    if (mesh) {
        for (size_t j = 0; j < uvs1.size() && j < uvs.size(); ++j) uvs[j] = MiniMap::WindowUV(uvs1[j], s, e);
        mesh->SetUVs(uvs);
    }
    if (MiniMapGameObject) {
        euler = MiniMap::PlaneAngles(carTransform.eulerAngles().y);
        MiniMapGameObject->transform().SetLocalEulerAngles(euler);
    }
    CaluAIMiniMapPosition(p.x, p.y, s, e);
}

// Takes the player's normalised position and the window that belongs to it, so it must be called
// with values from the same frame. The parameters s and e hide the members of the same names.
void CarGameLogic::CaluAIMiniMapPosition(float x, float y, Vector2 s, Vector2 e) {
    if (!sceneCorner_TL || !sceneCorner_BR) return;
    const MiniMap::TrackWindow w = MiniMap::WindowOf(GameManager::trackNum);
    for (int k = 0; k < Slots::kRacers; ++k) {
        GameObject* flag = AIGameObjectFlag[k].get();
        if (!flag) continue;
        GameObject* car = GameManager::AllPlayer[k].carObject.get();
        // A missing car or the player's own has its flag object switched off, and nothing here
        // turns it on again. A rival merely outside the window loses only its renderer, so its
        // flag can return on a later frame.
        if (!car || k == GameManager::myID) {
            flag->SetActive(false);
            continue;
        }
        const Vector2 a = MiniMap::Normalised(car->transform().position(), sceneCorner_TL->position(), sceneCorner_BR->position());
        const MiniMap::Flag f = MiniMap::FlagFor(Vector2(x, y), a, s, e, w, planeSize);
        auto* r = flag->GetComponent<engine::MeshRenderer>();
        if (!f.shown) {
            if (r) r->enabled = false;
            continue;
        }
        position = f.localPosition;
        flag->transform().SetLocalPosition(position);
        if (r) {
            r->enabled = true;
            if (auto m = r->material()) m->SetColor("_Color", engine::Color(1.0f, 1.0f, 1.0f, f.alpha));
        }
    }
}

// Stores a copy, so later changes to the caller's list do not reach the controller.
void CarGameLogic::SetWayPointsDistance(const std::vector<float>& wayDistance) { wayPointsDistance = wayDistance; }

// The car showcase: the shop's car table, ownership, the car page, the timed car switch and the
// purchase.
#include "core/GameData.h"
#include "core/GameManager.h"
#include "core/CONSTS.h"
#include "core/ShopMessenger.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Scene.h"
#include "shop/SelectCarButton.h"
#include "shop/ShopScreenManger.h"
#include "ui/AudioController.h"
#include "ui/ShowNum.h"

using engine::Debug;
using engine::GameObject;
using engine::Vector3;

// The tables from here to carTyreColor share one index, the car number, so a change of order must
// be made in each of them. Entries 8 and 9 reuse the names of car 0.
const std::array<std::string, ShopScreenManger::CAR_TABLE_COUNT> ShopScreenManger::strCarName{
    "CarOne", "CarTwo", "CarThird", "CarFour", "CarFive", "CarSix", "CarSeven", "CarEight", "CarOne", "CarOne"};
const std::array<std::string, ShopScreenManger::CAR_TABLE_COUNT> ShopScreenManger::strCarBodyMaterial{
    "BodyOne", "BodyTwo", "BodyThird", "BodyFour", "BodyFive", "BodySix", "BodySeven", "BodyEight", "BodyOne", "BodyOne"};
const std::array<std::string, ShopScreenManger::CAR_TABLE_COUNT> ShopScreenManger::strCarTyreMaterial{
    "TyreOne", "TyreTwo", "TyreThird", "TyreFour", "TyreFive", "TyreSix", "TyreSeven", "TyreEight", "TyreOne", "TyreOne"};
const std::array<int, ShopScreenManger::CAR_TABLE_COUNT> ShopScreenManger::CarTypePrice{
    0, 50000, 80000, 120000, 180000, 250000, 400000, 400000, 600000, 600000};
// One bit per car, so ownership fits in a single integer: a stored value of 5 (1 + 4) means cars 0
// and 2 are owned.
const std::array<int, ShopScreenManger::CAR_TABLE_COUNT> ShopScreenManger::CarTypeValue{1,  2,   4,   8,   16,
                                                                                      32, 64, 128, 256, 512};
const std::array<float, ShopScreenManger::CAR_TABLE_COUNT> ShopScreenManger::carBodyColor{
    0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.61f, 0.603f, 0.5f, 0.5f};
const std::array<float, ShopScreenManger::CAR_TABLE_COUNT> ShopScreenManger::carTyreColor{
    0.5f, 0.5f, 0.6f, 0.5f, 0.5f, 0.5f, 0.65f, 0.5f, 0.5f, 0.5f};

namespace {

void SetOn(const ShopScreenManger::Obj& g, bool on) {
    if (GameObject* o = g.get()) o->SetActiveRecursively(on);
}

bool IsOn(const ShopScreenManger::Obj& g) {
    GameObject* o = g.get();
    return o && o->activeSelf();
}

void SetLocal(const ShopScreenManger::Obj& g, const Vector3& p) {
    if (GameObject* o = g.get()) o->transform().SetLocalPosition(p);
}

// Plays a clip and gives its length (0 when it cannot be played).
float PlayClip(const ShopScreenManger::Obj& g, const char* clip) {
    GameObject* o = g.get();
    auto* anim = o ? o->GetComponent<engine::Animation>() : nullptr;
    // A missing object, animation or clip gives 0, so ShowSelectCar asks for a wait of zero
    // seconds and goes on without the movement.
    if (!anim || !anim->Play(clip)) return 0.0f;
    const engine::AnimationClip* c = anim->GetClip(clip);
    return c ? c->length() : 0.0f;
}

// The base colours are grey levels on the engine's tint scale, where 0.5 leaves the paint as drawn.
engine::Color BaseTint(float grey) { return {grey * 2.0f, grey * 2.0f, grey * 2.0f, 1.0f}; }

bool ValidCar(int car) { return car >= 0 && car < ShopScreenManger::CAR_TABLE_COUNT; }

}  // namespace

bool ShopScreenManger::IsOwned(int carType) {
    // The range test must come first, because the number indexes CarTypeValue. A car outside the
    // table counts as not owned.
    if (!ValidCar(carType)) return false;
    return (GameData::ReadOwnCar() & CarTypeValue[carType]) > 0;
}

void ShopScreenManger::InitShader() {
    // On this device the shader members stay unset, which is why each SetShader call in the
    // showcase sits behind the same test.
    if (GameManager::isGalaxyY()) return;
    showBodyShader = engine::Shader::Find("Self-Illumin/MyDiffuse");
    showTyreShader = engine::Shader::Find("MyDiffuse");
    runBodyShader = engine::Shader::Find("Self-Illumin/Diffuse");
    runTyreShader = engine::Shader::Find("Diffuse");
}

namespace {

// Loads the car's two materials, gives them the show shaders and creates its showcase object.
void ShowCar(ShopScreenManger& s, int car, const Vector3& at) {
    s.CarBodyMaterial[car] = engine::Materials::Find(ShopScreenManger::strCarBodyMaterial[car]);
    s.CarTyreMaterial[car] = engine::Materials::Find(ShopScreenManger::strCarTyreMaterial[car]);
    if (!GameManager::isGalaxyY()) {
        if (auto& m = s.CarBodyMaterial[car]) m->SetShader(s.showBodyShader);
        if (auto& m = s.CarTyreMaterial[car]) m->SetShader(s.showTyreShader);
    }
    GameObject* shown =
        engine::Instantiate(ShopScreenManger::strCarName[car], at, engine::Quat::Euler(0.0f, 95.0f, 0.0f));
    if (!shown) {
        Debug::LogWarning("[shop] no showcase model '" + ShopScreenManger::strCarName[car] + "'");
        return;
    }
    s.showCar[car] = shown;
    // As a child of CarMove the car is carried by the CarMoveOut and CarMoveIn2 clips, which play
    // on that object and not on the car.
    if (GameObject* move = s.CarMove.get()) shown->transform().SetParent(&move->transform(), true);
}

}  // namespace

// Checks the stored number against MAX_CAR before it indexes the car tables and slots. Falling
// back to 0 changes only the selection in memory; the stored value is not rewritten here.
void ShopScreenManger::InitShowSelectCar() {
    nowSelectCar = GameData::ReadSelectCar();
    if (nowSelectCar < 0 || nowSelectCar >= MAX_CAR) {
        Debug::LogWarning("[shop] the stored car " + std::to_string(nowSelectCar) + " is not in the shop; showing 0");
        nowSelectCar = 0;
    }
    ShowCar(*this, nowSelectCar, Vector3(0.0f));
}

// With the continue button on show the other two move one place left to make room: customize goes
// from 0.608 to 0.346 and upgrade from 0.871 to 0.608.
void ShopScreenManger::ShowContinueLayout() {
    if (GameManager::inShopType != 0) {
        SetOn(ContinueBtn, true);
        SetLocal(CustomizeBtn, {0.345516f, 0.0798848f, 1});
        SetLocal(UpgradeBtn, {0.607773f, 0.0798848f, 1});
    } else {
        SetOn(ContinueBtn, false);
        SetLocal(CustomizeBtn, {0.607773f, 0.0798848f, 1});
        SetLocal(UpgradeBtn, {0.8708079f, 0.0798848f, 1});
    }
}

void ShopScreenManger::ShowLockedPrice() {
    if (auto* num = BuyCarNeedMoneyNum.get())
        num->show("$" + std::to_string(CarTypePrice[nowSelectCar]), 5, ShowNum::NumberAlignment::Left);
}

// Lays the page out as for an owned car first and then, if the car is not owned, swaps the buttons
// for the buy button and the lock. CarBuyBtnUI is switched on before the single buttons because
// the recursive switch would also turn on those beneath it.
void ShopScreenManger::EnterCarMainState() {
    SetOn(CarMainUI, true);
    SetOn(CarStartBtnUI, false);
    SetOn(CustomizeUI, false);
    SetOn(UpgradeUI, false);
    SetOn(CarBuyBtnUI, true);
    SetOn(CarInfoUI, true);
    ShowCarPerformancePar(nowSelectCar);
    SetOn(BuyBtn, false);
    ShowContinueLayout();
    if (IsOwned(nowSelectCar)) return;
    SetOn(ContinueBtn, false);
    SetOn(UpgradeBtn, false);
    SetOn(CustomizeBtn, false);
    SetOn(BuyBtn, true);
    // The lock stops touch handling, the turning and PlaceCamera, so the camera stands still
    // before a car that is not owned.
    isLock = true;
    SetOn(LockCarFlag, true);
    LockChange(nowSelectCar, false);
    ShowLockedPrice();
}

// Puts body and tyres back to their base tint, the same for locked and owned cars. Materials that
// are not loaded are skipped, so ResetPlayerCar can run over cars that are not on show.
void ShopScreenManger::LockChange(int selectCar, bool /*islock*/) {
    if (!ValidCar(selectCar)) return;
    if (auto& m = CarBodyMaterial[selectCar]) m->SetColor(BaseTint(carBodyColor[selectCar]));
    if (auto& m = CarTyreMaterial[selectCar]) m->SetColor(BaseTint(carTyreColor[selectCar]));
}

void ShopScreenManger::ResetPlayerCar() {
    for (int t = 0; t < CONSTS::PLAYER_CAR_COUNT; ++t) LockChange(t, false);
}

// The selection changes before the routine starts, so the routine is handed the old number to know
// which car to remove. Going left from car 0 wraps to MAX_CAR - 1. The guard keeps a second switch
// from starting while one is still moving cars.
void ShopScreenManger::SelectLeftButtonUIOnClick() {
    if (switching_) return;
    const int preSelect = nowSelectCar;
    nowSelectCar = nowSelectCar - 1 < 0 ? MAX_CAR - 1 : nowSelectCar - 1;
    StartCoroutine(ShowSelectCar(preSelect), "ShowSelectCar");
}

void ShopScreenManger::SelectRightButtonUIOnClick() {
    if (switching_) return;
    const int preSelect = nowSelectCar;
    nowSelectCar = nowSelectCar >= MAX_CAR - 1 ? 0 : nowSelectCar + 1;
    StartCoroutine(ShowSelectCar(preSelect), "ShowSelectCar");
}

// Runs the switch as a coroutine in three steps, each wait lasting as long as the clip just
// started. switching_ and the disabled arrows hold from the first step to the last line, so
// nowSelectCar cannot be changed by the arrows in between.
engine::Routine ShopScreenManger::ShowSelectCar(int preSelect) {
    // Step 1, at once: the buttons follow the new car before anything moves.
    switching_ = true;
    if (auto* arrows = LeftAndRightSelectCarButton.get()) arrows->setEnable(false);
    SetOn(LockCarFlag, false);
    if (!IsOwned(nowSelectCar)) {
        isLock = true;
        // Going from one locked car to another leaves the buttons as they are; they are swapped
        // only when the buy button is not yet showing.
        if (!IsOn(BuyBtn)) {
            SetOn(CarBuyBtnUI, true);
            SetOn(ContinueBtn, false);
            SetOn(UpgradeBtn, false);
            SetOn(CustomizeBtn, false);
            SetOn(BuyBtn, true);
        }
    } else {
        isLock = false;
        if (!IsOn(UpgradeBtn)) {
            // Nothing in this branch turns upgrade or customize on by name; it relies on the
            // recursive switch of CarBuyBtnUI, after which the unwanted buttons are hidden again.
            SetOn(CarBuyBtnUI, true);
            SetOn(BuyBtn, false);
            if (GameManager::inShopType == 0) SetOn(ContinueBtn, false);
        }
    }
    AudioController::playSound(AUDIO_NAME::CarShow_Down);
    co_await engine::WaitForSeconds{PlayClip(CarMove, "CarMoveOut")};

    // Step 2: the old car goes, the new one comes in.
    if (!GameManager::isGalaxyY()) {
        // Gives back the run shaders that ShowCar had replaced. This has to happen before the
        // resets below, which drop the pointers to the materials.
        if (auto& m = CarBodyMaterial[preSelect]) m->SetShader(runBodyShader);
        if (auto& m = CarTyreMaterial[preSelect]) m->SetShader(runTyreShader);
    }
    CarBodyMaterial[preSelect].reset();
    CarTyreMaterial[preSelect].reset();
    if (GameObject* old = showCar[preSelect].get()) engine::Destroy(old);
    showCar[preSelect].reset();
    ShowCarPerformancePar(nowSelectCar);
    if (!showCar[nowSelectCar]) {
        ShowCar(*this, nowSelectCar, Vector3(0.0f, -2.2f, 0.0f));
        // The car is created 2.2 below the origin and then set to local zero, so its place depends
        // on CarMove alone.
        if (GameObject* shown = showCar[nowSelectCar].get()) shown->transform().SetLocalPosition(Vector3(0.0f));
    }
    // PlaceCamera does nothing while locked, so the camera would stay where the last drag left it.
    // It goes back to the recorded pose, and InitCarShow then reads angles and distance from that
    // pose again.
    if (isLock) {
        if (GameObject* cam = CameraObject.get()) {
            cam->transform().SetPosition(originPosition);
            cam->transform().SetEulerAngles(orginAngel);
        }
        InitCarShow();
        LockChange(nowSelectCar, false);
    }
    ChangeCustomze(nowSelectCar);
    AudioController::playSound(AUDIO_NAME::CarShow_Up);
    co_await engine::WaitForSeconds{PlayClip(CarMove, "CarMoveIn2")};

    // Step 3: the lock sign and the price once the car stands, unless a page without the car has
    // been opened over it meanwhile.
    const SHOPSTATE now = ShopMessenger::GetCurrentState();
    if (isLock && (now == SHOPSTATE::SHOP_MAIN_STATE || now == SHOPSTATE::CAR_MAIN_STATE)) {
        SetOn(LockCarFlag, true);
        ShowLockedPrice();
    }
    if (auto* arrows = LeftAndRightSelectCarButton.get()) arrows->setEnable(true);
    switching_ = false;
}

void ShopScreenManger::ShopBuyButtonUIOnClick() {
    // The buy button only shows for a car not owned; a second message must not charge twice.
    if (IsOwned(nowSelectCar)) return;
    // Exactly the price is enough: car 2 costs 80000, so 79999 coins bring up the coin tip and
    // 80000 buy it. An ownership value of 1 then becomes 1 | 4 = 5.
    const int price = CarTypePrice[nowSelectCar];
    if (GameManager::playerConis < price) {
        BuyCoinsTips();
        return;
    }
    // The car is written before the payment's flush, so both reach the disk together: a kill can
    // neither keep the coins nor lose the car.
    GameData::SaveOwnCar(GameData::ReadOwnCar() | CarTypeValue[nowSelectCar]);
    ShowMoneyChange(-price);
    SetOn(CarBuyBtnUI, true);
    SetOn(BuyBtn, false);
    ShowContinueLayout();
    SetOn(LockCarFlag, false);
    LockChange(nowSelectCar, false);
    // Unlocking lets touch, turning and PlaceCamera work again, and state 0 starts the slow turn
    // from the current angle.
    isLock = false;
    rotationType = 0;
}

// Empties the slot as well as destroying the object, because ShowSelectCar creates a car only
// where the slot is empty.
void ShopScreenManger::DropShownCar() {
    CarBodyMaterial[nowSelectCar].reset();
    CarTyreMaterial[nowSelectCar].reset();
    if (GameObject* shown = showCar[nowSelectCar].get()) engine::Destroy(shown);
    showCar[nowSelectCar].reset();
}

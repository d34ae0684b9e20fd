#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/Catalogue.h"
#include "core/EventState.h"
#include "core/GameData.h"
#include "core/SHOPSTATE.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/object/Object.h"
#include "engine/runtime/Routine.h"

namespace engine {
class Camera;
class GameObject;
class Material;
class ScreenText;
class Shader;
class Texture;
}  // namespace engine
class MySingleTouchPointButton;
class SelectCarButton;
class ShowNum;

// The shop scene's controller on "ShopUI": shows the page group of each shop state, and carries the
// car showcase (selection, purchase, orbit camera), the upgrade page and the customisation page.
// The card page and the coin-pack page are templates it creates when their states are entered.
class ShopScreenManger : public EventState {
public:
    static constexpr int MAX_CAR = Catalogue::kShopCars;
    // The stored ranges are GameData's.
    static constexpr int UPDATE_CUSTOMZE_COUNT = GameData::CUSTOMZE_OPTION_COUNT;
    static constexpr int UPGRADE_TYPE_COUNT = 5;
    static constexpr int UPDATE_GRADE_COUNT = GameData::MAX_UPGRADE_LEVEL;
    static constexpr int MAX_BET_NUM = GameData::MAX_BET_NUM;
    static constexpr int CAR_TABLE_COUNT = Catalogue::kCarModels; // rows of the car tables; the shop shows 0..7
    static constexpr int NUM_PAST = 5;
    static constexpr float LONGEST_PAST_TIME = 0.2f;

    using Obj = engine::Ref<engine::GameObject>;
    using TexturePtr = std::shared_ptr<engine::Texture>;

    ShopScreenManger();

    // ---- page groups and the money display (scene data) ----
    Obj CarMainUI, CarBuyBtnUI, CarStartBtnUI, UpgradeUI, CustomizeUI, CarInfoUI, SelectCarBtn;
    Obj MoneyShowObject;
    engine::Ref<ShowNum> MoneyShowNum;
    engine::Ref<MySingleTouchPointButton> AddMoneyBtn;
    Obj VideoAdsControlObject;

    bool inCashStateStyleAdd = false;
    // A modal dialog is open over the shop: the shop ignores its touches and only the back key
    // (which closes the prompt) is read.
    static inline bool isDialogState = false;
    Obj CashUI, CardUI, ShopTips, BuyCoinsTipsObject;
    engine::Ref<ShowNum> MyBet; // the bet, when the scene shows one

    // ---- car showcase ----
    static const std::array<std::string, CAR_TABLE_COUNT> strCarName;
    static const std::array<std::string, CAR_TABLE_COUNT> strCarBodyMaterial;
    static const std::array<std::string, CAR_TABLE_COUNT> strCarTyreMaterial;
    static const std::array<int, CAR_TABLE_COUNT> CarTypePrice;
    static const std::array<int, CAR_TABLE_COUNT> CarTypeValue;
    static const std::array<float, CAR_TABLE_COUNT> carBodyColor;
    static const std::array<float, CAR_TABLE_COUNT> carTyreColor;

    int nowSelectCar = 0;
    std::array<Obj, MAX_CAR> showCar;
    std::array<std::shared_ptr<engine::Material>, CAR_TABLE_COUNT> CarBodyMaterial, CarTyreMaterial;
    std::shared_ptr<engine::Shader> showBodyShader, showTyreShader, runBodyShader, runTyreShader;
    bool isLock = false;
    Obj CarMove, LockCarFlag;
    engine::Ref<ShowNum> BuyCarNeedMoneyNum;
    Obj BuyBtn, ContinueBtn, UpgradeBtn, CustomizeBtn;
    engine::Ref<SelectCarButton> LeftAndRightSelectCarButton;

    // ---- upgrade page ----
    // Coins the next level costs, [car][type][current level 0..3].
    static const std::array<std::array<std::array<int, UPDATE_GRADE_COUNT>, UPGRADE_TYPE_COUNT>, CAR_TABLE_COUNT>
        carTypeUpdateNeedMoneyLevel;
    // The value shown at levels 0..4, [car][type][level].
    static const std::array<std::array<std::array<float, UPDATE_GRADE_COUNT + 1>, UPGRADE_TYPE_COUNT>, CAR_TABLE_COUNT>
        carTypeUpdateShowLevel;

    std::vector<Obj> UpdatePerformanceObject; // 5 tabs
    Obj UpgradeFlagButtonUI;
    std::array<engine::Vector3, UPGRADE_TYPE_COUNT> UpgradeFlagPosition;
    std::vector<Obj> UpgradeProgress; // 4 level cells
    std::array<TexturePtr, 2> UpgradeProgressTexture; // bought, not bought
    Obj ItemName;
    std::array<TexturePtr, UPGRADE_TYPE_COUNT> UpgradeNameTexture;
    engine::Ref<engine::ScreenText> UpdateDesc;
    engine::Ref<MySingleTouchPointButton> UpdateBtn;
    engine::Ref<ShowNum> MoneyUpdateNeedDescNum;
    std::array<engine::Ref<ShowNum>, UPGRADE_TYPE_COUNT> carPerformancePar;
    int nowUpdateType = 0;
    int preSelectId = 0;
    std::string tempString;

    // ---- customisation page ----
    static const std::array<float, CAR_TABLE_COUNT> normalPaintColor;
    static const std::array<std::array<float, UPDATE_CUSTOMZE_COUNT>, CAR_TABLE_COUNT> paintColor;
    static const std::array<engine::Color, 10> windowsColor;

    std::vector<Obj> UpdateCustomObject; // 3 tabs
    Obj CustomizeFlagButtonUI;
    std::array<engine::Vector3, 3> CustomizeFlagPosition;
    std::vector<Obj> UpdateCustomize; // 5 option buttons
    std::array<TexturePtr, UPDATE_CUSTOMZE_COUNT> PaintsTexture, CustomizeDecalTexture, WindowsTexture;
    std::vector<Obj> UpCustomFlag; // 5 tick marks
    std::array<TexturePtr, UPDATE_CUSTOMZE_COUNT> CarDecalTexture;
    int nowUpdateCustomzeType = 0;

    // ---- orbit camera ----
    Obj CameraObject, lookCar;
    engine::Ref<engine::Camera> showCamera;
    engine::Vector3 originPosition{0.0f}, orginAngel{0.0f};
    float x = 0, y = 0, z = 0;
    float Ymin = 0, Ymax = 0;
    float distance = 0, originDistance = 0;
    int fingerId = -1;
    int rotationType = 0; // 0 turning by itself, 1 coasting, 2 pausing, 3 held by a finger
    float lastV = 100;
    float v = 0;
    float stopTime = 0;
    engine::Vector2 cancelVelocity{0.0f};
    std::array<engine::Vector2, NUM_PAST> prePosition{};
    std::array<float, NUM_PAST> preTime{-1, -1, -1, -1, -1};
    int mLastTouch = 0;

    // ---- pinch gestures ----
    engine::Vector2 prePosition1{0.0f}, prePosition2{0.0f};
    bool isGetInitPosition = false, isGetInitPosition1 = false;

    // ---- state changes ----
    void EnterShopState(SHOPSTATE state) override;
    void ExitShopState(SHOPSTATE state) override;

    // ---- handlers ----
    void ShopCarButtonUIOnClick();
    void ShopCustomizeButtonUIOnClick();
    void ShopUpgradeButtonUIOnClick();
    void ShopCashButtonUIOnClick();
    void MoneyAddIconUIOnClick();
    void ShopCardButtonUIOnClick();
    void ShopContinueButtonUIOnClick();
    void ShopBackButtonUIOnClick();
    void CoinsTipsBuyOnClick();
    void CoinsTipsNoOnClick();
    void SelectLeftButtonUIOnClick();
    void SelectRightButtonUIOnClick();
    void ShopBuyButtonUIOnClick();
    void TopSpeedButtonUIOnClick() { InitProgress(0); }
    void AccButtonUIOnClick() { InitProgress(1); }
    void NitroButtonUIOnClick() { InitProgress(2); }
    void HandlingButtonUIOnClick() { InitProgress(3); }
    void TyreButtonUIOnClick() { InitProgress(4); }
    void UpdateBtnOnClick();
    void PaintButtonUIOnClick() { InitCustome(0); }
    void DecalButtonUIOnClick() { InitCustome(1); }
    void WindowButtonUIOnClick() { InitCustome(2); }
    void UpdateCustomize1OnClick() { SelectCustomize(0); }
    void UpdateCustomize2OnClick() { SelectCustomize(1); }
    void UpdateCustomize3OnClick() { SelectCustomize(2); }
    void UpdateCustomize4OnClick() { SelectCustomize(3); }
    void UpdateCustomize5OnClick() { SelectCustomize(4); }
    void BetAddBtnOnClick();
    void BetSubBtnOnClick();

    // ---- money and prompt ----
    void ShowMoneyNum();
    void ShowMoneyChange(int num);
    void AddMoney() { ShowMoneyNum(); }
    void BuyCoinsTips();
    void ShowAdsButton(int type);
    void HideAdsButton();
    void DestoryGameobject(engine::GameObject* obj);
    void ShowShopTips();

    // ---- showcase ----
    void InitShader();
    void InitShowSelectCar();
    void EnterCarMainState();
    void LockChange(int selectCar, bool islock);
    void ResetPlayerCar();
    engine::Routine ShowSelectCar(int preSelect);
    bool isSwitching() const { return switching_; }
    // Car type t is owned when the stored bit set has its bit.
    static bool IsOwned(int carType);

    // ---- upgrades ----
    void InitProgress(int id);
    void SpecSelectButtton(int id, const std::vector<Obj>& UpdateObject);
    void ShowCarPerformancePar(int carType);
    // "Upgrade " + value(L) + unit + value(L + 1) + unit, for level 0..3.
    static std::string UpgradeSentence(int car, int type, int level);
    // The shortest decimal text of a float (200, 53, 0.5).
    static std::string ShortFloat(float f);

    // ---- customisation ----
    void ChangeCustomze(int selectCar);
    void InitCustome(int id);
    void ChangeCustomeTexture(int type);
    void SelectCustomize(int option);

    // ---- orbit camera ----
    void InitCarShow();
    bool Raycast(const engine::Vector2& inpos) const;
    void AddTheTouchPoint(const engine::Vector2& position);
    engine::Vector2 GetCurrentVeloity() const;
    void GetOneTouchEvent();
    void RotationCar();
    void PlaceCamera();
    // Lets go of the car when a page without the orbit takes over while a finger holds it: that
    // finger's release is never read there, and the car would stand frozen.
    void ReleaseCar();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void LeaveShop();
    void ReadStoredBet();
    void BringCustomizeBack();
    void BackKey(SHOPSTATE state);
    // The back key while a video dialog is open answers it; false when none is.
    bool AnswerVideoDialog();
    void PinchOpen();
    void PinchClose();
    void WheelZoom(bool fullScreen);
    void ShowContinueLayout();
    void ShowLockedPrice();
    void DropShownCar();
    engine::Vector3 customizeRest_{0.0f}; // where the options stand when no clip has moved them
    bool consumeSubscribed_ = false;
    bool switching_ = false; // a car switch runs; the arrows wait for it
};

// The shop's states, buttons, back key, money display, buy-coins prompt and the way out.
#include "shop/ShopScreenManger.h"

#include <algorithm>
#include <limits>

#include "core/GameData.h"
#include "core/GameManager.h"
#include "core/GameMode.h"
#include "core/LoadScence.h"
#include "core/SceneNames.h"
#include "core/ShopMessenger.h"
#include "engine/animation/Animation.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Scene.h"
#include "bridge/VideoAdsControl.h"
#include "shop/CardItemSrollView.h"
#include "shop/CardUI.h"
#include "shop/ShopTips.h"
#include "ui/AudioController.h"
#include "ui/MySingleTouchPointButton.h"
#include "ui/ShowNum.h"

using engine::Debug;
using engine::GameObject;
using engine::Input;
using engine::KeyCode;

namespace {

// An empty reference is passed over, so the state table can name parts that are not there.
void SetOn(const ShopScreenManger::Obj& g, bool on) {
    if (GameObject* o = g.get()) o->SetActiveRecursively(on);
}

// Reads the object's own switch, not whether its parents are on.
bool IsOn(const ShopScreenManger::Obj& g) {
    GameObject* o = g.get();
    return o && o->activeSelf();
}

void PlayClip(const ShopScreenManger::Obj& g, const char* clip) {
    if (GameObject* o = g.get())
        if (auto* anim = o->GetComponent<engine::Animation>()) anim->Play(clip);
}

// Clearing the reference as well lets the emptiness tests in EnterShopState and BuyCoinsTips
// create a new object next time.
void DestroyRef(ShopScreenManger::Obj& g) {
    if (GameObject* o = g.get()) engine::Destroy(o);
    g.reset();
}

// A page template created by name; a missing one logs and leaves the reference empty, so the next
// entry of the state tries again.
ShopScreenManger::Obj CreatePage(const char* name) {
    GameObject* page = engine::Instantiate(name);
    if (!page) Debug::LogWarning(std::string("[shop] the page '") + name + "' cannot be created");
    return ShopScreenManger::Obj(page);
}

}  // namespace

// Binds the message names to the handlers; a name must match its sender's spelling exactly.
// AddMoney can be reached both by message and through the ConsumeFinished subscription made in
// Start.
ShopScreenManger::ShopScreenManger() {
    OnMessage("ShopCarButtonUIOnClick", &ShopScreenManger::ShopCarButtonUIOnClick);
    OnMessage("ShopCustomizeButtonUIOnClick", &ShopScreenManger::ShopCustomizeButtonUIOnClick);
    OnMessage("ShopUpgradeButtonUIOnClick", &ShopScreenManger::ShopUpgradeButtonUIOnClick);
    OnMessage("ShopCashButtonUIOnClick", &ShopScreenManger::ShopCashButtonUIOnClick);
    OnMessage("MoneyAddIconUIOnClick", &ShopScreenManger::MoneyAddIconUIOnClick);
    OnMessage("ShopCardButtonUIOnClick", &ShopScreenManger::ShopCardButtonUIOnClick);
    OnMessage("ShopContinueButtonUIOnClick", &ShopScreenManger::ShopContinueButtonUIOnClick);
    OnMessage("ShopBackButtonUIOnClick", &ShopScreenManger::ShopBackButtonUIOnClick);
    OnMessage("CoinsTipsBuyOnClick", &ShopScreenManger::CoinsTipsBuyOnClick);
    OnMessage("CoinsTipsNoOnClick", &ShopScreenManger::CoinsTipsNoOnClick);
    OnMessage("SelectLeftButtonUIOnClick", &ShopScreenManger::SelectLeftButtonUIOnClick);
    OnMessage("SelectRightButtonUIOnClick", &ShopScreenManger::SelectRightButtonUIOnClick);
    OnMessage("ShopBuyButtonUIOnClick", &ShopScreenManger::ShopBuyButtonUIOnClick);
    OnMessage("TopSpeedButtonUIOnClick", &ShopScreenManger::TopSpeedButtonUIOnClick);
    OnMessage("AccButtonUIOnClick", &ShopScreenManger::AccButtonUIOnClick);
    OnMessage("NitroButtonUIOnClick", &ShopScreenManger::NitroButtonUIOnClick);
    OnMessage("HandlingButtonUIOnClick", &ShopScreenManger::HandlingButtonUIOnClick);
    OnMessage("TyreButtonUIOnClick", &ShopScreenManger::TyreButtonUIOnClick);
    OnMessage("UpdateBtnOnClick", &ShopScreenManger::UpdateBtnOnClick);
    OnMessage("PaintButtonUIOnClick", &ShopScreenManger::PaintButtonUIOnClick);
    OnMessage("DecalButtonUIOnClick", &ShopScreenManger::DecalButtonUIOnClick);
    OnMessage("WindowButtonUIOnClick", &ShopScreenManger::WindowButtonUIOnClick);
    OnMessage("UpdateCustomize1OnClick", &ShopScreenManger::UpdateCustomize1OnClick);
    OnMessage("UpdateCustomize2OnClick", &ShopScreenManger::UpdateCustomize2OnClick);
    OnMessage("UpdateCustomize3OnClick", &ShopScreenManger::UpdateCustomize3OnClick);
    OnMessage("UpdateCustomize4OnClick", &ShopScreenManger::UpdateCustomize4OnClick);
    OnMessage("UpdateCustomize5OnClick", &ShopScreenManger::UpdateCustomize5OnClick);
    OnMessage("BetAddBtnOnClick", &ShopScreenManger::BetAddBtnOnClick);
    OnMessage("BetSubBtnOnClick", &ShopScreenManger::BetSubBtnOnClick);
    OnMessage("AddMoney", &ShopScreenManger::AddMoney);

    // Indexed by upgrade type. Only the height differs, falling by about 0.16 from one type to the
    // next; x and z are shared.
    const float flagY[UPGRADE_TYPE_COUNT] = {0.8480744f, 0.6862311f, 0.5234699f, 0.3615382f, 0.200367f};
    for (int t = 0; t < UPGRADE_TYPE_COUNT; ++t) UpgradeFlagPosition[t] = {0.9340986f, flagY[t], 2.0f};
    const float customY[3] = {0.6892311f, 0.5264699f, 0.367382f};
    for (int t = 0; t < 3; ++t) CustomizeFlagPosition[t] = {0.9350986f, customY[t], 2.0f};
}

// ---- lifecycle ----

void ShopScreenManger::OnEnable() { ShopMessenger::AddListener(this); }

void ShopScreenManger::OnDisable() { ShopMessenger::RemoveListener(this); }

void ShopScreenManger::Start() {
    isDialogState = false;
    CardItemSrollView::isDialogState = false;
    GameManager::currentScence = 0;
    // Taken before the first state is entered, and so before the full-screen clips can move the
    // page. BringCustomizeBack returns the page to this position.
    if (GameObject* page = CustomizeUI.get()) customizeRest_ = page->transform().localPosition();
    InitShader();
    InitCarShow();
    InitShowSelectCar();
    ChangeCustomze(nowSelectCar);
    // Comes after the car set-up calls, because entering a state already uses nowSelectCar for the
    // performance figures and the lock. A nonzero inShopType starts on the car page, 0 on the
    // shop's main page.
    ShopMessenger::EnterState(GameManager::inShopType != 0 ? SHOPSTATE::CAR_MAIN_STATE : SHOPSTATE::SHOP_MAIN_STATE);
    ShowMoneyNum();
    AudioController::playSound(AUDIO_NAME::Music_Menu);
    AudioController::playSound(AUDIO_NAME::CarShow_Up);
    // The lambda holds this, so the subscription must not outlive the object; OnDestroy removes it
    // by the same key.
    GameManager::ConsumeFinished.Add(this, [this] { AddMoney(); });
    consumeSubscribed_ = true;
    GameManager::DisableFeatureView();
}

void ShopScreenManger::OnDestroy() {
    // The flag keeps an object whose Start never ran from removing a subscription it did not make.
    if (consumeSubscribed_) GameManager::ConsumeFinished.Remove(this);
    consumeSubscribed_ = false;
}

// ---- state tables ----

void ShopScreenManger::EnterShopState(SHOPSTATE state) {
    // Only these three states read the car gestures in Update. In the others the finger's lift
    // would go unread, so the car is let go on entry.
    if (state != SHOPSTATE::CAR_MAIN_STATE && state != SHOPSTATE::CAR_CUSTOME_STASE &&
        state != SHOPSTATE::CAR_FULLSCREEN_SHOW_STATE)
        ReleaseCar();
    switch (state) {
        case SHOPSTATE::SHOP_MAIN_STATE:  // left by the start buttons, or back to the menu
            ShowAdsButton(0);
            SetOn(CarInfoUI, true);
            ShowCarPerformancePar(nowSelectCar);
            SetOn(CarMainUI, true);
            SetOn(CarBuyBtnUI, false);
            SetOn(UpgradeUI, false);
            SetOn(CustomizeUI, false);
            SetOn(SelectCarBtn, false);
            // A car that is not owned shows its lock and price on this page too. isLock also keeps
            // a pinch or the wheel from opening the full-screen view.
            if (!IsOwned(nowSelectCar)) {
                isLock = true;
                SetOn(LockCarFlag, true);
                LockChange(nowSelectCar, false);
                ShowLockedPrice();
            }
            break;
        case SHOPSTATE::CAR_MAIN_STATE:  // left by the page buttons, continue or back
            ShowAdsButton(0);
            EnterCarMainState();
            break;
        case SHOPSTATE::CAR_CUSTOME_STASE:  // left by back to the car page
            ShowAdsButton(0);
            preSelectId = 0;
            SetOn(CarMainUI, true);
            SetOn(CarBuyBtnUI, false);
            SetOn(UpgradeUI, false);
            SetOn(CarStartBtnUI, false);
            SetOn(SelectCarBtn, false);
            SetOn(CarInfoUI, true);
            SetOn(CustomizeUI, true);
            InitCustome(0);
            break;
        case SHOPSTATE::CAR_UPGRADE_STATE:  // left by back to the car page or the coin icon
            ShowAdsButton(1);
            preSelectId = 0;
            SetOn(CarMainUI, true);
            SetOn(CarBuyBtnUI, false);
            SetOn(CustomizeUI, false);
            SetOn(CarStartBtnUI, false);
            SetOn(SelectCarBtn, false);
            SetOn(UpgradeUI, true);
            // The holder still reports the state being left.
            if (ShopMessenger::GetCurrentState() == SHOPSTATE::CASH_STATE) {
                // Coming back from the coin page keeps the upgrade type that was being looked at;
                // from elsewhere the page starts at type 0. This works only while the holder has
                // not yet moved on to the new state.
                InitProgress(nowUpdateType);
            } else {
                nowUpdateType = 0;
                InitProgress(0);
            }
            break;
        case SHOPSTATE::CASH_STATE:  // left by back
            ShowAdsButton(0);
            // The icon leads to this very page, so it is off while the page is open; ExitShopState
            // switches it on again.
            if (auto* b = AddMoneyBtn.get()) b->setEnable(false);
            SetOn(CarInfoUI, true);
            SetOn(CarMainUI, false);
            // The lock sign belongs to the car pages, not to the page over them.
            SetOn(LockCarFlag, false);
            // Built on entry and destroyed in ExitShopState, so the page lasts only as long as its
            // state. If creation fails, the state is still entered, without a page.
            if (!CashUI) CashUI = CreatePage("CashUI");
            AudioController::playSound(AUDIO_NAME::Shop_Page);
            break;
        case SHOPSTATE::CARD_STATE:  // left by back or the card page's continue
            HideAdsButton();
            SetOn(CarInfoUI, false);
            SetOn(CarMainUI, false);
            SetOn(LockCarFlag, false);
            if (!CardUI) CardUI = CreatePage("CardUI");
            // With a nonzero inShopType the ads button stays hidden here; otherwise it is shown at
            // its type 0 place.
            if (GameManager::inShopType != 0) HideAdsButton();
            else ShowAdsButton(0);
            break;
        case SHOPSTATE::CAR_FULLSCREEN_SHOW_STATE:  // left by a closing pinch or back
            HideAdsButton();
            PlayClip(CarInfoUI, "CarInfoUIOut");
            // Only a button that is on slides out. ExitShopState makes the same test, so a button
            // whose switch has not changed slides back in.
            if (IsOn(CarBuyBtnUI)) PlayClip(CarBuyBtnUI, "ShopCarBuyBtnOut");
            if (IsOn(CarStartBtnUI)) PlayClip(CarStartBtnUI, "ShopCarBuyBtnOut");
            PlayClip(MoneyShowObject, "MoneyShowOut");
            PlayClip(CustomizeUI, "CustomizeShowItemOut");
            SetOn(SelectCarBtn, false);
            break;
        case SHOPSTATE::NULL_STATE:
            break;
    }
}

// The full-screen view slides the options out even when their page is off; without this they stay
// off screen for the rest of the visit.
void ShopScreenManger::BringCustomizeBack() {
    GameObject* page = CustomizeUI.get();
    if (!page) return;
    auto* anim = page->GetComponent<engine::Animation>();
    // The clip is used only when the page is really on and Play accepts it. Otherwise a running
    // clip is stopped first, so that it cannot move the page away from the rest position set
    // below.
    if (page->activeInHierarchy() && anim && anim->Play("CustomizeShowItemIn")) return;
    if (anim) anim->Stop();
    page->transform().SetLocalPosition(customizeRest_);
}

void ShopScreenManger::ExitShopState(SHOPSTATE state) {
    switch (state) {
        case SHOPSTATE::CAR_FULLSCREEN_SHOW_STATE:
            rotationType = 0;
            // Each clip played on entering the full-screen view has its counterpart here. A part
            // added to one side needs the other as well, or it stays off screen.
            PlayClip(CarInfoUI, "CarInfoUIIn");
            if (IsOn(CarBuyBtnUI)) PlayClip(CarBuyBtnUI, "ShopCarBuyBtnIn");
            if (IsOn(CarStartBtnUI)) PlayClip(CarStartBtnUI, "ShopCarBuyBtnIn");
            PlayClip(MoneyShowObject, "MoneyShowIn");
            SetOn(SelectCarBtn, true);
            BringCustomizeBack();
            break;
        case SHOPSTATE::CARD_STATE:
            DestroyRef(ShopTips);
            // The next visit builds a new page, whose Start reads the slots, the bet and the coins
            // from the store again.
            DestroyRef(CardUI);
            break;
        case SHOPSTATE::CASH_STATE:
            if (auto* b = AddMoneyBtn.get()) b->setEnable(true);
            DestroyRef(CashUI);
            break;
        default:
            break;
    }
}

// ---- per frame ----

void ShopScreenManger::Update() {
    RotationCar();
    const bool back = Input::GetKeyDown(KeyCode::Escape);
    if (isDialogState) {
        // While a prompt is up, back answers it and does not leave the state. An open video dialog
        // gets the key first; only when there is none does the key count as No to the coin prompt.
        if (back && !AnswerVideoDialog()) CoinsTipsNoOnClick();
        // Keeps touches and the wheel from reaching the car behind the prompt.
        return;
    }
    // The row is the state at the start of the step, even when a gesture changes it.
    const SHOPSTATE state = ShopMessenger::GetCurrentState();
    switch (state) {
        case SHOPSTATE::CAR_MAIN_STATE:
        case SHOPSTATE::CAR_CUSTOME_STASE:
            GetOneTouchEvent();
            PinchOpen();
            // The pinch may just have opened the full-screen view; a wheel turn in the same frame
            // must not then act for the state already left.
            if (ShopMessenger::GetCurrentState() == state) WheelZoom(false);
            break;
        case SHOPSTATE::CAR_FULLSCREEN_SHOW_STATE:
            GetOneTouchEvent();
            PinchClose();
            // The same guard for closing: after a pinch has gone back, the wheel must not call
            // EnterPreState a second time.
            if (ShopMessenger::GetCurrentState() == state) WheelZoom(true);
            break;
        default:
            break;
    }
    if (back) BackKey(state);
}

// With inShopType 0, back leads from the car page to the shop's main page and from there to the
// menu. With any other value the car page is where the shop opened, so back leaves the shop
// directly.
void ShopScreenManger::BackKey(SHOPSTATE state) {
    switch (state) {
        case SHOPSTATE::SHOP_MAIN_STATE: LeaveShop(); break;
        case SHOPSTATE::CAR_MAIN_STATE:
            if (GameManager::inShopType == 0) ShopMessenger::EnterState(SHOPSTATE::SHOP_MAIN_STATE);
            else LeaveShop();
            break;
        case SHOPSTATE::CAR_CUSTOME_STASE:
        case SHOPSTATE::CAR_UPGRADE_STATE: ShopMessenger::EnterState(SHOPSTATE::CAR_MAIN_STATE); break;
        case SHOPSTATE::CASH_STATE:
            // The flag tells how the coin page was opened: from the coin icon or the prompt, back
            // returns to the state before it; from the shop's coin button it goes to the main
            // page.
            if (inCashStateStyleAdd) ShopMessenger::EnterPreState();
            else ShopMessenger::EnterState(SHOPSTATE::SHOP_MAIN_STATE);
            break;
        case SHOPSTATE::CARD_STATE:
            ShopMessenger::EnterState(GameManager::inShopType != 0 ? SHOPSTATE::CAR_MAIN_STATE
                                                                   : SHOPSTATE::SHOP_MAIN_STATE);
            // The key does not pass through the card page's own back handler, so the bet and slots
            // are stored here as that handler does.
            GameData::SaveBetCoins(GameManager::playerBetNum);
            GameData::SaveCarBox();
            break;
        case SHOPSTATE::CAR_FULLSCREEN_SHOW_STATE: ShopMessenger::EnterPreState(); break;
        case SHOPSTATE::NULL_STATE: break;
    }
}

void ShopScreenManger::PinchOpen() {
    // Two touches are needed before GetTouch(1) may be read. A locked car has no full-screen view.
    if (Input::touchCount() < 2 || isLock) return;
    const engine::Touch t0 = Input::GetTouch(0), t1 = Input::GetTouch(1);
    if (!isGetInitPosition) {
        prePosition1 = t0.position;
        prePosition2 = t1.position;
        isGetInitPosition = true;
    }
    if (t0.phase == engine::TouchPhase::Moved || t1.phase == engine::TouchPhase::Moved) {
        const engine::Vector2 d0 = prePosition1 - prePosition2, d1 = t0.position - t1.position;
        // Squared distances sort the same way as distances and need no root. Fingers 100 px apart
        // that spread to 120 px give 10000 against 14400, and the view opens.
        const float before = glm::dot(d0, d0), now = glm::dot(d1, d1);
        isGetInitPosition = false;
        if (before < now) ShopMessenger::EnterState(SHOPSTATE::CAR_FULLSCREEN_SHOW_STATE);
    }
    prePosition1 = t0.position;
    prePosition2 = t1.position;
}

void ShopScreenManger::PinchClose() {
    if (Input::touchCount() < 2) return;
    const engine::Touch t0 = Input::GetTouch(0), t1 = Input::GetTouch(1);
    if (!isGetInitPosition1) {
        prePosition1 = t0.position;
        prePosition2 = t1.position;
        isGetInitPosition1 = true;
    }
    if (t0.phase == engine::TouchPhase::Moved || t1.phase == engine::TouchPhase::Moved) {
        const engine::Vector2 d0 = prePosition1 - prePosition2, d1 = t0.position - t1.position;
        const float before = glm::dot(d0, d0), now = glm::dot(d1, d1);
        isGetInitPosition1 = false;
        // The 5 is in squared units, so the movement needed depends on the gap: from 100 to 99 px
        // the drop is 199 and the view closes, while from 3 to 2.5 px it is 2.75 and the view
        // stays.
        if (before - now > 5.0f) ShopMessenger::EnterPreState();
    }
    prePosition1 = t0.position;
    prePosition2 = t1.position;
}

// The desktop's pinch: the wheel turned away over the car spreads into the full-screen view, turned
// back it closes it.
void ShopScreenManger::WheelZoom(bool fullScreen) {
    const float notches = Input::mouseScrollDelta().y;
    // Testing the wheel first spares the ray in frames where it did not turn.
    if (notches == 0.0f || !Raycast(Input::mousePosition())) return;
    if (fullScreen) {
        if (notches < 0.0f) ShopMessenger::EnterPreState();
    } else if (notches > 0.0f && !isLock) {
        ShopMessenger::EnterState(SHOPSTATE::CAR_FULLSCREEN_SHOW_STATE);
    }
}

void ShopScreenManger::LeaveShop() {
    if (GameMode::GetGameMode() == GameMode::Mode::ONLINE_MATCH) GameManager::LeaveRoom(); // no match behind the menu
    GameManager::mainMenuState = GameManager::mainInShopState;
    // Stored before the scene change is asked for.
    GameData::Save();
    LoadScence::GoTo(Scenes::kMainMenu);
}

// ---- handlers ----

void ShopScreenManger::ShopCarButtonUIOnClick() { ShopMessenger::EnterState(SHOPSTATE::CAR_MAIN_STATE); }

void ShopScreenManger::ShopCustomizeButtonUIOnClick() {
    // The test sits in the button's handler, not in EnterShopState, so another way into this state
    // would need it as well. A refused tap leaves the state unchanged.
    if (GameManager::isGalaxyY()) {
        GameManager::CallToatst("Sorry!, This option is not supported on this device");
        return;
    }
    ShopMessenger::EnterState(SHOPSTATE::CAR_CUSTOME_STASE);
}

void ShopScreenManger::ShopUpgradeButtonUIOnClick() { ShopMessenger::EnterState(SHOPSTATE::CAR_UPGRADE_STATE); }

void ShopScreenManger::ShopCashButtonUIOnClick() {
    // Set before the state is entered, because both ways back read it to choose where to go.
    inCashStateStyleAdd = false;
    ShopMessenger::EnterState(SHOPSTATE::CASH_STATE);
}

void ShopScreenManger::MoneyAddIconUIOnClick() {
    inCashStateStyleAdd = true;
    ShopMessenger::EnterState(SHOPSTATE::CASH_STATE);
}

void ShopScreenManger::ShopCardButtonUIOnClick() { ShopMessenger::EnterState(SHOPSTATE::CARD_STATE); }

// Outside online matches this runs twice on the way to a race: on the car page it opens the card
// page, and the card page's own button sends it again to start the race. An online match skips the
// cards and goes on to InvitePlayer or StartQuickName, depending on onlineType.
void ShopScreenManger::ShopContinueButtonUIOnClick() {
    // The button only shows for an owned car; a message from elsewhere must not race a locked one.
    if (!IsOwned(nowSelectCar)) {
        Debug::LogWarning("[shop] continue ignored: car " + std::to_string(nowSelectCar) + " is not owned");
        return;
    }
    // Stored before the paths part, so the card page, the online match and the race all follow a
    // saved choice.
    GameData::SaveSelectCar(nowSelectCar);
    if (ShopMessenger::GetCurrentState() == SHOPSTATE::CAR_MAIN_STATE) {
        if (GameMode::GetGameMode() != GameMode::Mode::ONLINE_MATCH) {
            ShopMessenger::EnterState(SHOPSTATE::CARD_STATE);
            return;
        }
        GameManager::DisableFeatureView();
        if (GameManager::onlineType != 0) GameManager::InvitePlayer();
        else GameManager::StartQuickName();
        return;
    }
    // Reached from states other than the car page. It has to run before GoTo, which reads
    // nextLoadScence.
    GameManager::GoRaceIng();  // names the race's track as the loader's target
    GameData::Save();
    DropShownCar();
    LoadScence::GoTo(GameManager::nextLoadScence);
}

void ShopScreenManger::ShopBackButtonUIOnClick() {
    switch (ShopMessenger::GetCurrentState()) {
        case SHOPSTATE::CASH_STATE:
            // Unlike the back key, the button leads to the car page.
            if (inCashStateStyleAdd) ShopMessenger::EnterPreState();
            else ShopMessenger::EnterState(SHOPSTATE::CAR_MAIN_STATE);
            break;
        // The other states share the key's handling, including the saves made on leaving the card
        // page.
        default: BackKey(ShopMessenger::GetCurrentState()); break;
    }
}

// ---- money and prompt ----

void ShopScreenManger::ShowMoneyNum() {
    // Read from the store each time, so coins changed by another page, such as the card page, are
    // picked up before the next price check here.
    GameManager::playerConis = GameData::ReadCoins();
    if (auto* num = MoneyShowNum.get())
        num->show("$" + std::to_string(GameManager::playerConis), 3, ShowNum::NumberAlignment::Left);
}

void ShopScreenManger::ShowMoneyChange(int num) {
    // Added in a wider type, so the limits below see the true sum: 2147483647 plus 100 is held at
    // 2147483647. With 50 coins, a change of -100 stores 0, whereas the card page's method of the
    // same name refuses such a change.
    long long coins = static_cast<long long>(GameManager::playerConis) + num;
    // A payment never takes the coins below 0; the callers check the price first.
    if (coins < 0) {
        Debug::LogWarning("[shop] a change of " + std::to_string(num) + " would leave " + std::to_string(coins) +
                          " coins; keeping 0");
        coins = 0;
    }
    GameManager::playerConis = static_cast<int>(std::min<long long>(coins, std::numeric_limits<int>::max()));
    GameData::SaveConis(GameManager::playerConis);
    // Has to follow the save, since it reads the coins back from the store.
    ShowMoneyNum();
}

void ShopScreenManger::BuyCoinsTips() {
    GameData::SaveCarBox();
    // The two flags go up and down together: the first leaves Update only the back key to handle,
    // the second holds the page's touch buttons such as the arrows.
    isDialogState = true;
    MySingleTouchPointButton::isDialogState = true;
    // An open prompt is kept, so asking again does not stack a second one.
    if (!BuyCoinsTipsObject) BuyCoinsTipsObject = CreatePage("BuyCoinsTips");
    if (!BuyCoinsTipsObject) {
        // No prompt on screen to close: the shop must not stay locked.
        isDialogState = false;
        MySingleTouchPointButton::isDialogState = false;
    }
}

void ShopScreenManger::CoinsTipsBuyOnClick() {
    DestroyRef(BuyCoinsTipsObject);
    // All three flags are lowered before the coin page is entered, so that it opens ready for
    // input. The card list's flag is among them because a tap on a card may have raised it.
    isDialogState = false;
    MySingleTouchPointButton::isDialogState = false;
    CardItemSrollView::isDialogState = false;
    // Makes back from the coin page return to the page the player came from, not to a fixed one.
    inCashStateStyleAdd = true;
    ShopMessenger::EnterState(SHOPSTATE::CASH_STATE);
}

bool ShopScreenManger::AnswerVideoDialog() {
    // A video dialog closes as its OK does and clears the flags itself; left open under cleared
    // flags it would stand over a shop that takes input again.
    GameObject* ads = VideoAdsControlObject.get();
    auto* video = ads ? ads->GetComponent<VideoAdsControl>() : nullptr;
    // False when there is no ads object or its control reports no open dialog; Update then closes
    // the coin prompt instead.
    return video && video->AnswerOpenDialog();
}

void ShopScreenManger::CoinsTipsNoOnClick() {
    isDialogState = false;
    MySingleTouchPointButton::isDialogState = false;
    // A card that costs more than the purse holds raised this flag; left up, the list would
    // neither scroll nor take taps.
    CardItemSrollView::isDialogState = false;
    DestroyRef(BuyCoinsTipsObject);
    // The card page opens the same prompt on its own; once the flags are down it must go too, or
    // it stays over the pages while the shop takes input again.
    if (GameObject* page = CardUI.get())
        if (auto* cards = page->GetComponent<::CardUI>()) DestroyRef(cards->BuyCoinsTipsObject);
}

void ShopScreenManger::ShowAdsButton(int type) {
    GameObject* ads = VideoAdsControlObject.get();
    if (!ads) return;
    ads->SetActiveRecursively(true);
    // Type 0 places the button at x 0.88 and any other type at 0.78, at the same height. The
    // upgrade page is the state that asks for the second place.
    ads->transform().SetLocalPosition(type == 0 ? engine::Vector3(0.88f, 0.92f, 0) : engine::Vector3(0.78f, 0.92f, 0));
}

void ShopScreenManger::HideAdsButton() { SetOn(VideoAdsControlObject, false); }

void ShopScreenManger::DestoryGameobject(GameObject* obj) {
    // Takes a plain pointer and clears nothing, so a caller that keeps a reference uses DestroyRef
    // instead.
    if (obj) engine::Destroy(obj);
}

void ShopScreenManger::ShowShopTips() {
    // The card page's first-time tips, without a page to hang them on.
    if (GameData::ReadShowTutorials(0)) return;
    if (!ShopTips) ShopTips = CreatePage("ShopTips");
    else SetOn(ShopTips, true);
    GameData::SaveShowTutorials(1);
}

// The record may still hold the last race's bet, which the race set-up took off the store.
void ShopScreenManger::ReadStoredBet() { GameData::ReadBetCoins(); }

void ShopScreenManger::BetAddBtnOnClick() {
    ReadStoredBet();
    if (GameManager::playerBetNum >= MAX_BET_NUM) return;
    // With 250 coins and a stored bet of 300, one tap gives a bet of 400 and 150 coins. Below 100
    // coins the prompt opens and the bet stays as it was.
    if (GameManager::playerConis < 100) {
        BuyCoinsTips();
        return;
    }
    // The bet is stored before the payment's flush, so the coins that left the purse are never lost.
    GameManager::playerBetNum += 100;
    GameData::SaveBetCoins(GameManager::playerBetNum);
    ShowMoneyChange(-100);
    if (auto* num = MyBet.get())
        num->show("$" + std::to_string(GameManager::playerBetNum), 3, ShowNum::NumberAlignment::Left);
}

void ShopScreenManger::BetSubBtnOnClick() {
    ReadStoredBet();
    // Less than one step cannot be taken back, which keeps the bet from going below 0. A bet of
    // 100 becomes 0 and returns 100 coins; a further tap changes nothing.
    if (GameManager::playerBetNum >= 100) {
        GameManager::playerBetNum -= 100;
        GameData::SaveBetCoins(GameManager::playerBetNum);
        ShowMoneyChange(100);
    }
    // Drawn even when no step was taken, because the read at the top may have changed the bet
    // since it was last shown.
    if (auto* num = MyBet.get())
        num->show("$" + std::to_string(GameManager::playerBetNum), 3, ShowNum::NumberAlignment::Left);
}

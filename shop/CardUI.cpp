/*
 * Keeps the card slots, the bet and the purse in step: a tap changes the values held by
 * GameManager, stores them through GameData and redraws the number or icon concerned. The messages
 * named in the constructor start this work; filling and emptying a slot go through Equip and
 * Unequip, and coins move both ways through ShowMoneyChange. Start loads the stored bet, slots and
 * coins first, since the handlers compare prices and limits with GameManager's copies. When the
 * purse cannot cover a card or a bet step, the buy-coins prompt opens.
 */
#include "shop/CardUI.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "bridge/BuyCoinsTips.h"
#include "core/GameData.h"
#include "core/GameManager.h"
#include "core/ShopMessenger.h"
#include "engine/object/GameObject.h"
#include "engine/render/ScreenImage.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Message.h"
#include "engine/runtime/Scene.h"
#include "ui/AudioController.h"
#include "ui/MySingleTouchPointButton.h"
#include "ui/ShowNum.h"

using engine::GameObject;
using GM = GameManager;

// The strings must match what the senders use, letter for letter; the first, for instance, is
// CardItemSrollView's kickName.
CardUI::CardUI() {
    OnMessage("CardItemOnClick", &CardUI::CardItemOnClick);
    OnMessage("Box1UIOnClick", &CardUI::Box1UIOnClick);
    OnMessage("Box2UIOnClick", &CardUI::Box2UIOnClick);
    OnMessage("Box3UIOnClick", &CardUI::Box3UIOnClick);
    OnMessage("BetAddBtnOnClick", &CardUI::BetAddBtnOnClick);
    OnMessage("BetSubBtnOnClick", &CardUI::BetSubBtnOnClick);
    OnMessage("ShopBackButtonUIOnClick", &CardUI::ShopBackButtonUIOnClick);
    OnMessage("ShopContinueButtonUIOnClick", &CardUI::ShopContinueButtonUIOnClick);
}

void CardUI::OnEnable() { ShopMessenger::AddListener(this); }
void CardUI::OnDisable() { ShopMessenger::RemoveListener(this); }

void CardUI::Start() {
    GameObject* money = GameObject::Find("MoneyShowNum");
    ShopUI = GameObject::Find("ShopUI");
    if (money)
        if (ShowNum* shown = money->GetComponent<ShowNum>()) {
            // The shop's coin display takes over; the page's own one would show a second purse.
            if (MoneyShowNum && MoneyShowNum.get() != shown) MoneyShowNum->gameObject().SetActiveRecursively(false);
            // Also fills an empty reference, so every later ShowMoneyNum writes to the shop's
            // display.
            MoneyShowNum = shown;
        }
    // The page stores the bet it shows, so a damaged stored bet is mended once the page is open.
    GameData::ReadBetCoins();
    GameData::SaveBetCoins(GM::playerBetNum);
    ShowBetNum();
    if (GM::inShopType != 0) {
        ShowShopTips();
    } else {
        // From the main menu the page only manages cards.
        if (BetUI) BetUI->SetActiveRecursively(false);
        if (CardContinueBtn) CardContinueBtn->SetActiveRecursively(false);
    }
    InitCarBox();
    // The purse the page charges is the stored one, shown on the page's own display too.
    ShowMoneyNum();
}

// Both fills and empties a slot's image: a card of -1, or one past the end of CardIcon, clears the
// texture.
void CardUI::SetSlotIcon(int slot, int card) {
    if (slot < 0 || slot >= static_cast<int>(BoxCardIcon.size())) return;
    GameObject* icon = BoxCardIcon[static_cast<size_t>(slot)].get();
    auto* img = icon ? icon->GetComponent<engine::ScreenImage>() : nullptr;
    if (!img) return;
    if (card >= 0 && static_cast<size_t>(card) < CardIcon.size()) img->texture = CardIcon[static_cast<size_t>(card)];
    else img->texture.reset();
}

// Counts the total again from zero, so a second run adds no card twice. Mended slots change in
// GM::carBox and reach the store with the next SaveCarBox. Stored slots of 3, 3 and 12 become 3,
// -1 and -1, with a total of 5000.
void CardUI::InitCarBox() {
    GM::cardCostAll = 0;
    GameData::ReadCarBox();
    for (int slot = 0; slot < GM::CAR_BOX_COUNT; ++slot) {
        int& card = GM::carBox[static_cast<size_t>(slot)];
        if (card != -1 && !CardTable::Valid(card)) {
            engine::Debug::LogWarning("[shop] card " + std::to_string(card) + " in slot " + std::to_string(slot) +
                                      " is unknown; the slot is emptied");
            card = -1;
        }
        // A card twice in the slots would take effect twice in the race; only its first slot counts.
        for (int earlier = 0; earlier < slot && card != -1; ++earlier) {
            // The earlier slots are already mended here. As card is a reference, emptying it also
            // ends this loop through its condition.
            if (GM::carBox[static_cast<size_t>(earlier)] != card) continue;
            engine::Debug::LogWarning("[shop] card " + std::to_string(card) + " is in slots " + std::to_string(earlier) +
                                      " and " + std::to_string(slot) + "; the second is emptied");
            card = -1;
        }
        SetSlotIcon(slot, card);
        // Price gives 0 for -1, so an empty slot adds nothing.
        GM::cardCostAll += Price(card);
    }
    ShowCardCost();
}

void CardUI::ShowCardCost() {
    if (ShowCardAllCost) ShowCardAllCost->show("$" + std::to_string(GM::cardCostAll), 3, ShowNum::NumberAlignment::Left);
}

void CardUI::ShowBetNum() {
    if (MyBet) MyBet->show("$" + std::to_string(GM::playerBetNum), 3, ShowNum::NumberAlignment::Left);
}

void CardUI::ShowMoneyNum() {
    // Reloads the purse from the store, so the number shown is the one the price checks use. A
    // change has to be saved before this call, or the old amount comes back.
    GM::playerConis = GameData::ReadCoins();
    if (MoneyShowNum) MoneyShowNum->show("$" + std::to_string(GM::playerConis), 3, ShowNum::NumberAlignment::Left);
}

bool CardUI::ShowMoneyChange(int num) {
    // Added in 64 bits, so the sum cannot overflow before it is checked. With 300 coins a change
    // of -500 gives -200 and is refused with nothing stored; 2147483600 coins plus 100 end at
    // 2147483647.
    const std::int64_t wanted = static_cast<std::int64_t>(GM::playerConis) + num;
    if (wanted < 0) {
        engine::Debug::LogWarning("[shop] a change of " + std::to_string(num) + " coins would leave " +
                                  std::to_string(wanted) + "; refused");
        return false;
    }
    // Past the int range this cast gives no usable number; the branch below replaces it before it
    // is stored.
    int coins = static_cast<int>(wanted);
    if (wanted > std::numeric_limits<int>::max()) {
        engine::Debug::LogWarning("[shop] coins at the store's limit after a change of " + std::to_string(num));
        coins = std::numeric_limits<int>::max();
    }
    GM::playerConis = coins;
    GameData::SaveConis(GM::playerConis);
    ShowMoneyNum();
    return true;
}

// The leading :: is needed inside, because the method hides the class of the same name. The first
// flag makes CardItemOnClick return early, the second holds the page's arrows, and an existing
// prompt is used again instead of a second being created.
void CardUI::BuyCoinsTips() {
    GameData::SaveCarBox();
    ::BuyCoinsTips::SetShopDialogState(true);
    MySingleTouchPointButton::isDialogState = true;
    if (!BuyCoinsTipsObject) BuyCoinsTipsObject = engine::Instantiate("BuyCoinsTips");
}

// The slots are stored before the payment's flush, so a card and its coins always reach the disk
// together: a kill can neither keep a refunded card nor lose a paid one.
bool CardUI::Equip(int slot, int id) {
    // Tested before anything is written, so the payment below cannot be refused once the slot is
    // stored.
    if (GM::playerConis < Price(id)) return false;
    // The slot is used as an index unchecked; callers must pass one inside the box.
    GM::carBox[static_cast<size_t>(slot)] = id;
    GameData::SaveCarBox();
    ShowMoneyChange(-Price(id));
    SetSlotIcon(slot, id);
    GM::cardCostAll += Price(id);
    ShowCardCost();
    return true;
}

void CardUI::Unequip(int slot) {
    int& card = GM::carBox[static_cast<size_t>(slot)];
    // Taken before the slot is overwritten, since card refers to the slot itself and -1 has no
    // price. Emptying a slot with card 2 returns 2500 coins and takes 2500 off the total.
    const int refund = CardTable::Valid(card) ? Price(card) : 0;
    SetSlotIcon(slot, -1);
    card = -1;
    GameData::SaveCarBox();
    if (refund > 0) {
        GM::cardCostAll -= refund;
        ShowMoneyChange(refund);
    }
    ShowCardCost();
}

void CardUI::CardItemOnClick(int id) {
    if (!CardTable::Valid(id)) {
        engine::Debug::LogWarning("[shop] tap on unknown card " + std::to_string(id) + " ignored");
        return;
    }
    if (::BuyCoinsTips::ShopDialogState()) return;
    int k = id;
    // The result picks the case: a slot in range takes the card, -1 empties slot k, and any other
    // value replaces a card. The copy k keeps id intact for the prices.
    const int slot = GM::GetBoxEmpty(k);
    if (ShopTips) engine::SendMessage(ShopTips.get(), "CardContentCloseBtnTipsOnClick");
    if (slot >= 0 && slot < GM::CAR_BOX_COUNT) {
        AudioController::playSound(AUDIO_NAME::Card_Equip);
        if (GM::playerConis < Price(id)) {
            // Lowered again by the shop's CoinsTipsBuyOnClick or CoinsTipsNoOnClick.
            CardItemSrollView::isDialogState = true;
            BuyCoinsTips();
            return;
        }
        if (!Equip(slot, id)) return;
    } else if (slot == -1) {
        if (k < 0 || k >= GM::CAR_BOX_COUNT) return;
        Unequip(k);
        AudioController::playSound(AUDIO_NAME::Card_Unload);
    } else {
        // repalceID is a public field, so it is brought into range before it serves as an index.
        repalceID = std::clamp(repalceID, 0, GM::CAR_BOX_COUNT - 1);
        AudioController::playSound(AUDIO_NAME::Card_Unload);
        // The refund comes first and counts towards the new price: with 1000 coins, replacing card
        // 2 (2500) by card 6 (2000) leaves 1500.
        Unequip(repalceID);
        if (GM::playerConis < Price(id)) {
            BuyCoinsTips();
            return;
        }
        if (!Equip(repalceID, id)) return;
        // Moves on only after a successful replacement, so full slots are replaced in turn: 0, 1,
        // 2, then 0 again.
        repalceID = (repalceID + 1) % GM::CAR_BOX_COUNT;
    }
    GameData::SaveCarBox();
}

void CardUI::BoxClick(int slot) {
    // An empty slot neither refunds nor plays the unload sound.
    if (GM::carBox[static_cast<size_t>(slot)] == -1) return;
    Unequip(slot);
    AudioController::playSound(AUDIO_NAME::Card_Unload);
}

void CardUI::Box1UIOnClick() { BoxClick(0); }
void CardUI::Box2UIOnClick() { BoxClick(1); }
void CardUI::Box3UIOnClick() { BoxClick(2); }

void CardUI::BetAddBtnOnClick() {
    if (ShopTips) engine::SendMessage(ShopTips.get(), "BetContentCloseBtnTipsOnClick");
    if (GM::playerBetNum >= MAX_BET_NUM) return;
    if (GM::playerConis < BET_STEP) {
        BuyCoinsTips();
    } else {
        // The bet is stored before the payment's flush: both reach the disk together.
        GM::playerBetNum += BET_STEP;
        GameData::SaveBetCoins(GM::playerBetNum);
        ShowMoneyChange(-BET_STEP);
        ShowBetNum();
    }
    GameData::SaveBetCoins(GM::playerBetNum);
}

void CardUI::BetSubBtnOnClick() {
    // A bet below one step is left as it is, so it cannot go under 0.
    if (GM::playerBetNum >= BET_STEP) {
        GM::playerBetNum -= BET_STEP;
        GameData::SaveBetCoins(GM::playerBetNum);
        ShowMoneyChange(BET_STEP);
    }
    ShowBetNum();
    GameData::SaveBetCoins(GM::playerBetNum);
}

void CardUI::ShopBackButtonUIOnClick() {
    // Leaving the card state makes the shop destroy this page; the saves that follow use static
    // values, not the page's fields.
    ShopMessenger::EnterState(GM::inShopType != 0 ? SHOPSTATE::CAR_MAIN_STATE : SHOPSTATE::SHOP_MAIN_STATE);
    GameData::SaveBetCoins(GM::playerBetNum);
    GameData::SaveCarBox();
}

void CardUI::ShopContinueButtonUIOnClick() { engine::SendMessage(ShopUI.get(), "ShopContinueButtonUIOnClick"); }

void CardUI::ShowShopTips() {
    if (GameData::ReadShowTutorials(0)) return;
    if (!ShopTips) {
        if (GameObject* tips = engine::Instantiate("ShopTips")) {
            tips->transform().SetParent(&transform(), false);
            ShopTips = tips;
        }
    } else {
        ShopTips->SetActiveRecursively(true);
    }
    // Once this is stored, later visits return at the first test.
    GameData::SaveShowTutorials(1);
}

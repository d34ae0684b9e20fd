#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/EventState.h"
#include "core/GameData.h"
#include "engine/object/Object.h"
#include "shop/CardItemSrollView.h"

namespace engine {
class GameObject;
class Texture;
}  // namespace engine
class ShowNum;

// The card-and-bet page of the shop: three card slots paid when filled and refunded when emptied,
// and the bet, raised and lowered in steps of 100 up to 1000 (the coins leave the purse at once).
// Listens to the shop state holder without reacting to it.
class CardUI : public EventState {
public:
    static constexpr int MAX_BET_NUM = GameData::MAX_BET_NUM;
    static constexpr int BET_STEP = 100;

    std::array<int, CardTable::CARD_COUNT> cardcoins = CardTable::kCoins;
    std::array<std::string, CardTable::CARD_COUNT> cardDes = CardTable::kDes;
    int repalceID = 0;  // the slot the next card replaces when all three are full
    std::array<engine::Ref<engine::GameObject>, 3> BoxCardIcon;  // slot images
    std::vector<std::shared_ptr<engine::Texture>> CardIcon;      // by card id
    engine::Ref<ShowNum> ShowCardAllCost;
    engine::Ref<ShowNum> MyBet;
    engine::Ref<ShowNum> MoneyShowNum;
    engine::Ref<engine::GameObject> BetUI;
    engine::Ref<engine::GameObject> CardContinueBtn;
    engine::Ref<engine::GameObject> ShopTips;
    engine::Ref<engine::GameObject> BuyCoinsTipsObject;
    engine::Ref<engine::GameObject> ShopUI;

    CardUI();

    void InitCarBox();
    void ShowCardCost();
    void ShowBetNum();
    void ShowMoneyNum();
    // Adds num to the coins, stores and shows them. A change that would take the coins below 0 is
    // refused (false); one past the int range keeps the most the store can hold.
    bool ShowMoneyChange(int num);
    void BuyCoinsTips();
    void CardItemOnClick(int id);
    void Box1UIOnClick();
    void Box2UIOnClick();
    void Box3UIOnClick();
    void BetAddBtnOnClick();
    void BetSubBtnOnClick();
    void ShopBackButtonUIOnClick();
    void ShopContinueButtonUIOnClick();
    void ShowShopTips();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetSlotIcon(int slot, int card);
    bool Equip(int slot, int id);
    void Unequip(int slot);
    void BoxClick(int slot);
    int Price(int id) const { return CardTable::Valid(id) ? cardcoins[static_cast<size_t>(id)] : 0; }
};

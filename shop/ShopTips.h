#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"

// The first-time tips over the card page: one on the bet and one on the cards, each closed by its
// own button or by the card page when the player first uses the bet or a card.
class ShopTips : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> BetTips;
    engine::Ref<engine::GameObject> CardTips;

    ShopTips();
    void BetContentCloseBtnTipsOnClick();
    void CardContentCloseBtnTipsOnClick();
};

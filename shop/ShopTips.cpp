/*
 * Hides the two tip panels: the constructor ties each close message to its handler, which switches
 * that panel off and does nothing if it is gone.
 */
#include "shop/ShopTips.h"

#include "engine/object/GameObject.h"

ShopTips::ShopTips() {
    OnMessage("BetContentCloseBtnTipsOnClick", &ShopTips::BetContentCloseBtnTipsOnClick);
    OnMessage("CardContentCloseBtnTipsOnClick", &ShopTips::CardContentCloseBtnTipsOnClick);
}

void ShopTips::BetContentCloseBtnTipsOnClick() {
    if (engine::GameObject* g = BetTips.get()) g->SetActiveRecursively(false);
}

void ShopTips::CardContentCloseBtnTipsOnClick() {
    if (engine::GameObject* g = CardTips.get()) g->SetActiveRecursively(false);
}

#include "bridge/BuyCoinsTips.h"

#include <string>

#include "engine/object/GameObject.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Message.h"
#include "shop/CardItemSrollView.h"
#include "shop/ShopScreenManger.h"
#include "ui/MySingleTouchPointButton.h"

void BuyCoinsTips::SetShopDialogState(bool raised) { ShopScreenManger::isDialogState = raised; }
bool BuyCoinsTips::ShopDialogState() { return ShopScreenManger::isDialogState; }

BuyCoinsTips::BuyCoinsTips() {
    OnMessage("CoinsTipsBuyOnClick", &BuyCoinsTips::CoinsTipsBuyOnClick);
    OnMessage("CoinsTipsNoOnClick", &BuyCoinsTips::CoinsTipsNoOnClick);
}

void BuyCoinsTips::Start() { tempObject = engine::GameObject::Find("ShopUI"); }

void BuyCoinsTips::CoinsTipsBuyOnClick() { Answer("CoinsTipsBuyOnClick"); }
void BuyCoinsTips::CoinsTipsNoOnClick() { Answer("CoinsTipsNoOnClick"); }

void BuyCoinsTips::Answer(const char* handler) {
    // Both buttons, or one button twice, in the frame before the prompt is gone: one answer only.
    if (answered_) return;
    answered_ = true;
    engine::Destroy(&gameObject());
    if (!tempObject) tempObject = engine::GameObject::Find("ShopUI");
    // Only the card page's put-in path freezes the card list, and always with this prompt: either
    // answer lets the list run again.
    CardItemSrollView::isDialogState = false;
    if (engine::GameObject* shop = tempObject.get()) {
        engine::SendMessage(shop, handler);
        return;
    }
    // Nobody to clear the flags the prompt was opened with: clear them here, or the screen stays frozen.
    engine::Debug::LogWarning(std::string("[shop] buy-coins prompt answered ") + handler +
                              " without a \"ShopUI\"; clearing the modal flags itself");
    SetShopDialogState(false);
    MySingleTouchPointButton::isDialogState = false;
}

#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"

// The shop's not-enough-coins prompt: its buttons close it and hand the answer to the shop root
// "ShopUI" ("CoinsTipsBuyOnClick" opens the coin packs, "CoinsTipsNoOnClick" just closes), which
// clears the modal flags.
class BuyCoinsTips : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> tempObject;  // the object named "ShopUI"

    BuyCoinsTips();
    void CoinsTipsBuyOnClick();
    void CoinsTipsNoOnClick();

    // The shop controller's modal flag: raised while a prompt or dialog is open over the shop, so
    // the shop ignores its own input. Every writer and reader of that flag outside the shop
    // controller goes through these two.
    static void SetShopDialogState(bool raised);
    static bool ShopDialogState();

protected:
    void Start() override;

private:
    void Answer(const char* handler);
    bool answered_ = false;
};

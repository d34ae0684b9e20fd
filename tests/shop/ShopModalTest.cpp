// What the shop page does while a prompt or a dialog is open over it: nothing but wait.
#include "shop/SelectCarButton.h"
#include "tests/shop/ShopFixture.h"

namespace {

class ShopModal : public ShopFixture {
protected:
    void FinishSwitch() {
        world.Step(70);
        ASSERT_FALSE(shop->isSwitching());
    }
    SelectCarButton& Arrows() { return *shop->LeftAndRightSelectCarButton; }
};

// The car arrows are not touch buttons of the kit; they must keep still under a prompt all the same.
TEST_F(ShopModal, TheCarArrowsDoNothingWhileADialogIsOpen) {
    struct Case {
        const char* what;
        bool video;  // opened by the free-video button, else by the buy button of the locked car
        const char* dialog;
    };
    const Case cases[] = {
        {"buy-coins prompt of a locked car", false, "BuyCoinsTips"},
        {"video waiting dialog", true, "VideoOnTheWayDialog"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Prefs::DeleteAll();
        Coins(100);
        Open(1);
        Tap(*Arrows().acceptEventObject[1]);
        FinishSwitch();
        ASSERT_EQ(shop->nowSelectCar, 1);
        ASSERT_TRUE(shop->isLock);

        Tap(c.video ? *shop->VideoAdsControlObject : *shop->BuyBtn);
        ASSERT_NE(engine::GameObject::Find(c.dialog), nullptr);
        ASSERT_TRUE(MySingleTouchPointButton::isDialogState);
        Tap(*Arrows().acceptEventObject[1]);
        Tap(*Arrows().acceptEventObject[0]);
        world.Step(70);
        EXPECT_EQ(shop->nowSelectCar, 1) << "the car under the dialog stays";
        EXPECT_EQ(Shown(shop->BuyCarNeedMoneyNum), "$50000");

        // A press that began before the dialog opened does not click once it is open either.
        MySingleTouchPointButton::isDialogState = false;
        const engine::Vector2 p = Centre(*Arrows().acceptEventObject[1]);
        Play("0 touch 0 " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n4 lift 0\n");
        world.Step(2);
        MySingleTouchPointButton::isDialogState = true;
        world.Step(70);
        EXPECT_EQ(shop->nowSelectCar, 1);

        // Once the dialog is gone the arrows answer again.
        MySingleTouchPointButton::isDialogState = false;
        ShopScreenManger::isDialogState = false;
        Tap(*Arrows().acceptEventObject[1]);
        EXPECT_EQ(shop->nowSelectCar, 2);
        FinishSwitch();
    }
}

}  // namespace

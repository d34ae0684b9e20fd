// Stepping through the showcase cars and customising them: wrap-around, the timed switch, the
// lock display, and the paint, decal and window choices stored per car.
#include "engine/render/Material.h"
#include "shop/SelectCarButton.h"
#include "tests/shop/ShopFixture.h"

namespace {

// Drives the shop screen through its click handlers and simulated taps, then checks which car is
// selected, which showcase slots hold a car and what the car materials carry. Tests that need
// stored values write them before the shop opens, so that opening has to pick them up. A car
// switch runs over many frames, so FinishSwitch is called before the lock display or the new car
// is inspected. The look is read back from materials found by name, the stored choices through
// GameData.
class ShopShowcase : public ShopFixture {
protected:
    // Lets a running car switch finish (its two clips take under a second).
    void FinishSwitch() {
        world.Step(70);
        // A failed ASSERT returns from this helper only; the calling test goes on.
        ASSERT_FALSE(shop->isSwitching());
    }
    // A slot counts while its reference tests true, so a car left behind by a switch would raise
    // the result to 2.
    int LiveShowcaseCars() const {
        int n = 0;
        for (const auto& car : shop->showCar) n += car ? 1 : 0;
        return n;
    }
    // The result of Find is dereferenced at once: `car` must index the name table and the material
    // must already exist, so the tests call this after opening the shop.
    engine::Material& Body(int car) { return *engine::Materials::Find(ShopScreenManger::strCarBodyMaterial[car]); }
    engine::Material& Tyre(int car) { return *engine::Materials::Find(ShopScreenManger::strCarTyreMaterial[car]); }
};

TEST_F(ShopShowcase, TheArrowsWrapAroundTheEightCars) {
    Open(1);
    ASSERT_EQ(shop->nowSelectCar, 0);
    shop->SelectLeftButtonUIOnClick();
    // Left from car 0 gives 7, the last index, not -1.
    EXPECT_EQ(shop->nowSelectCar, 7);
    FinishSwitch();
    shop->SelectRightButtonUIOnClick();
    EXPECT_EQ(shop->nowSelectCar, 0);
    // A second message during the switch waits for nothing and changes nothing.
    shop->SelectRightButtonUIOnClick();
    shop->SelectLeftButtonUIOnClick();
    EXPECT_EQ(shop->nowSelectCar, 0);
    FinishSwitch();
    EXPECT_EQ(LiveShowcaseCars(), 1);
    // Eight steps close the circle: the last one starts at car 7 and expects 8 % 8 = 0.
    for (int k = 1; k <= 8; ++k) {
        shop->SelectRightButtonUIOnClick();
        EXPECT_EQ(shop->nowSelectCar, k % 8);
        FinishSwitch();
        EXPECT_EQ(LiveShowcaseCars(), 1) << "only the shown car exists";
        EXPECT_TRUE(shop->showCar[k % 8]);
    }
}

TEST_F(ShopShowcase, ASwitchToALockedCarHidesTheButtonsAtOnceAndShowsThePriceAfterTheClips) {
    // Far below the 50000 asked for car 1, so the purchase at the end has to be refused.
    Coins(1000);
    Open(1);
    // The real arrow: a tap on the right arrow's area.
    SelectCarButton& arrows = *shop->LeftAndRightSelectCarButton;
    Tap(*arrows.acceptEventObject[1]);
    EXPECT_EQ(shop->nowSelectCar, 1);
    // The buttons changed at once; the lock sign waits for the car.
    EXPECT_TRUE(shop->isLock);
    EXPECT_TRUE(On(shop->BuyBtn));
    EXPECT_FALSE(On(shop->ContinueBtn));
    EXPECT_FALSE(On(shop->UpgradeBtn));
    EXPECT_FALSE(On(shop->CustomizeBtn));
    EXPECT_FALSE(On(shop->LockCarFlag));
    EXPECT_FALSE(arrows.isEnable) << "the arrows rest during the switch";
    // A tap during the switch does nothing.
    Tap(*arrows.acceptEventObject[1]);
    EXPECT_EQ(shop->nowSelectCar, 1);
    FinishSwitch();
    EXPECT_TRUE(On(shop->LockCarFlag));
    EXPECT_EQ(Shown(shop->BuyCarNeedMoneyNum), "$50000");
    EXPECT_TRUE(arrows.isEnable);
    // Compared exactly, since a small offset left by one switch would add up over many.
    EXPECT_EQ(shop->CameraObject->transform().position(), shop->originPosition) << "back at its start pose";
    // Buying with too few coins leaves it locked.
    shop->ShopBuyButtonUIOnClick();
    EXPECT_TRUE(shop->isLock);
    EXPECT_EQ(GameManager::playerConis, 1000);
}

TEST_F(ShopShowcase, LeavingWithoutContinueKeepsTheStoredSelection) {
    // One ownership bit per car: 0xFF sets the low eight, so no lock gets in the way of the
    // switch.
    engine::Prefs::SetInt(GameData::PLAYER_OWN_CAR, 0xFF);
    engine::Prefs::SetInt(GameData::PLAYER_SELECT_CAR, 2);
    Open(0);
    EXPECT_EQ(shop->nowSelectCar, 2);
    // Opened from the menu, the shop starts on its main page; the arrows belong to the car page.
    shop->ShopCarButtonUIOnClick();
    shop->SelectRightButtonUIOnClick();
    FinishSwitch();
    shop->ShopBackButtonUIOnClick();
    // The first back went from the car page to the main page, this one leaves the shop.
    shop->ShopBackButtonUIOnClick();
    world.Step();
    EXPECT_EQ(GameManager::nextLoadScence, "MainMenu");
    // Car 3 was on show when the shop was left, yet the store still says 2.
    EXPECT_EQ(GameData::ReadSelectCar(), 2);
}

TEST_F(ShopShowcase, AStoredCarOutsideTheShopShowsTheFirstCar) {
    // Valid cars are 0 to 7, so 9 has no slot and must fall back to car 0.
    engine::Prefs::SetInt(GameData::PLAYER_SELECT_CAR, 9);
    Open(1);
    EXPECT_EQ(shop->nowSelectCar, 0);
    EXPECT_TRUE(shop->showCar[0]);
}

TEST_F(ShopShowcase, CustomisationIsFreeStoredPerCarAndShownAtOnce) {
    engine::Prefs::SetInt(GameData::PLAYER_OWN_CAR, 0xFF);
    engine::Prefs::SetInt(GameData::PLAYER_SELECT_CAR, 4);
    // With an empty purse, a choice that had to be paid for could not go through.
    Coins(0);
    Open(1);
    // Never customised: stock hue, no decal, white windows.
    EXPECT_FLOAT_EQ(Body(4).GetFloat("_HueShift"), 0.07f);
    EXPECT_EQ(Body(4).GetTexture("_DecalTex"), nullptr);
    EXPECT_EQ(Tyre(4).GetColor("_ChangeColor"), engine::Color(1, 1, 1, 1));

    shop->ShopCustomizeButtonUIOnClick();
    ASSERT_EQ(State(), SHOPSTATE::CAR_CUSTOME_STASE);
    EXPECT_TRUE(On(shop->UpCustomFlag[0]));
    shop->UpdateCustomize3OnClick();  // paint option 2
    EXPECT_FLOAT_EQ(Body(4).GetFloat("_HueShift"), 0.46f);
    // The handlers count from 1 and the options from 0, so the third handler moves the tick from
    // flag 0 to flag 2.
    EXPECT_FALSE(On(shop->UpCustomFlag[0]));
    EXPECT_TRUE(On(shop->UpCustomFlag[2]));
    shop->DecalButtonUIOnClick();
    EXPECT_TRUE(On(shop->UpCustomFlag[0])) << "the decal tab shows the decal choice";
    shop->UpdateCustomize2OnClick();  // decal 1
    EXPECT_EQ(Body(4).GetTexture("_DecalTex"), engine::Textures::Find("tiehua1"));
    shop->WindowButtonUIOnClick();
    shop->UpdateCustomize5OnClick();  // window 4
    EXPECT_EQ(Tyre(4).GetColor("_ChangeColor"), ShopScreenManger::windowsColor[4]);
    EXPECT_EQ(GameManager::playerConis, 0) << "free";

    // Another car keeps its own look; coming back shows car 4's again.
    shop->ShopBackButtonUIOnClick();
    shop->SelectRightButtonUIOnClick();
    FinishSwitch();
    // Car 5 has a stock hue of its own, and its stored paint is still option 0.
    EXPECT_FLOAT_EQ(Body(5).GetFloat("_HueShift"), 0.06f);
    EXPECT_EQ(GameData::ReadSelectCustomze(5, 0), 0);
    shop->SelectLeftButtonUIOnClick();
    FinishSwitch();
    EXPECT_FLOAT_EQ(Body(4).GetFloat("_HueShift"), 0.46f);
    // The second argument picks the kind of choice: 0 paint, 1 decal, 2 window.
    EXPECT_EQ(GameData::ReadSelectCustomze(4, 0), 2);
    EXPECT_EQ(GameData::ReadSelectCustomze(4, 1), 1);
    EXPECT_EQ(GameData::ReadSelectCustomze(4, 2), 4);
    shop->ShopCustomizeButtonUIOnClick();
    EXPECT_TRUE(On(shop->UpCustomFlag[2])) << "the tick follows the stored paint";

    // Option 0 again is the stock look.
    shop->UpdateCustomize1OnClick();
    shop->DecalButtonUIOnClick();
    shop->UpdateCustomize1OnClick();
    shop->WindowButtonUIOnClick();
    shop->UpdateCustomize1OnClick();
    EXPECT_FLOAT_EQ(Body(4).GetFloat("_HueShift"), 0.07f);
    EXPECT_EQ(Body(4).GetTexture("_DecalTex"), nullptr);
    EXPECT_EQ(Tyre(4).GetColor("_ChangeColor"), engine::Color(1, 1, 1, 1));
}

TEST_F(ShopShowcase, PaintTableEdgesAndACorruptStoredChoice) {
    EXPECT_FLOAT_EQ(ShopScreenManger::paintColor[2][4], 0.0f);
    EXPECT_FLOAT_EQ(ShopScreenManger::paintColor[1][4], 0.02f);
    // The key ends in car and kind: "0_0" is the paint of car 0, "0_2" its window tint. One value
    // lies above the options and the other below zero, so both ends of the range check are
    // exercised.
    engine::Prefs::SetInt(GameData::PLAYER_SELECT_CAR_CUSTOMZE + "0_0", 9);
    engine::Prefs::SetInt(GameData::PLAYER_SELECT_CAR_CUSTOMZE + "0_2", -3);
    Open(1);
    EXPECT_FLOAT_EQ(Body(0).GetFloat("_HueShift"), 0.57f) << "an unknown paint shows the stock look";
    EXPECT_EQ(Tyre(0).GetColor("_ChangeColor"), engine::Color(1, 1, 1, 1));
}

TEST_F(ShopShowcase, TheLockTintLeavesThePaintAsDrawn) {
    OpenOn(1, 1);
    // Asserted first, because on an owned car no lock tint would be in play and the colour check
    // would prove nothing.
    ASSERT_TRUE(shop->isLock);
    EXPECT_EQ(Body(1).color(), engine::Color(1, 1, 1, 1)) << "grey 0.5 is the neutral tint";
}

}  // namespace

// The shop as a player uses it, on the real loop with touches, keys and the wheel: what the pages
// draw over each other, the options after the full-screen view, the prompt and the back key, the
// orbit after a tap or a page change, the arrows after two fingers, and back or buy during a car
// switch.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include "bridge/VideoAdsControl.h"
#include "engine/android/Bridge.h"
#include "engine/android/ScriptedHost.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenText.h"
#include "shop/CardUI.h"
#include "shop/SelectCarButton.h"
#include "tests/shop/ShopFixture.h"

namespace {

using S = SHOPSTATE;
using engine::GameObject;

bool Under(const GameObject& g, const GameObject& root) {
    for (const engine::Transform* t = &g.transform(); t; t = t->parent())
        if (&t->gameObject() == &root) return true;
    return false;
}

// The screen items under `root` that the render layer gathers for this frame.
std::vector<engine::Rect> DrawnUnder(const GameObject* root) {
    std::vector<engine::Rect> rects;
    if (!root) return rects;
    const engine::RenderFrame frame = engine::RenderSystem::Gather();
    for (const auto& item : frame.screen) {
        if (item.image && Under(item.image->gameObject(), *root)) rects.push_back(item.image->GetScreenRect());
        if (item.text && Under(item.text->gameObject(), *root)) rects.push_back({0, 0, 0, 0});
    }
    return rects;
}

class ShopPlay : public ShopFixture {
protected:
    std::string At(engine::Vector2 p) const { return std::to_string(p.x) + " " + std::to_string(p.y); }
    engine::Vector2 OnCar() const { return {400, 230}; }
    GameObject* Lock() const { return shop->LockCarFlag.get(); }
    GameObject* Arrow(int i) const { return shop->LeftAndRightSelectCarButton->acceptEventObject[i].get(); }
    void Spread() {
        Play("0 touch 0 300 240\n0 touch 1 500 240\n2 touch 0 280 240\n2 touch 1 520 240\n4 lift 0\n4 lift 1\n");
        world.Step(6);
    }
};

// ---- the lock sign stays on the car pages ----

TEST_F(ShopPlay, TheLockSignOfACarNotOwnedIsDrawnOnlyOnTheCarPages) {
    OpenOn(0, 1);
    ASSERT_EQ(State(), S::SHOP_MAIN_STATE);
    EXPECT_FALSE(DrawnUnder(Lock()).empty()) << "the main page shows the car locked with its price";
    EXPECT_EQ(Shown(shop->BuyCarNeedMoneyNum), "$50000");
    struct Case {
        const char* opener;
        S page;
    } cases[] = {{"ShopCardButtonUI", S::CARD_STATE}, {"ShopCashButtonUI", S::CASH_STATE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opener);
        Tap(c.opener);
        ASSERT_EQ(State(), c.page);
        EXPECT_TRUE(DrawnUnder(Lock()).empty()) << "neither the lock nor its price over the page";
        BackKey();
        world.Step(2);
        ASSERT_EQ(State(), S::SHOP_MAIN_STATE);
        EXPECT_FALSE(DrawnUnder(Lock()).empty()) << "back on the main page the lock returns";
    }
}

TEST_F(ShopPlay, ASwitchEndingUnderTheCardPageLeavesTheLockOff) {
    Open(0);
    Tap("ShopCarButtonUI");
    ASSERT_EQ(State(), S::CAR_MAIN_STATE);
    world.Step(60);
    // Right to the locked second car, and out to the card page before its clips end.
    const engine::Vector2 p = Centre(*Arrow(1));
    Play("0 touch 0 " + At(p) + "\n2 lift 0\n3 key Escape down\n4 key Escape up\n");
    world.Step(5);
    ASSERT_EQ(State(), S::SHOP_MAIN_STATE);
    ASSERT_TRUE(shop->isSwitching());
    Tap("ShopCardButtonUI");
    ASSERT_EQ(State(), S::CARD_STATE);
    world.Step(60);
    ASSERT_FALSE(shop->isSwitching());
    EXPECT_TRUE(DrawnUnder(Lock()).empty());
}

// ---- the customisation options after the full-screen view ----

TEST_F(ShopPlay, TheOptionsStandOnScreenAfterAFullScreenView) {
    struct Case {
        const char* name;
        bool fromCustomise;
        bool wheel;
    } cases[] = {{"spread on the car page", false, false},
                 {"spread on the options page", true, false},
                 {"wheel on the car page", false, true}};
    Open(1);
    world.Step(60);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.fromCustomise) Tap("ShopCustomizeButtonUI");
        if (c.wheel) {
            Play("0 mouse " + At(OnCar()) + "\n0 wheel 1\n");
            world.Step(2);
        } else {
            Spread();
        }
        ASSERT_EQ(State(), S::CAR_FULLSCREEN_SHOW_STATE);
        world.Step(30);
        BackKey();
        world.Step(30);
        if (!c.fromCustomise) Tap("ShopCustomizeButtonUI");
        ASSERT_EQ(State(), S::CAR_CUSTOME_STASE);
        world.Step(30);
        for (const auto& option : shop->UpdateCustomize) {
            const std::vector<engine::Rect> drawn = DrawnUnder(option.get());
            ASSERT_FALSE(drawn.empty()) << option->name();
            EXPECT_GE(drawn[0].y, 0.0f) << option->name() << " stays on screen";
            EXPECT_LE(drawn[0].y + drawn[0].height, 480.0f) << option->name();
        }
        // The options still answer taps.
        Tap(*shop->UpdateCustomize[2]);
        EXPECT_EQ(GameData::ReadSelectCustomze(0, 0), 2);
        Tap(*shop->UpdateCustomize[0]);
        BackKey();
        ASSERT_EQ(State(), S::CAR_MAIN_STATE);
    }
}

// ---- the card page's prompt and the back key ----

TEST_F(ShopPlay, TheBackKeyClosesTheCardPagesPromptAndTheShopGoesOn) {
    Coins(2000);
    Open(1);
    Tap("ShopContinueButtonUI");
    ASSERT_EQ(State(), S::CARD_STATE);
    auto* cards = shop->CardUI->GetComponent<CardUI>();
    ASSERT_NE(cards, nullptr);
    engine::SendMessage(shop->CardUI.get(), "CardItemOnClick", 3);  // 5000 coins: too dear
    world.Step();
    ASSERT_TRUE(cards->BuyCoinsTipsObject) << "the page opened the prompt";
    ASSERT_TRUE(ShopScreenManger::isDialogState);
    BackKey();
    world.Step();
    EXPECT_FALSE(ShopScreenManger::isDialogState);
    EXPECT_FALSE(MySingleTouchPointButton::isDialogState);
    EXPECT_EQ(engine::GameObject::Find("BuyCoinsTips"), nullptr) << "no prompt left over the pages";
    EXPECT_EQ(State(), S::CARD_STATE);
    // The shop takes input again: the next back key leaves the card page, with nothing drawn of a prompt.
    BackKey();
    EXPECT_EQ(State(), S::CAR_MAIN_STATE);
    EXPECT_EQ(engine::GameObject::Find("BuyCoinsTips"), nullptr);
    EXPECT_EQ(StoredCoins(), 2000);
}

// The back key over a video dialog answers it as its OK does: the dialog goes with its flags, a
// watched video is paid, and the next back key is the page's own again.
TEST_F(ShopPlay, TheBackKeyAnswersAnOpenVideoDialogAsItsOK) {
    struct Case {
        const char* dialog;
        bool watched;  // a video watched (the reward dialog), or none ready (the waiting dialog)
        int coins;     // stored after the back key
    };
    for (const Case c : {Case{"VideoOnTheWayDialog", false, 2000},
                         Case{"VideoRewardDialog", true, 2000 + VideoAdsControl::VIDEO_REWARD}}) {
        SCOPED_TRACE(c.dialog);
        VideoAdsControl::pendingRewards = 0;
        auto owned = std::make_unique<engine::android::ScriptedHost>();
        engine::android::ScriptedHost& android = *owned;
        engine::android::Bridge::SetHost(std::move(owned));
        android.Answer("canShowPlumeAds", false);
        Coins(2000);
        Open(0);
        GameObject::Create("GameManager").AddComponent<GameManager>();  // where the Android side reports to
        ASSERT_TRUE(On(shop->VideoAdsControlObject));
        world.Step();
        if (c.watched) android.SendCallback("GameManager", "onVideoCompleted", "done");
        else Tap(*shop->VideoAdsControlObject);
        world.Step();
        ASSERT_NE(GameObject::Find(c.dialog), nullptr);
        ASSERT_TRUE(ShopScreenManger::isDialogState);
        const S page = State();

        BackKey();
        world.Step();
        EXPECT_EQ(GameObject::Find(c.dialog), nullptr) << "no dialog left over the shop";
        EXPECT_FALSE(ShopScreenManger::isDialogState);
        EXPECT_FALSE(MySingleTouchPointButton::isDialogState);
        EXPECT_EQ(StoredCoins(), c.coins);
        EXPECT_EQ(State(), page) << "the back key went to the dialog only";
        engine::android::Bridge::Reset();
        GameManager::onVideoCompletedA.Clear();
    }
}

// ---- the orbit after a tap and after a page change ----

TEST_F(ShopPlay, AOneFrameTapOnTheCarDoesNotReplayTheLastFlick) {
    Open(1);
    world.Step(60);
    const engine::Vector2 p = OnCar();
    std::string flick = "0 touch 0 " + At(p) + "\n";
    for (int k = 1; k <= 6; ++k) flick += std::to_string(k) + " touch 0 " + At({p.x + 12.0f * k, p.y}) + "\n";
    flick += "7 lift 0\n";
    Play(flick);
    world.Step(9);
    ASSERT_EQ(shop->rotationType, 1);
    ASSERT_GT(shop->lastV, 20.0f);
    for (int i = 0; i < 600 && shop->rotationType != 0; ++i) world.Step();
    ASSERT_EQ(shop->rotationType, 0) << "the flick has run out";
    // Down on one frame, up on the next: no drag, so no coast.
    Play("0 touch 0 " + At(p) + "\n1 lift 0\n");
    world.Step(2);
    EXPECT_LE(std::abs(shop->lastV), 0.1f);
    const float before = shop->x;
    world.Step(60);
    EXPECT_LT(shop->x - before, 10.5f) << "at most the slow turn, never a second flick";
}

TEST_F(ShopPlay, TheBackKeyWhileTheCarIsHeldLetsItTurnOnTheMainPage) {
    Open(0);
    Tap("ShopCarButtonUI");
    world.Step(60);
    ASSERT_EQ(State(), S::CAR_MAIN_STATE);
    Play("0 touch 0 " + At(OnCar()) + "\n5 key Escape down\n6 key Escape up\n80 lift 0\n");
    world.Step(3);
    ASSERT_EQ(shop->rotationType, 3) << "held";
    world.Step(5);
    ASSERT_EQ(State(), S::SHOP_MAIN_STATE);
    const float before = shop->x;
    world.Step(60);
    EXPECT_NEAR(shop->x - before, 10.0f, 0.5f) << "the car turns by itself while the finger is still down";
    world.Step(15);
    EXPECT_EQ(shop->rotationType, 0);
}

// ---- the arrows after two fingers ----

TEST_F(ShopPlay, AnArrowPressEndsWithItsFingerEvenAmongTwo) {
    struct Case {
        const char* name;
        const char* release;  // how the two fingers leave, from frame 4
    } cases[] = {
        {"both lift together", "4 lift 0\n4 lift 1\n"},
        {"the arrow finger first", "4 lift 0\n8 lift 1\n"},
        {"the arrow finger cancelled", "4 cancel 0\n4 lift 1\n"},
    };
    Open(1);
    world.Step(60);
    int car = shop->nowSelectCar;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Play("0 touch 0 " + At(Centre(*Arrow(1))) + "\n2 touch 1 600 400\n" + c.release);
        world.Step(12);
        EXPECT_EQ(shop->nowSelectCar, car) << "no click from a press that ended among two fingers";
        EXPECT_EQ(shop->LeftAndRightSelectCarButton->touchId, -1);
        // The next tap, on the other arrow, is not eaten by the old press.
        Play("0 touch 0 " + At(Centre(*Arrow(0))) + "\n2 lift 0\n");
        world.Step(4);
        car = (car + ShopScreenManger::MAX_CAR - 1) % ShopScreenManger::MAX_CAR;
        EXPECT_EQ(shop->nowSelectCar, car);
        world.Step(60);
    }
}

// ---- back or buy while a car switches ----

TEST_F(ShopPlay, BackOrBuyDuringACarSwitchKeepsTheShopWhole) {
    struct Case {
        const char* name;
        int inShopType;
        int frame;  // when, after the arrow's click, the player acts
        bool buy;
        S after;
    } cases[] = {
        {"back key as the old car leaves", 0, 1, false, S::SHOP_MAIN_STATE},
        {"back key while the new car comes in", 0, 24, false, S::SHOP_MAIN_STATE},
        {"buy as the old car leaves", 1, 1, true, S::CAR_MAIN_STATE},
        {"buy while the new car comes in", 1, 22, true, S::CAR_MAIN_STATE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Prefs::DeleteAll();
        Coins(60000);
        Open(c.inShopType);
        if (c.inShopType == 0) Tap("ShopCarButtonUI");
        world.Step(60);
        const engine::Vector2 arrow = Centre(*Arrow(1));
        Play("0 touch 0 " + At(arrow) + "\n2 lift 0\n");
        world.Step(3);
        ASSERT_TRUE(shop->isSwitching());
        world.Step(c.frame);
        if (c.buy) {
            Tap(*shop->BuyBtn);
        } else {
            BackKey();
        }
        world.Step(90);
        EXPECT_FALSE(shop->isSwitching());
        EXPECT_EQ(State(), c.after);
        EXPECT_EQ(shop->nowSelectCar, 1);
        EXPECT_TRUE(shop->showCar[1]) << "the new car stands";
        EXPECT_FALSE(shop->showCar[0]);
        EXPECT_TRUE(shop->CarBodyMaterial[1]);
        EXPECT_EQ(ShopScreenManger::IsOwned(1), c.buy);
        EXPECT_EQ(StoredCoins(), c.buy ? 10000 : 60000);
        EXPECT_EQ(shop->isLock, !c.buy);
        EXPECT_EQ(On(shop->LockCarFlag), !c.buy);
    }
}

// ---- the wheel over the car ----

TEST_F(ShopPlay, TheWheelOverTheCarOpensAndClosesTheFullScreenView) {
    struct Case {
        const char* name;
        engine::Vector2 pointer;
        int notches;
        S from, to;
    } cases[] = {
        {"away over the car", {400, 230}, 1, S::CAR_MAIN_STATE, S::CAR_FULLSCREEN_SHOW_STATE},
        {"back over the car", {400, 230}, -1, S::CAR_FULLSCREEN_SHOW_STATE, S::CAR_MAIN_STATE},
        {"back on the car page does nothing", {400, 230}, -1, S::CAR_MAIN_STATE, S::CAR_MAIN_STATE},
        {"away beside the car does nothing", {400, 450}, 2, S::CAR_MAIN_STATE, S::CAR_MAIN_STATE},
        {"two notches away", {420, 220}, 2, S::CAR_MAIN_STATE, S::CAR_FULLSCREEN_SHOW_STATE},
        {"away in the full-screen view stays", {400, 230}, 1, S::CAR_FULLSCREEN_SHOW_STATE,
         S::CAR_FULLSCREEN_SHOW_STATE},
        {"back beside the car stays", {400, 450}, -1, S::CAR_FULLSCREEN_SHOW_STATE, S::CAR_FULLSCREEN_SHOW_STATE},
        {"back again", {400, 230}, -3, S::CAR_FULLSCREEN_SHOW_STATE, S::CAR_MAIN_STATE},
    };
    Open(1);
    world.Step(60);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(State(), c.from);
        Play("0 mouse " + At(c.pointer) + "\n0 wheel " + std::to_string(c.notches) + "\n");
        world.Step(3);
        EXPECT_EQ(State(), c.to);
        world.Step(30);
    }
    // A car not owned cannot be opened full screen, as with two fingers.
    Play("0 touch 0 " + At(Centre(*Arrow(1))) + "\n2 lift 0\n");
    world.Step(90);
    ASSERT_TRUE(shop->isLock);
    Play("0 mouse 400 230\n0 wheel 1\n");
    world.Step(3);
    EXPECT_EQ(State(), S::CAR_MAIN_STATE);
}

}  // namespace

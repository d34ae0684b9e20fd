// The shop's states: the pages each one shows, the back button and the back key in every state,
// continue into the race, the page templates (missing ones included) and the full-screen pinch.
#include "core/GameMode.h"
#include "tests/shop/ShopFixture.h"

namespace {

using S = SHOPSTATE;

// Moves the shop between its states with click handlers, touches, the back key and direct calls of
// ShopMessenger::EnterState, and checks the state, the visible groups and the scene asked for. The
// argument of Open sets the entry: 0 comes from the menu and starts on the main page, 1 is on the
// way into a race and starts on the car page. Leaving the shop records the target in
// GameManager::nextLoadScence, and the loader scene makes the change in later frames. That name
// outlives a single opening, so the loop that reopens the shop clears it each time.
class ShopState : public ShopFixture {};

TEST_F(ShopState, FromTheMenuTheShopOpensOnItsMainPageAndBackLeavesForTheMenu) {
    // Set before opening, so that leaving has a menu state to hand back; the same 3 must turn up
    // in mainMenuState.
    GameManager::mainInShopState = 3;
    Open(0);
    EXPECT_EQ(State(), S::SHOP_MAIN_STATE);
    EXPECT_TRUE(On(shop->CarMainUI));
    EXPECT_TRUE(On(shop->CarStartBtnUI));
    EXPECT_FALSE(On(shop->CarBuyBtnUI));
    EXPECT_FALSE(On(shop->SelectCarBtn));
    EXPECT_TRUE(On(shop->CarInfoUI));
    EXPECT_TRUE(shop->showCar[0]) << "the stored car is shown";
    BackKey();
    EXPECT_EQ(GameManager::nextLoadScence, "MainMenu");
    EXPECT_EQ(GameManager::mainMenuState, 3) << "the menu reopens where the shop was entered";
    // The target is reached by way of the loader scene, which takes more than the current frame.
    world.Step(3);
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "MainMenu") << "through the loader";
}

TEST_F(ShopState, ForARaceTheShopOpensOnTheCarPageWithContinue) {
    Open(1);
    EXPECT_EQ(State(), S::CAR_MAIN_STATE);
    EXPECT_TRUE(On(shop->ContinueBtn));
    EXPECT_FALSE(On(shop->BuyBtn));
    EXPECT_FALSE(On(shop->CarStartBtnUI));
    EXPECT_TRUE(On(shop->SelectCarBtn));
    EXPECT_NEAR(shop->CustomizeBtn->transform().localPosition().x, 0.345516f, 1e-6f);
    // Back on the car page leaves without racing.
    shop->ShopBackButtonUIOnClick();
    world.Step();
    EXPECT_EQ(GameManager::nextLoadScence, "MainMenu");
}

TEST_F(ShopState, EachPageShowsItsGroups) {
    Open(0);
    struct Case {
        S state;
        bool main, buy, upgrade, customize, info, selector;
    };
    // All rows run in one open shop, so each also checks that the groups of the row before are
    // switched off or on again: the selector of the first row must be gone in the second, and the
    // main group hidden by the coin page must return with the main page.
    const Case cases[] = {
        {S::CAR_MAIN_STATE, true, true, false, false, true, true},
        {S::CAR_CUSTOME_STASE, true, false, false, true, true, false},
        {S::CAR_UPGRADE_STATE, true, false, true, false, true, false},
        {S::CASH_STATE, false, false, false, false, true, false},
        {S::SHOP_MAIN_STATE, true, false, false, false, true, false},
        {S::CARD_STATE, false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        // Entered directly, so the result does not depend on which buttons the previous page
        // offers.
        ShopMessenger::EnterState(c.state);
        EXPECT_EQ(On(shop->CarMainUI), c.main);
        EXPECT_EQ(On(shop->CarBuyBtnUI), c.buy);
        EXPECT_EQ(On(shop->UpgradeUI), c.upgrade);
        EXPECT_EQ(On(shop->CustomizeUI), c.customize);
        EXPECT_EQ(On(shop->CarInfoUI), c.info);
        EXPECT_EQ(On(shop->SelectCarBtn), c.selector);
    }
}

// The back button and the back key from every state, opened from the menu or for a race.
TEST_F(ShopState, BackButtonAndBackKey) {
    struct Case {
        int inShopType;
        S from;
        bool cashOver;   // the coin-pack page was opened over another page
        S before;        // the state before `from`
        S button, key;   // NULL_STATE: the shop was left
    };
    // Button and key agree in every row but the fifth: from a coin page that lies over no other
    // page, the button leads to the car page and the key to the main page. The car page itself
    // goes back to the main page when opened from the menu, but leaves the shop when opened for a
    // race.
    const Case cases[] = {
        {0, S::CAR_MAIN_STATE, false, S::SHOP_MAIN_STATE, S::SHOP_MAIN_STATE, S::SHOP_MAIN_STATE},
        {1, S::CAR_MAIN_STATE, false, S::CAR_MAIN_STATE, S::NULL_STATE, S::NULL_STATE},
        {0, S::CAR_CUSTOME_STASE, false, S::CAR_MAIN_STATE, S::CAR_MAIN_STATE, S::CAR_MAIN_STATE},
        {0, S::CAR_UPGRADE_STATE, false, S::CAR_MAIN_STATE, S::CAR_MAIN_STATE, S::CAR_MAIN_STATE},
        {0, S::CASH_STATE, false, S::SHOP_MAIN_STATE, S::CAR_MAIN_STATE, S::SHOP_MAIN_STATE},
        {0, S::CASH_STATE, true, S::CAR_UPGRADE_STATE, S::CAR_UPGRADE_STATE, S::CAR_UPGRADE_STATE},
        {0, S::CARD_STATE, false, S::SHOP_MAIN_STATE, S::SHOP_MAIN_STATE, S::SHOP_MAIN_STATE},
        {1, S::CARD_STATE, false, S::CAR_MAIN_STATE, S::CAR_MAIN_STATE, S::CAR_MAIN_STATE},
        {0, S::CAR_FULLSCREEN_SHOW_STATE, false, S::CAR_CUSTOME_STASE, S::CAR_CUSTOME_STASE, S::CAR_CUSTOME_STASE},
    };
    for (const Case& c : cases)
        for (bool key : {false, true}) {
            SCOPED_TRACE("from " + std::to_string(static_cast<int>(c.from)) + (key ? " by key" : " by button") +
                         " type " + std::to_string(c.inShopType));
            // The name is static: "MainMenu" left by a row that leaves the shop would fail the
            // empty check of the next row that stays.
            GameManager::nextLoadScence.clear();
            Open(c.inShopType);
            ShopMessenger::EnterState(c.before);
            // The order follows a player's path: first the page underneath, then the mark that the
            // coin page lies over it, then the page under test.
            shop->inCashStateStyleAdd = c.cashOver;
            ShopMessenger::EnterState(c.from);
            if (key) BackKey();
            else shop->ShopBackButtonUIOnClick();
            const S want = key ? c.key : c.button;
            // Here NULL_STATE is only the table's sign for leaving; the shop's own state is not
            // compared.
            if (want == S::NULL_STATE) {
                EXPECT_EQ(GameManager::nextLoadScence, "MainMenu");
            } else {
                EXPECT_EQ(State(), want);
                EXPECT_TRUE(GameManager::nextLoadScence.empty());
            }
        }
}

TEST_F(ShopState, TheUpgradeTabSurvivesACoinPageOpenedByTheCoinIcon) {
    Open(0);
    shop->ShopCarButtonUIOnClick();
    shop->ShopUpgradeButtonUIOnClick();
    shop->HandlingButtonUIOnClick();
    // The coin page now lies over the upgrade page, so back must return there with tab 3 still
    // chosen instead of starting the page afresh.
    shop->MoneyAddIconUIOnClick();
    EXPECT_FALSE(shop->AddMoneyBtn->getEnable()) << "the coin icon rests on the coin page";
    shop->ShopBackButtonUIOnClick();
    EXPECT_EQ(State(), S::CAR_UPGRADE_STATE);
    EXPECT_EQ(shop->nowUpdateType, 3);
    EXPECT_TRUE(shop->AddMoneyBtn->getEnable());
    // From the car page the upgrade page always opens on top speed.
    shop->ShopBackButtonUIOnClick();
    shop->ShopUpgradeButtonUIOnClick();
    // The same page entered from the car page does start afresh, so the 3 chosen earlier is gone.
    EXPECT_EQ(shop->nowUpdateType, 0);
}

TEST_F(ShopState, MissingPageTemplatesLeaveThePageEmptyAndTheShopWorking) {
    // A build without the card and coin pages.
    engine::Templates::Unregister("CardUI");
    // Both are removed before the shop opens, so entering either page finds no template to build
    // from.
    engine::Templates::Unregister("CashUI");
    Open(1);
    shop->ShopContinueButtonUIOnClick();
    EXPECT_EQ(State(), S::CARD_STATE);
    // The state changes although there is no page object, so code that runs in this state has to
    // cope with an empty reference.
    EXPECT_FALSE(shop->CardUI);
    shop->MoneyAddIconUIOnClick();
    EXPECT_FALSE(shop->CashUI);
    BackKey();
    // The first key closes the coin page onto the card page, the second returns to the car page:
    // the way back rests on the states, not on the page objects.
    EXPECT_EQ(State(), S::CARD_STATE);
    BackKey();
    EXPECT_EQ(State(), S::CAR_MAIN_STATE);
}

TEST_F(ShopState, PageTemplatesAreMadeOnEntryAndDestroyedOnExit) {
    // A bare object with nothing but a name is enough to follow the page being made and destroyed.
    engine::Templates::Register("CardUI", []() -> engine::GameObject& { return engine::GameObject::Create("CardUI"); });
    Open(0);
    shop->ShopCardButtonUIOnClick();
    ASSERT_TRUE(shop->CardUI);
    // Kept because the shop's reference is empty after leaving the page. It is only printed as an
    // address on failure and must not be dereferenced by then.
    engine::GameObject* page = shop->CardUI.get();
    shop->ShopBackButtonUIOnClick();
    EXPECT_FALSE(shop->CardUI);
    // The shop's reference empties at once, but the object is looked up by name only after a frame
    // has let its destruction finish.
    world.Step();
    EXPECT_EQ(engine::GameObject::Find("CardUI"), nullptr) << page;
}

TEST_F(ShopState, ContinueGoesThroughTheCardPageIntoTheRace) {
    GameManager::CareerGenerateRaceInfo(0);
    // Bits 1 and 2 own cars 0 and 1, so the switch ends on a car that may continue.
    engine::Prefs::SetInt(GameData::PLAYER_OWN_CAR, 1 | 2);
    Open(1);
    shop->SelectRightButtonUIOnClick();
    world.Step(90);
    ASSERT_EQ(shop->nowSelectCar, 1);
    EXPECT_EQ(GameData::ReadSelectCar(), 0) << "only continue stores the selection";
    shop->ShopContinueButtonUIOnClick();
    EXPECT_EQ(State(), S::CARD_STATE);
    EXPECT_EQ(GameData::ReadSelectCar(), 1);
    // The first continue stored the car and opened the card page; the second one starts the race.
    shop->ShopContinueButtonUIOnClick();
    EXPECT_EQ(GameManager::nextLoadScence, GameManager::trackName[GameManager::LevelTrackIndex[0]]);
    EXPECT_EQ(GameManager::currentCarType, 1) << "the race takes the car shown";
    EXPECT_FALSE(shop->showCar[1]) << "the shown car is dropped";
    // Two names are in play: the pending scene is the loader, while nextLoadScence tells it which
    // track to load.
    EXPECT_EQ(engine::SceneManager::pendingScene(), "LoadScence");
}

TEST_F(ShopState, OnlineContinueAsksForAMatchWithoutTheCardPage) {
    // The mode is set before opening, and continue must then neither open the card page nor
    // request a scene.
    GameMode::SetGameMode(GameMode::Mode::ONLINE_MATCH);
    Open(1);
    shop->ShopContinueButtonUIOnClick();
    EXPECT_EQ(State(), S::CAR_MAIN_STATE);
    EXPECT_TRUE(engine::SceneManager::pendingScene().empty());
}

TEST_F(ShopState, ALockedCarNeverContinues) {
    OpenOn(1, 5);
    ASSERT_TRUE(shop->isLock);
    EXPECT_FALSE(On(shop->ContinueBtn));
    // The handler is called although its button is hidden, so the refusal has to sit in the
    // handler itself.
    shop->ShopContinueButtonUIOnClick();
    EXPECT_EQ(State(), S::CAR_MAIN_STATE);
    // Asks for the key itself, because ReadSelectCar also gives 0 when nothing was stored.
    EXPECT_FALSE(engine::Prefs::HasKey(GameData::PLAYER_SELECT_CAR)) << "nothing stored";
}

TEST_F(ShopState, LowEndDevicesCannotCustomise) {
    GameManager::isgalaxyY = true;
    Open(1);
    shop->ShopCustomizeButtonUIOnClick();
    EXPECT_EQ(State(), S::CAR_MAIN_STATE);
}

TEST_F(ShopState, TwoFingersSpreadingShowTheCarFullScreenAndClosingReturns) {
    Open(1);
    // Frame 0 takes the positions, frame 2 moves them apart.
    Play("0 touch 0 300 240\n0 touch 1 500 240\n2 touch 0 280 240\n2 touch 1 520 240\n4 lift 0\n4 lift 1\n");
    // The fingers go from 200 apart (300 to 500) to 240 apart (280 to 520). The last event is at
    // frame 4, so six frames play the whole script.
    world.Step(6);
    EXPECT_EQ(State(), S::CAR_FULLSCREEN_SHOW_STATE);
    EXPECT_FALSE(On(shop->SelectCarBtn));
    EXPECT_FALSE(On(shop->VideoAdsControlObject));
    // The state changes with the gesture, but the panel slides over several frames.
    world.Step(30);
    EXPECT_LT(shop->CarInfoUI->transform().localPosition().x, -0.3f) << "the panel slid out";
    // The same gesture reversed, from 240 apart back to 200.
    Play("0 touch 0 280 240\n0 touch 1 520 240\n2 touch 0 300 240\n2 touch 1 500 240\n4 lift 0\n4 lift 1\n");
    world.Step(6);
    EXPECT_EQ(State(), S::CAR_MAIN_STATE);
    EXPECT_TRUE(On(shop->SelectCarBtn));
    EXPECT_EQ(shop->rotationType, 0);
    world.Step(30);
    EXPECT_NEAR(shop->CarInfoUI->transform().localPosition().x, 0.0f, 1e-4f) << "the panel is back";
}

TEST_F(ShopState, CoinsCreditedWhileOpenShowAtOnce) {
    Coins(100);
    Open(0);
    EXPECT_EQ(Shown(shop->MoneyShowNum), "$100");
    Coins(20100);
    // The purse grew while the page was open; this event must bring the new amount to the label
    // without a change of page.
    GameManager::ConsumeFinished.Invoke();
    EXPECT_EQ(Shown(shop->MoneyShowNum), "$20100");
    EXPECT_EQ(GameManager::playerConis, 20100);
}

}  // namespace

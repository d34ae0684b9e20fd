// The card page: slots paid once and refunded, the replacement cycle, the bet steps and limits,
// all against the real store.
#include <limits>
#include <vector>

#include "core/ShopMessenger.h"
#include "tests/shop/CardPageFixture.h"

using namespace cardtest;

namespace {

// Tests the card page's rules for money, slots and bet. Each test opens the page with a known
// purse, sends it card ids or button messages, and compares the GameManager statics, the stored
// values and the shown text, which have to agree. Messages take effect at once, without a frame;
// fingers are used only for the slot button and the frozen list. Whatever the page should read as
// it opens has to be stored before Open.
int Price(int id) { return CardTable::kCoins[static_cast<size_t>(id)]; }

}  // namespace

TEST_F(CardPageTest, PuttingACardInPaysOnceAndTakingItOutRefunds) {
    Open(20000);
    Tap(3);
    EXPECT_EQ(GM::carBox[0], 3);
    EXPECT_EQ(GM::playerConis, 15000);
    EXPECT_EQ(StoredCoins(), 15000);
    EXPECT_EQ(StoredBox(0), 3);
    EXPECT_EQ(GM::cardCostAll, 5000);
    EXPECT_EQ(ui->ShowCardAllCost->showNum, "$5000");
    EXPECT_EQ(ui->MoneyShowNum->showNum, "$15000");
    EXPECT_EQ(SlotTexture(0), ui->CardIcon[3]);
    ASSERT_TRUE(SlotTexture(0));
    // The marks in the list are compared only after a frame has run, unlike the purse and slots,
    // which the message changes at once.
    u.Step();
    EXPECT_TRUE(list->CardScrollViewItemSelect[3]->activeSelf());
    EXPECT_FALSE(list->CardScrollViewItemSelect[2]->activeSelf());

    Tap(3);  // the same card again takes it out
    EXPECT_EQ(GM::carBox[0], -1);
    EXPECT_EQ(StoredCoins(), 20000);
    EXPECT_EQ(StoredBox(0), -1);
    EXPECT_EQ(ui->ShowCardAllCost->showNum, "$0");
    EXPECT_FALSE(SlotTexture(0));
    u.Step();
    EXPECT_FALSE(list->CardScrollViewItemSelect[3]->activeSelf());
    // The whole record is compared, so one sound for putting in and one for taking out is also the
    // limit.
    EXPECT_EQ(u.sounds->played, (std::vector<AUDIO_NAME>{AUDIO_NAME::Card_Equip, AUDIO_NAME::Card_Unload}));
}

// The first three cards fill slots 0, 1 and 2. After that the slot to replace moves on by one with
// each new card and wraps round, so card 7 pushes out card 4, which had itself replaced card 0.
TEST_F(CardPageTest, AFourthCardReplacesTheSlotsInTurn) {
    Open(100000);
    for (int id : {0, 1, 2}) Tap(id);
    struct Step {
        int card;
        std::array<int, 3> boxes;
    } steps[] = {
        {4, {4, 1, 2}},
        {5, {4, 5, 2}},
        {6, {4, 5, 6}},
        {7, {7, 5, 6}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.card);
        Tap(s.card);
        EXPECT_EQ(GM::carBox, s.boxes);
        // The purse must equal the starting coins less the cards now in the slots, whatever came
        // before. When card 4 replaces card 0, a missed refund would leave it 1500 short, and a
        // double one 1500 over.
        int cost = 0;
        for (int id : s.boxes) cost += Price(id);
        EXPECT_EQ(GM::cardCostAll, cost);
        EXPECT_EQ(StoredCoins(), 100000 - cost);  // every replaced card was refunded exactly once
        for (int k = 0; k < 3; ++k) EXPECT_EQ(StoredBox(k), s.boxes[static_cast<size_t>(k)]);
    }
}

TEST_F(CardPageTest, ASlotButtonEmptiesOnlyItsSlotThroughTheRealLoop) {
    Open(30000);
    for (int id : {8, 1, 9}) Tap(id);
    // Read after the three purchases, so that the difference later is the refund of card 1 alone.
    const int before = StoredCoins();
    // Button names count from 1 and slots from 0, so Box2UI belongs to slot 1.
    GameObject* box2 = FindDeep(page->transform(), "Box2UI");
    ASSERT_NE(box2, nullptr);
    TouchAt(Centre(box2));
    u.Step(20);  // the button sends its handler a moment after the lift
    EXPECT_EQ(GM::carBox, (std::array<int, 3>{8, -1, 9}));
    EXPECT_EQ(StoredCoins(), before + Price(1));
    EXPECT_EQ(GM::cardCostAll, Price(8) + Price(9));
    EXPECT_FALSE(SlotTexture(1));
    EXPECT_TRUE(SlotTexture(0) && SlotTexture(2));
    // An empty slot's button changes nothing.
    SendMessage(page, "Box2UIOnClick");
    EXPECT_EQ(StoredCoins(), before + Price(1));
}

TEST_F(CardPageTest, TooFewCoinsForACardOpensThePromptAndFreezesTheList) {
    // Card 3 costs 5000, so the purse is a single coin short.
    Open(4999);
    Tap(3);
    EXPECT_EQ(GM::carBox[0], -1);
    EXPECT_EQ(StoredCoins(), 4999);
    EXPECT_TRUE(CardItemSrollView::isDialogState);
    EXPECT_TRUE(MySingleTouchPointButton::isDialogState);
    EXPECT_TRUE(BuyCoinsTips::ShopDialogState());
    ASSERT_TRUE(ui->BuyCoinsTipsObject);
    EXPECT_NE(ui->BuyCoinsTipsObject->GetComponent<BuyCoinsTips>(), nullptr);
    // While the prompt is open a tap on a card is ignored, and no second prompt opens.
    GameObject* prompt = ui->BuyCoinsTipsObject.get();
    // Card 0 costs 1500 and 4999 coins would pay for it, so only the open prompt can be what stops
    // this tap.
    Tap(0);
    EXPECT_EQ(GM::carBox[0], -1);
    EXPECT_EQ(ui->BuyCoinsTipsObject.get(), prompt);
    // The frozen list does not move.
    const float before = list->smoothValue;
    // The finger moves 200 pixels up and stays down for five frames, so there is a drag for the
    // list to ignore.
    u.fingers->Down(0, {200, 100});
    u.Step();
    u.fingers->Move(0, {200, 300});
    u.Step(5);
    EXPECT_FLOAT_EQ(list->smoothValue, before);
}

TEST_F(CardPageTest, ReplacingWithTooFewCoinsLeavesTheOldCardOutAndRefunded) {
    // The purse covers the three cards exactly and leaves 1000.
    Open(Price(0) + Price(5) + Price(7) + 1000);
    for (int id : {0, 5, 7}) Tap(id);
    ASSERT_EQ(StoredCoins(), 1000);
    Tap(3);  // 5000: slot 0's card 0 (1500) comes back, still too little
    EXPECT_EQ(GM::carBox, (std::array<int, 3>{-1, 5, 7}));
    // 1000 left plus 1500 for card 0 makes 2500, and nothing is taken for card 3. The old card is
    // not put back.
    EXPECT_EQ(StoredCoins(), 1000 + Price(0));
    // The turn has not moved past the emptied slot.
    EXPECT_EQ(ui->repalceID, 0);
    EXPECT_TRUE(ui->BuyCoinsTipsObject);
    EXPECT_FALSE(CardItemSrollView::isDialogState);  // only the put-in path freezes the list
    EXPECT_EQ(StoredBox(0), -1);  // the prompt stores the slots before the player may leave
}

// Each accepted press moves 100 coins between purse and bet, so their sum stays 350 throughout.
// Nothing closes the prompt once the fifth press has opened it, which is why the last row still
// expects it.
TEST_F(CardPageTest, BetStepsAndLimitsWithTheRealStore) {
    Open(350);
    struct Step {
        const char* button;
        int bet;
        int coins;
        bool prompt;
    } steps[] = {
        {"BetSubBtnOnClick", 0, 350, false},  // nothing to take back at 0, still stored
        {"BetAddBtnOnClick", 100, 250, false},
        {"BetAddBtnOnClick", 200, 150, false},
        {"BetAddBtnOnClick", 300, 50, false},
        {"BetAddBtnOnClick", 300, 50, true},  // fewer than 100 coins: the prompt
        {"BetSubBtnOnClick", 200, 150, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.button << " to " << s.bet);
        Prefs::SetInt(GameData::BET_COINS, -1);  // shows whether the step stored the bet
        SendMessage(page, s.button);
        EXPECT_EQ(GM::playerBetNum, s.bet);
        // The store held -1 before the press, so even the two presses that change nothing, the one
        // at 0 and the refused one, must write the bet.
        EXPECT_EQ(StoredBet(), s.bet);
        EXPECT_EQ(StoredCoins(), s.coins);
        EXPECT_EQ(ui->MyBet->showNum, "$" + std::to_string(s.bet));
        EXPECT_EQ(static_cast<bool>(ui->BuyCoinsTipsObject), s.prompt);
    }
}

// SetUp leaves playerBetNum at 0, so the $900 shown can only come from the store. Those 900 are
// not charged again on opening: the one accepted press takes the purse from 5000 to 4900.
TEST_F(CardPageTest, TheBetStopsAtOneThousand) {
    GameData::SaveBetCoins(900);
    Open(5000);
    EXPECT_EQ(ui->MyBet->showNum, "$900");
    SendMessage(page, "BetAddBtnOnClick");
    EXPECT_EQ(GM::playerBetNum, 1000);
    EXPECT_EQ(StoredCoins(), 4900);
    Prefs::SetInt(GameData::BET_COINS, -1);
    SendMessage(page, "BetAddBtnOnClick");
    EXPECT_EQ(GM::playerBetNum, 1000);
    EXPECT_EQ(StoredCoins(), 4900);
    EXPECT_EQ(StoredBet(), -1);  // at the limit the bet is not stored again
}

// A stored bet is limited to 0 to 1000 as the page opens, and the corrected value is written back:
// 5000 becomes 1000 and -300 becomes 0.
TEST_F(CardPageTest, AStoredBetOutsideItsRangeIsKeptInside) {
    struct Case {
        int stored;
        int bet;
    } cases[] = {{5000, 1000}, {-300, 0}, {700, 700}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        GameData::SaveBetCoins(c.stored);
        Open(0);
        EXPECT_EQ(GM::playerBetNum, c.bet);
        EXPECT_EQ(StoredBet(), c.bet);
        // Each round needs a page of its own, so the old one is destroyed and given a frame before
        // the next Open.
        Destroy(page);
        u.Step();
    }
}

TEST_F(CardPageTest, StoredSlotsAreCheckedAndCountedOnce) {
    Prefs::SetInt(GameData::CAR_BOX + "0", 4);
    Prefs::SetInt(GameData::CAR_BOX + "1", 4);   // the same card twice would act twice in the race
    Prefs::SetInt(GameData::CAR_BOX + "2", 42);  // no such card
    Open(1000);
    EXPECT_EQ(GM::carBox, (std::array<int, 3>{4, -1, -1}));
    // Card 4 counts once, 5000 and not 10000, because the cost is taken from the slots left after
    // the check.
    EXPECT_EQ(GM::cardCostAll, Price(4));
    EXPECT_EQ(ui->ShowCardAllCost->showNum, "$5000");
    EXPECT_EQ(SlotTexture(0), ui->CardIcon[4]);
    EXPECT_FALSE(SlotTexture(1));
    EXPECT_EQ(StoredCoins(), 1000);  // checking the slots charges nothing
}

TEST_F(CardPageTest, UnknownCardIdsAreIgnored) {
    Open(100000);
    // -1 is also the mark of an empty slot, so an unchecked tap with it could match one and pass
    // for taking a card out. 10 is the first id past the last card.
    for (int id : {-1, 10, 1000, std::numeric_limits<int>::min()}) Tap(id);
    EXPECT_EQ(GM::carBox, (std::array<int, 3>{-1, -1, -1}));
    EXPECT_EQ(StoredCoins(), 100000);
    EXPECT_TRUE(u.sounds->played.empty());
}

TEST_F(CardPageTest, CoinsNeverWrapPastTheStoresRange) {
    // Card 0 is placed through the store because a tap would charge for it first and lower the
    // purse. The refund would then go 1400 past the largest int; the purse stops at that int
    // instead.
    Prefs::SetInt(GameData::CAR_BOX + "0", 0);
    Open(std::numeric_limits<int>::max() - 100);
    SendMessage(page, "Box1UIOnClick");  // the refund of 1500 would wrap
    EXPECT_EQ(StoredCoins(), std::numeric_limits<int>::max());
    EXPECT_EQ(GM::carBox[0], -1);
    // A change that would take the purse below zero is refused.
    EXPECT_FALSE(ui->ShowMoneyChange(std::numeric_limits<int>::min()));
    // The largest int plus the smallest is -1, so even a full purse is one coin short, and the
    // refused change leaves it untouched.
    EXPECT_EQ(StoredCoins(), std::numeric_limits<int>::max());
}

TEST_F(CardPageTest, FromTheMainMenuThePageHasNoBetAndNoContinue) {
    // SetUp chose 1, the way to a race; the page reads this as it opens, so it has to change
    // before Open.
    GM::inShopType = 0;
    Open(10000);
    EXPECT_FALSE(ui->BetUI->activeInHierarchy());
    EXPECT_FALSE(ui->CardContinueBtn->activeInHierarchy());
    EXPECT_FALSE(FindDeep(page->transform(), "BetAddBtn")->activeSelf());
    // Buying and refunding work the same without the bet.
    Tap(0);
    EXPECT_EQ(GM::carBox[0], 0);
    Tap(0);
    EXPECT_EQ(StoredCoins(), 10000);
}

TEST_F(CardPageTest, ContinueGoesToTheShopAndBackStoresBetAndSlots) {
    GameObject& shop = GameObject::Create("ShopUI");
    auto& standIn = shop.AddComponent<ShopStandIn>();
    Open(20000);
    EXPECT_EQ(ui->ShopUI.get(), &shop);
    SendMessage(page, "ShopContinueButtonUIOnClick");
    EXPECT_EQ(standIn.calls, (std::vector<std::string>{"ShopContinueButtonUIOnClick"}));

    struct Case {
        int inShopType;
        SHOPSTATE state;
    } cases[] = {{1, SHOPSTATE::CAR_MAIN_STATE}, {0, SHOPSTATE::SHOP_MAIN_STATE}};
    for (const Case& c : cases) {
        GM::inShopType = c.inShopType;
        // Set directly in the statics, past the page's own handlers, so in the first round only
        // the back button can have brought these values to the store.
        GM::playerBetNum = 300;
        GM::carBox = {2, -1, 6};
        SendMessage(page, "ShopBackButtonUIOnClick");
        EXPECT_EQ(ShopMessenger::GetCurrentState(), c.state);
        EXPECT_EQ(StoredBet(), 300);
        EXPECT_EQ(StoredBox(0), 2);
        EXPECT_EQ(StoredBox(2), 6);
    }
}

TEST_F(CardPageTest, FirstTimeTipsAreAskedForOnceOnTheWayToARace) {
    // SetUp marks the tips as seen; deleting the key makes this a first visit.
    Prefs::DeleteKey(GameData::SHOW_TUTORIALS);
    int built = 0;
    Templates::Register("ShopTips", [&built]() -> GameObject& {
        ++built;
        return GameObject::Create("ShopTips");
    });
    Open(1000);
    ASSERT_TRUE(ui->ShopTips);
    EXPECT_EQ(&ui->ShopTips->transform().parent()->gameObject(), page);
    // The flag is stored when the page opens, not when the tips are closed. The default passed
    // here is 0, so a true result has to come from the store.
    EXPECT_TRUE(GameData::ReadShowTutorials(0));
    Destroy(page);
    // The second page is new, so only the stored flag can keep the tips from being built again.
    u.Step();
    Open(1000);
    EXPECT_FALSE(ui->ShopTips);
    EXPECT_EQ(built, 1);
}

TEST_F(CardPageTest, ThePurseIsShownOnTheShopsCoinDisplayWhenTheSceneHasOne) {
    struct Case {
        bool shopDisplay;
    } cases[] = {{false}, {true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shopDisplay);
        ShowNum* shopNum = nullptr;
        // Has to exist before Open, since the page picks its purse display while opening.
        if (c.shopDisplay) shopNum = &GameObject::Create("MoneyShowNum").AddComponent<ShowNum>();
        Open(8000);
        ShowNum* shown = ui->MoneyShowNum.get();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown == shopNum, c.shopDisplay);
        // Only one purse on screen: the page's own display gives way to the shop's.
        EXPECT_EQ(FindDeep(page->transform(), "CardMoneyNum")->activeSelf(), !c.shopDisplay);
        EXPECT_EQ(shown->showNum, "$8000");  // shown from the store as the page opens
        Tap(0);
        EXPECT_EQ(shown->showNum, "$6500");
        Destroy(page);
        if (shopNum) Destroy(&shopNum->gameObject());
        u.Step();
        // Card 0 is still in slot 0, both in memory and in the store. Left there, the next round's
        // tap would take it out and show $9500 instead of $6500.
        GM::carBox = {-1, -1, -1};
        Prefs::SetInt(GameData::CAR_BOX + "0", -1);
    }
}

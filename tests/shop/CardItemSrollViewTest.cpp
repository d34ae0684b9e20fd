// The card list on the real loop: taps on cards, drags that are not taps, the seven-card window
// and the scroll thumb.
#include <cmath>

#include "tests/shop/CardPageFixture.h"

using namespace cardtest;

namespace {

// Tests the card list in two ways: with fingers over real frames, for taps, presses and drags, and
// by writing smoothValue and calling ShowItem or UpdateSlider directly, so that window and thumb
// can be checked at exact positions without waiting for the list to move. The helpers read the
// list's objects by card id. The list pointer is null until Open has built the page, so each test
// calls Open first.
class CardListTest : public CardPageTest {
protected:
    GameObject* Card(int id) const { return list->changeTextureObject1[static_cast<size_t>(id)].get(); }
    Rect Thumb() const { return list->Slider->GetComponent<ScreenImage>()->pixelInset; }
};

}  // namespace

TEST_F(CardListTest, TappingACardPutsItInASlotAndTappingAgainTakesItOut) {
    Open(20000);
    // TouchAt only touches a point and does not scroll, so the card has to be on screen already.
    ASSERT_TRUE(Card(5)->activeInHierarchy());
    TouchAt(Centre(Card(5)));
    EXPECT_EQ(GM::carBox[0], 5);
    EXPECT_EQ(StoredCoins(), 20000 - 1500);
    // The pressed look is gone after the lift.
    EXPECT_EQ(Card(5)->GetComponent<ScreenImage>()->color, list->normalColor);
    TouchAt(Centre(list->changeTextureObject2[5].get()));  // the card's picture counts too
    EXPECT_EQ(GM::carBox[0], -1);
    EXPECT_EQ(StoredCoins(), 20000);
}

// The press shows in the frame the finger lands, on both the card and its picture. previsousIndex
// holds the pressed card's id and goes back to -1 with the lift.
TEST_F(CardListTest, APressDarkensTheCardUntilTheFingerLifts) {
    Open(20000);
    const Vector2 p = Centre(Card(2));
    u.fingers->Down(0, p);
    u.Step();
    EXPECT_EQ(Card(2)->GetComponent<ScreenImage>()->color, list->activatedColor);
    EXPECT_EQ(list->changeTextureObject2[2]->GetComponent<ScreenImage>()->color, list->activatedColor);
    EXPECT_EQ(list->previsousIndex, 2);
    u.fingers->Lift(0, p);
    u.Step();
    EXPECT_EQ(Card(2)->GetComponent<ScreenImage>()->color, list->normalColor);
    EXPECT_EQ(list->previsousIndex, -1);
}

TEST_F(CardListTest, AHoldCutShortByTheBackKeyLeavesNoPressedCardAndNoTap) {
    Open(20000);
    const Vector2 p = Centre(Card(2));
    u.fingers->Down(0, p);
    u.Step();
    ASSERT_EQ(list->previsousIndex, 2);
    // The page goes away under the finger, which lifts while it is hidden.
    list->gameObject().SetActive(false);
    // The lift comes while the list is inactive and no finger is left when it returns, so the
    // press must neither end as a tap nor stay dark.
    u.fingers->Lift(0, p);
    u.Step(20);
    list->gameObject().SetActive(true);
    u.Step(20);
    EXPECT_EQ(Card(2)->GetComponent<ScreenImage>()->color, list->normalColor);
    EXPECT_EQ(list->changeTextureObject2[2]->GetComponent<ScreenImage>()->color, list->normalColor);
    EXPECT_EQ(list->previsousIndex, -1);
    EXPECT_EQ(GM::carBox[0], -1);
    EXPECT_EQ(StoredCoins(), 20000);
}

// The drag length is given in card pitches: 0.05 of a pitch still counts as a tap, 0.2 no longer
// does. The finger rests for 20 frames before it lifts, so a drag stays a drag even when it ends
// at a standstill.
TEST_F(CardListTest, ADragStartingOnACardIsNotATap) {
    Open(20000);
    const Vector2 from = Centre(Card(4));
    const float pitch = list->pxDistBetweenValues;
    struct Case {
        const char* name;
        float items;  // how far the finger moves, in items
        bool tap;
    } cases[] = {{"a slight wobble", 0.05f, true}, {"a fifth of a card", 0.2f, false}, {"two cards", 2.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case really puts a card in; without emptying the slots the next case would
        // find that card and report a tap.
        GM::carBox = {-1, -1, -1};
        u.Step(120);  // rest
        u.fingers->Down(0, from);
        u.Step();
        const Vector2 to{from.x, from.y + c.items * pitch};
        for (int i = 1; i <= 10; ++i) {
            u.fingers->Move(0, from + (to - from) * (i / 10.0f));
            u.Step();
        }
        u.Step(20);
        u.fingers->Lift(0, to);
        u.Step();
        EXPECT_EQ(GM::carBox[0] != -1, c.tap);
    }
}

// The expected rows fit a window of three cards either side of the rounded position, with halves
// going to the even number: 4.5 gives 4 and ids 1 to 7, 5.5 gives 6 and ids 3 to 9. Past the
// start, -1.4 gives -1, and only ids 0 to 2 of the window exist.
TEST_F(CardListTest, AtMostSevenCardsShowAroundTheListPosition) {
    Open(0);
    struct Case {
        float smooth;
        int first, last;
    } cases[] = {{3.0f, 0, 6}, {6.0f, 3, 9}, {4.5f, 1, 7}, {5.5f, 3, 9}, {-1.4f, 0, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.smooth);
        list->smoothValue = c.smooth;
        list->ShowItem();
        for (int id = 0; id < CardTable::CARD_COUNT; ++id) {
            GameObject* item = list->ScrollViewItems[static_cast<size_t>(id)].get();
            EXPECT_EQ(item->activeSelf(), id >= c.first && id <= c.last) << id;
        }
        // Lower ids above: each shown card sits one pitch above the next.
        for (int id = c.first; id < c.last; ++id) {
            const float above = Centre(Card(id)).y, below = Centre(Card(id + 1)).y;
            EXPECT_NEAR(above - below, list->pxDistBetweenValues, 0.01f) << id;
        }
    }
}

TEST_F(CardListTest, TheThumbFollowsTheListAndShrinksWhenPulledPastAnEnd) {
    Open(0);
    const Rect origin = list->OrginPixelInset;
    ASSERT_GT(origin.height, 0.0f);
    // The thumb travels from y 310 at position 3 to y 90 at position 6, so 4.5 lies halfway at
    // 200. A pull past an end takes a third of the height per card: 0.9 leaves 0.7 of it, 0.6
    // leaves 0.8. At the top, y rises by the lost height so that the upper edge stays put; at the
    // bottom, y stays at 90.
    struct Case {
        float smooth;
        float y;
        float height;
    } cases[] = {
        {3.0f, 310.0f, origin.height},                             // the start: top
        {6.0f, 90.0f, origin.height},                              // the end: bottom
        {4.5f, 200.0f, origin.height},
        {2.1f, 310.0f + 0.3f * origin.height, 0.7f * origin.height},  // pulled 0.9 before the start
        {6.6f, 90.0f, 0.8f * origin.height},                        // 0.6 past the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.smooth);
        list->smoothValue = c.smooth;
        list->UpdateSlider();
        EXPECT_NEAR(Thumb().y, c.y, 1e-3f);
        EXPECT_NEAR(Thumb().height, c.height, 1e-3f);
        EXPECT_FLOAT_EQ(Thumb().x, origin.x);
    }
}

TEST_F(CardListTest, EqualLimitsLeaveTheThumbAtTheTopInsteadOfDividingByZero) {
    Open(0);
    // With no distance between the limits, position 4.0 would give 0/0 and the other two a
    // division of 1.4 by zero.
    list->startSpringPosition = list->endSpringPosition = 4.0f;
    for (float smooth : {4.0f, 2.6f, 5.4f}) {
        list->smoothValue = smooth;
        list->UpdateSlider();
        EXPECT_TRUE(std::isfinite(Thumb().y) && std::isfinite(Thumb().height)) << smooth;
        EXPECT_NEAR(Thumb().y, 310.0f, 1e-3f);
        EXPECT_NEAR(Thumb().height, list->OrginPixelInset.height, 1e-3f);
    }
    u.Step(5);  // and the page runs on
}

TEST_F(CardListTest, PricesAreShownOnTheCards) {
    Open(0);
    for (int id = 0; id < CardTable::CARD_COUNT; ++id)
        EXPECT_EQ(list->CardCoinsScripts[static_cast<size_t>(id)]->showNum,
                  std::to_string(CardTable::kCoins[static_cast<size_t>(id)]));
}

// Two quick taps: the bet's "+" and, within the list's 0.2 s of touch samples, a card. The list's
// fling is measured on the touch that holds it only, so the card tap does not throw the list.
TEST_F(CardListTest, ATapElsewhereJustBeforeACardTapDoesNotThrowTheList) {
    for (int gap : {1, 6, 12}) {
        SCOPED_TRACE("frames between the taps " + std::to_string(gap));
        Prefs::DeleteAll();
        GameData::SaveShowTutorials(1);
        GM::carBox = {-1, -1, -1};
        GM::playerBetNum = 0;
        Open(20000);
        GameObject* plus = FindDeep(page->transform(), "BetAddBtn");
        ASSERT_NE(plus, nullptr);
        u.Step(30);
        const float rest = list->smoothValue;
        TouchAt(Centre(plus));
        u.Step(gap);
        TouchAt(Centre(Card(3)));
        EXPECT_EQ(GM::carBox[0], 3) << "the card was taken";
        EXPECT_FLOAT_EQ(list->velocity, 0.0f);
        u.Step(60);
        EXPECT_NEAR(list->smoothValue, rest, 1e-3f) << "the list glided after the card tap";
        Destroy(page);
        u.Step();
    }
}

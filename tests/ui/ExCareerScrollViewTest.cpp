#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/runtime/Scene.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/ExCareerScrollView.h"
#include "ui/TouchButton.h"

using namespace uitest;

namespace {

using State = ExCareerScrollView::ActiveState;

constexpr float kPitch = 96.0f;
const Rect kItemRect{-40.0f, -20.0f, 80.0f, 40.0f};

struct Setup {
    int items = 12;
    float start = 0.0f;
    State state = State::SCALE_BLACK;
    int objects = -1;  // item objects (and press objects); -1: one per item
};

// A vertical list whose press objects are screen images and whose items are plain objects, each
// with one child, so switching them off and on shows.
ExCareerScrollView& MakeList(const Setup& setup) {
    BuildScope scope;
    GameObject& g = GameObject::Create("CareerList");
    auto& s = g.AddComponent<ExCareerScrollView>();
    s.selectDirection = ExScroll::ScrollDirection::VERTICAL;
    s.itemsLen = setup.items;
    s.startValue = setup.start;
    s.imgRect = {0.0f, 0.0f, kPitch, kPitch};
    s.currentState = setup.state;
    s.normalTexture = std::make_shared<Texture>(2, 2);
    s.activatedTexture = std::make_shared<Texture>(2, 2);
    const int n = setup.objects < 0 ? setup.items : setup.objects;
    for (int i = 0; i < n; ++i) {
        GameObject& item = GameObject::Create("Item" + std::to_string(i));
        GameObject& child = GameObject::Create("Label" + std::to_string(i));
        child.transform().SetParent(&item.transform(), false);
        s.ScrollViewItems.emplace_back(&item);
        GameObject& picture = MakeImageObject("Picture" + std::to_string(i), {0.5f, 0.5f}, kItemRect);
        picture.GetComponent<ScreenImage>()->texture = s.normalTexture;
        s.ScrollViewItemColum.emplace_back(&picture);
    }
    return s;
}

// The local y of an item `offset` items above the centre: pitch x offset / (0.6 x screen height).
float ShownAt(float offset) { return kPitch * offset / (480.0f * 0.6f); }

std::vector<int> ShownItems(const ExCareerScrollView& s) {
    std::vector<int> on;
    for (int k = 0; k < static_cast<int>(s.ScrollViewItems.size()); ++k)
        if (s.ScrollViewItems[k]->activeSelf()) on.push_back(k);
    return on;
}

}  // namespace

TEST(ExCareerScrollView, ShowsFiveWrappedItemsAroundTheCentre) {
    struct Case {
        int items;
        float position;
        std::vector<std::pair<int, float>> placed;  // item and its offset, in the order placed
        std::vector<int> shown;
        int last;  // index after drawing: the last one placed
    } cases[] = {
        {12, 0.3f, {{0, 0.3f}, {11, 1.3f}, {10, 2.3f}, {1, -0.7f}, {2, -1.7f}}, {0, 1, 2, 10, 11}, 2},
        {12, 37.6f, {{2, -0.4f}, {1, 0.6f}, {0, 1.6f}, {3, -1.4f}, {4, -2.4f}}, {0, 1, 2, 3, 4}, 4},
        {12, -13.5f, {{10, 0.5f}, {9, 1.5f}, {8, 2.5f}, {11, -0.5f}, {0, -1.5f}}, {0, 8, 9, 10, 11}, 0},
        // Three items: each falls on two places and ends at the later one (r + 1 after r - 2, ...).
        {3, 1.25f, {{1, 0.25f}, {2, -0.75f}, {0, -1.75f}}, {0, 1, 2}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        UiWorld u;
        auto& s = MakeList({.items = c.items});
        u.Step();
        s.smoothValue = c.position;
        s.ShowItem();
        EXPECT_EQ(ShownItems(s), c.shown);
        for (auto [item, offset] : c.placed) {
            const Vector3 p = s.ScrollViewItems[item]->transform().localPosition();
            EXPECT_FLOAT_EQ(p.x, 0.0f) << item;
            EXPECT_NEAR(p.y, ShownAt(offset), 1e-5f) << item;
            EXPECT_FLOAT_EQ(p.z, -4.0f) << item;
            EXPECT_TRUE(s.ScrollViewItems[item]->transform().GetChild(0)->gameObject().activeSelf());
        }
        EXPECT_EQ(s.index, c.last);
    }
}

TEST(ExCareerScrollView, DraggingUpBringsHigherItemsToTheCentreAndWrapsOnTheLoop) {
    UiWorld u;
    auto& s = MakeList({.items = 12, .start = 11.0f});
    u.Step();
    EXPECT_EQ(ShownItems(s), (std::vector<int>{0, 1, 9, 10, 11}));
    // Finger up by 2.5 pitches (slowly, no run-on): the list follows to 13.5, drawn around 14 (halves
    // to even), which wraps to item 2.
    u.fingers->Down(0, {400.0f, 100.0f});
    u.Step();
    for (int i = 1; i <= 40; ++i) {
        u.fingers->Move(0, {400.0f, 100.0f + 2.5f * kPitch * i / 40.0f});
        u.Step();
    }
    u.Step(20);
    EXPECT_NEAR(s.smoothValue, 13.5f, 1e-4f);
    EXPECT_EQ(ShownItems(s), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_NEAR(s.ScrollViewItems[2]->transform().localPosition().y, ShownAt(-0.5f), 1e-4f);
    EXPECT_NEAR(s.ScrollViewItems[0]->transform().localPosition().y, ShownAt(1.5f), 1e-4f);
    u.fingers->Lift(0, {400.0f, 100.0f + 2.5f * kPitch});
    u.Step(90);
    EXPECT_FLOAT_EQ(s.currentValue, 14.0f);
    EXPECT_EQ(s.GetSelectIndex(), 2);
    EXPECT_EQ(ShownItems(s), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_NEAR(s.ScrollViewItems[2]->transform().localPosition().y, 0.0f, 1e-3f);
}

TEST(ExCareerScrollView, SelectedItemGetsThePressedLookOfItsStateAndLosesItAtTheRelease) {
    const Rect big = TouchButton::Scale(kItemRect, {1.1f, 1.1f, 1.1f, 1.1f});
    const Color dark{0.28125f, 0.28125f, 0.28125f, 0.5f};
    const Color neutral{0.5f, 0.5f, 0.5f, 0.5f};
    struct Case {
        State state;
        bool scales;
        bool darkens;
        bool swaps;
    } cases[] = {
        {State::SCALE, true, true, false},        {State::BLACK, false, true, false},
        {State::CHANGE, false, false, true},      {State::SCALE_CHANGE, true, true, true},
        {State::SCALE_BLACK, true, true, false},  {static_cast<State>(7), false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        UiWorld u;
        auto& s = MakeList({.items = 6, .start = 1.0f, .state = c.state});
        u.Step(30);  // selects item 1 on the first frame; the 0.2 s animation ends
        EXPECT_EQ(s.mScale, kItemRect);
        auto* one = s.ScrollViewItemColum[1]->GetComponent<ScreenImage>();
        auto* two = s.ScrollViewItemColum[2]->GetComponent<ScreenImage>();
        const Rect r = one->pixelInset;
        if (c.scales) {
            EXPECT_NEAR(r.x, big.x, 1.0f);
            EXPECT_NEAR(r.y, big.y, 1.0f);
            EXPECT_NEAR(r.width, big.width, 1.0f);
            EXPECT_NEAR(r.height, big.height, 1.0f);
        } else {
            EXPECT_EQ(r, kItemRect);
        }
        EXPECT_EQ(one->color, c.darkens ? dark : neutral);
        EXPECT_EQ(one->texture, c.swaps ? s.activatedTexture : s.normalTexture);
        EXPECT_EQ(two->pixelInset, kItemRect);  // only the selected item

        // Drag one item on and let go: item 1 returns to normal, item 2 takes the pressed look.
        u.fingers->Down(0, {400.0f, 200.0f});
        u.Step();
        for (int i = 1; i <= 20; ++i) {
            u.fingers->Move(0, {400.0f, 200.0f + kPitch * i / 20.0f});
            u.Step();
        }
        u.Step(20);
        EXPECT_EQ(one->texture, c.swaps ? s.activatedTexture : s.normalTexture);  // still selected while held
        u.fingers->Lift(0, {400.0f, 200.0f + kPitch});
        u.Step(30);
        EXPECT_EQ(s.pressIndex, 2);
        EXPECT_NEAR(one->pixelInset.width, kItemRect.width, 1.0f);
        EXPECT_EQ(one->color, neutral);
        EXPECT_EQ(one->texture, s.normalTexture);
        EXPECT_NEAR(two->pixelInset.width, c.scales ? big.width : kItemRect.width, 1.0f);
        EXPECT_EQ(two->color, c.darkens ? dark : neutral);
        EXPECT_EQ(two->texture, c.swaps ? s.activatedTexture : s.normalTexture);
    }
}

TEST(ExCareerScrollView, MissingItemsAndObjectsAreSkippedNotIndexed) {
    // No items at all: stepping and dragging place nothing and select nothing.
    {
        UiWorld u;
        auto& s = MakeList({.items = 0});
        u.Step();
        u.fingers->Down(0, {400.0f, 100.0f});
        u.Step();
        u.fingers->Move(0, {400.0f, 400.0f});
        u.Step();
        u.fingers->Lift(0, {400.0f, 400.0f});
        u.Step(10);
        EXPECT_EQ(s.pressIndex, -1);
        EXPECT_EQ(s.mScale, Rect());
    }
    // Eight items but objects for three: the places of the missing ones stay empty.
    {
        UiWorld u;
        auto& s = MakeList({.items = 8, .start = 6.0f, .objects = 3});
        u.Step(30);
        EXPECT_EQ(ShownItems(s), (std::vector<int>{0}));  // 6, 5, 4, 7 have no object; 0 is r + 2
        EXPECT_EQ(s.pressIndex, 6);
        s.SetSelectIndex(1);
        u.Step(30);
        EXPECT_EQ(ShownItems(s), (std::vector<int>{0, 1, 2}));
        EXPECT_EQ(s.pressIndex, 6);  // a set selection is not a release
    }
    // A start that is not a number: drawn around item 0 instead of indexing with it.
    {
        UiWorld u;
        auto& s = MakeList({.items = 8, .start = std::numeric_limits<float>::quiet_NaN()});
        u.Step(3);
        EXPECT_EQ(ShownItems(s), (std::vector<int>{0, 1, 2, 6, 7}));
        EXPECT_FLOAT_EQ(s.ScrollViewItems[0]->transform().localPosition().y, 0.0f);
    }
}

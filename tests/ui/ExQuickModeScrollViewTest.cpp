/*
 * Drives a vertical wrap-around list through simulated frames and finger input, and checks which
 * items are switched on, where they stand and which selections are reported. MakeList builds the
 * list with a subclass that records its Press calls, and gives each item a counter of its
 * switch-offs. The tests then step the world, drag, call ShowItem directly or start a timed random
 * roll, and compare the state afterwards. An item's local y is pitch x (position - place) / 480,
 * where the place is its index before wrapping.
 */
#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>
#include <vector>

#include "engine/runtime/Random.h"
#include "engine/runtime/Scene.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/ExQuickModeScrollView.h"

using namespace uitest;

namespace {

constexpr float kPitch = 96.0f;

// Counts how often its object is switched off.
class OffCounter : public Behaviour {
public:
    // Catches an item that is switched off and on again within one frame, which looking at
    // activeSelf after the step would miss.
    int offs = 0;

protected:
    void OnDisable() override { ++offs; }
};

// The list as a screen would carry it, recording the selections the engine and the roll make.
class RecordingQuickMode : public ExQuickModeScrollView {
public:
    struct Call {
        int index;
        bool isPressed;
    };
    // Kept in call order, so a test can tell the start selection, its deselection and the later
    // pick apart by position.
    std::vector<Call> calls;
    void Press(Ref<GameObject>, int pressindex, bool isPressed) override { calls.push_back({pressindex, isPressed}); }
};

// The two object lists are filled in step, so index i means the same item in both. With zero items
// both stay empty.
RecordingQuickMode& MakeList(int items, float start = 0.0f) {
    BuildScope scope;
    GameObject& g = GameObject::Create("ModeList");
    auto& s = g.AddComponent<RecordingQuickMode>();
    s.selectDirection = ExScroll::ScrollDirection::VERTICAL;
    s.itemsLen = items;
    s.startValue = start;
    s.imgRect = {0.0f, 0.0f, kPitch, kPitch};
    for (int i = 0; i < items; ++i) {
        GameObject& item = GameObject::Create("Mode" + std::to_string(i));
        item.AddComponent<OffCounter>();
        s.ScrollViewItems.emplace_back(&item);
        s.ScrollViewItemColum.emplace_back(&MakeImageObject("Picture" + std::to_string(i), {0.5f, 0.5f}, {0, 0, 64, 64}));
    }
    return s;
}

// The result is in ascending index order, not in screen order: a window of 8, 9, 0, 1, 2 reads as
// {0, 1, 2, 8, 9}.
std::vector<int> ShownItems(const ExQuickModeScrollView& s) {
    std::vector<int> on;
    for (int k = 0; k < static_cast<int>(s.ScrollViewItems.size()); ++k)
        if (s.ScrollViewItems[k]->activeSelf()) on.push_back(k);
    return on;
}

// k must be a valid index, and the item must carry the OffCounter that MakeList adds, as neither
// is checked.
int Offs(const ExQuickModeScrollView& s, int k) { return s.ScrollViewItems[k]->GetComponent<OffCounter>()->offs; }

}  // namespace

TEST(ExQuickModeScrollView, PlacesFiveWrappedItemsAndNeverSwitchesOffOnesThatStayShown) {
    UiWorld u;
    auto& s = MakeList(10, 9.0f);
    u.Step();
    EXPECT_EQ(ShownItems(s), (std::vector<int>{0, 1, 7, 8, 9}));
    EXPECT_EQ(s.isActive, (std::vector<bool>{true, true, false, false, false, false, false, true, true, true}));
    // Item 0 fills place 10 here, so its offset is 9 - 10 = -1. Item 7 has not wrapped, and its
    // offset is 9 - 7 = 2.
    EXPECT_NEAR(s.ScrollViewItems[0]->transform().localPosition().y, kPitch * -1.0f / 480.0f, 1e-6f);
    EXPECT_NEAR(s.ScrollViewItems[7]->transform().localPosition().y, kPitch * 2.0f / 480.0f, 1e-6f);
    EXPECT_FLOAT_EQ(s.ScrollViewItems[9]->transform().localPosition().z, -4.0f);
    // Taken after the first step, so that switch-offs from setting up the list do not count.
    const int offs9 = Offs(s, 9);
    const int offs0 = Offs(s, 0);
    // Drag up by 0.75 items: the centre moves to item 0 (9.75 rounds to 10); 9 and 0 stay on all along.
    u.fingers->Down(0, {400.0f, 100.0f});
    u.Step();
    for (int i = 1; i <= 15; ++i) {
        u.fingers->Move(0, {400.0f, 100.0f + 0.75f * kPitch * i / 15.0f});
        u.Step();
    }
    EXPECT_NEAR(s.smoothValue, 9.75f, 1e-4f);
    EXPECT_EQ(ShownItems(s), (std::vector<int>{0, 1, 2, 8, 9}));
    EXPECT_NEAR(s.ScrollViewItems[0]->transform().localPosition().y, kPitch * -0.25f / 480.0f, 1e-5f);
    EXPECT_EQ(Offs(s, 9), offs9);
    EXPECT_EQ(Offs(s, 0), offs0);
    EXPECT_EQ(s.ScrollViewItems[7]->activeSelf(), false);
}

TEST(ExQuickModeScrollView, StartDrawingShowsOnlyTheNeighboursInsideTheList) {
    struct Case {
        float position;
        // The neighbours of the rounded position, without the centre itself: 4.6 rounds to 5 and
        // gives 4 and 6, while 0.3 gives only 1, because -1 is outside the list.
        std::vector<int> shown;
    } cases[] = {{0.3f, {1}}, {9.0f, {8}}, {4.6f, {4, 6}}, {-3.0f, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        UiWorld u;
        auto& s = MakeList(10);
        u.Step();
        // The step has already switched items on, so all are cleared to leave visible only what
        // ShowItem itself switches on.
        for (auto& item : s.ScrollViewItems) item->SetActiveRecursively(false);
        s.smoothValue = c.position;
        s.ShowItem();
        EXPECT_EQ(ShownItems(s), c.shown);
    }
    UiWorld u;
    auto& s = MakeList(10);
    u.Step();
    s.smoothValue = 4.6f;
    s.ShowItem();
    EXPECT_NEAR(s.ScrollViewItems[4]->transform().localPosition().y, kPitch * 0.6f / 480.0f, 1e-5f);
    EXPECT_NEAR(s.ScrollViewItems[6]->transform().localPosition().y, kPitch * -1.4f / 480.0f, 1e-5f);
}

TEST(ExQuickModeScrollView, RollSpinsAtEightItemsASecondIgnoringTouchesAndStopsOnARandomItem) {
    std::set<int> picks;
    for (int seed : {1, 2, 3, 4, 5, 6}) {
        SCOPED_TRACE(seed);
        UiWorld u;
        auto& s = MakeList(10, 3.0f);
        u.Step();
        ASSERT_EQ(s.calls.size(), 1u);  // the start item selected
        engine::Random::InitState(seed);
        // Drawing once and then seeding again makes the roll's own draw repeat this number. It
        // holds only while the pick is the first draw after seeding.
        const int expected = engine::Random::Range(0, 10);
        engine::Random::InitState(seed);
        s.RandomRollItem(1.5f);
        ASSERT_EQ(s.calls.size(), 2u);  // the selection is dropped at once
        EXPECT_EQ(s.calls[1].index, 3);
        EXPECT_FALSE(s.calls[1].isPressed);
        EXPECT_EQ(s.pressIndex, -1);
        // A finger drags meanwhile: it does not move the rolling list.
        u.fingers->Down(0, {400.0f, 100.0f});
        float before = s.smoothValue;
        bool wrapped = false;
        int frames = 0;
        // The frame limit keeps a roll that never ends from hanging the test.
        while (s.isRollState && frames < 200) {
            // Three pixels a frame would shift the list by about 0.03 items, far beyond the
            // tolerance of the step check below.
            u.fingers->Move(0, {400.0f, 100.0f + 3.0f * frames});
            u.Step();
            ++frames;
            // The last frame jumps to the picked item, so the steady step does not apply to it.
            if (!s.isRollState) break;
            if (s.smoothValue < before) {
                wrapped = true;
                EXPECT_FLOAT_EQ(s.smoothValue, 0.0f);  // reaching 10 starts again at 0
            } else {
                EXPECT_NEAR(s.smoothValue - before, 8.0f / 60.0f, 1e-4f);
            }
            before = s.smoothValue;
        }
        // From 3 the list needs 7 items to reach 10, about 53 frames at 8 / 60 each, so a roll of
        // 90 frames wraps once.
        EXPECT_TRUE(wrapped);
        EXPECT_NEAR(frames, 90, 1);  // 1.5 s of frames
        EXPECT_FLOAT_EQ(s.smoothValue, static_cast<float>(expected));
        EXPECT_FLOAT_EQ(s.currentValue, static_cast<float>(expected));
        EXPECT_EQ(s.pressIndex, expected);
        ASSERT_EQ(s.calls.size(), 3u);
        EXPECT_EQ(s.calls[2].index, expected);
        EXPECT_TRUE(s.calls[2].isPressed);
        EXPECT_TRUE(s.ScrollViewItems[expected]->activeSelf());
        EXPECT_NEAR(s.ScrollViewItems[expected]->transform().localPosition().y, 0.0f, 1e-6f);
        picks.insert(expected);
        u.fingers->Lift(0, {400.0f, 100.0f});
        u.Step();
    }
    EXPECT_GT(picks.size(), 1u);  // the pick follows the generator, not a fixed item
}

TEST(ExQuickModeScrollView, BadRollsAndEmptyListsEndSafely) {
    // No items: the roll ends at its time without a pick; nothing is drawn or indexed.
    {
        UiWorld u;
        auto& s = MakeList(0);
        u.Step();
        s.RandomRollItem(0.5f);
        // 40 frames are about 0.67 s, past the 0.5 s of the roll.
        u.Step(40);
        EXPECT_FALSE(s.isRollState);
        EXPECT_EQ(s.pressIndex, -1);
        EXPECT_TRUE(s.calls.empty());
    }
    // A roll for a time that never passes (NaN) stops at the next frame instead of spinning forever.
    {
        UiWorld u;
        auto& s = MakeList(5);
        u.Step();
        s.RandomRollItem(std::numeric_limits<float>::quiet_NaN());
        u.Step(2);
        EXPECT_FALSE(s.isRollState);
        // The generator is not seeded here, so only the range of the pick can be checked.
        EXPECT_GE(s.pressIndex, 0);
        EXPECT_LT(s.pressIndex, 5);
    }
}

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/GameManager.h"
#include "engine/runtime/Scene.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/Scroll.h"

using namespace uitest;

namespace {

using ScrollDirection = Scroll::ScrollDirection;

using RecordingScroll = RecordingList<Scroll>;

// Items 128 px apart at 800 x 480, so the positions below are exact in float.
constexpr float kPitch = 128.0f;

RecordingScroll& MakeList(int items, int startLevel = 3, ScrollDirection dir = ScrollDirection::HORIZONTAL,
                          Rect area = {0.0f, 0.0f, 800.0f, 480.0f}, float pitch = kPitch) {
    GameManager::selectLevel = startLevel;
    BuildScope scope;
    GameObject& g = GameObject::Create("LevelList");
    auto& s = g.AddComponent<RecordingScroll>();
    s.maxValue = items;
    s.itemsLen = items;
    s.imgRect = {0.0f, 0.0f, pitch, pitch};
    s.selectDirection = dir;
    s.activeArea = area;
    return s;
}

// Steps until the list rests on its target; returns the frames it took (-1 if it never did).
int GlideFrames(UiWorld& u, const Scroll& s, int limit = 600) {
    for (int i = 1; i <= limit; ++i) {
        u.Step();
        if (std::fabs(s.smoothValue - s.currentValue) < 1e-3f) return i;
    }
    return -1;
}

}  // namespace

TEST(Scroll, SetUpScalesPitchAndAreaAndStartsOnTheSelectedLevelWithoutGlide) {
    UiWorld u(1600, 960);
    auto& s = MakeList(12, 7, ScrollDirection::HORIZONTAL, {100.0f, 50.0f, 400.0f, 200.0f}, 64.0f);
    EXPECT_EQ(s.screenScale, Vector2(2.0f, 2.0f));
    EXPECT_EQ(s.pixel, Rect(0.0f, 0.0f, 128.0f, 128.0f));
    EXPECT_FLOAT_EQ(s.pxDistBetweenValues, 128.0f);
    EXPECT_FLOAT_EQ(s.partFactor * s.pxDistBetweenValues, 1.0f);
    EXPECT_EQ(s.activeArea, Rect(200.0f, 100.0f, 800.0f, 400.0f));
    for (int i = 0; i < 3; ++i) {
        u.Step();
        EXPECT_FLOAT_EQ(s.smoothValue, 7.0f);
        EXPECT_FLOAT_EQ(s.currentValue, 7.0f);
        EXPECT_EQ(GameManager::selectLevel, 7);
    }
}

TEST(Scroll, TapAtRestPressesAndReleasesWithoutMovingTheTarget) {
    UiWorld u;
    auto& s = MakeList(10);
    u.Step();
    DragTo(u, {400.0f, 240.0f}, {400.0f, 240.0f}, 0, 3);
    ASSERT_EQ(s.calls.size(), 1u);
    EXPECT_TRUE(s.calls[0].isPress);
    EXPECT_EQ(s.pressIndex, 3);
    Release(u, {400.0f, 240.0f});
    ASSERT_EQ(s.calls.size(), 2u);
    EXPECT_FALSE(s.calls[1].isPress);
    EXPECT_LT(std::fabs(s.calls[1].current - s.calls[1].smooth), 0.14f);  // what a derived list reads as a tap
    EXPECT_FLOAT_EQ(s.currentValue, 3.0f);
    EXPECT_EQ(s.mouseStartArea, -1);
}

TEST(Scroll, DragFollowsTheFingerAndReleasesOnTheNearestItemOrFurtherAfterAFlick) {
    struct Case {
        const char* name;
        float items;  // finger travel to the left, in pitches (positive moves the list on)
        int frames;   // frames the travel takes
        int hold;     // still frames before the release
        float target;
    } cases[] = {
        {"slow drag 3 -> 5.3 snaps to 5", 2.3f, 60, 10, 5.0f},
        {"slow drag 3 -> 2.6 snaps to 3", -0.4f, 20, 10, 3.0f},
        {"projection 0.08 off keeps the target", 0.08f, 5, 10, 3.0f},
        {"projection exactly 2.5 gives 2", -0.5f, 10, 10, 2.0f},
        {"projection exactly 3.5 gives 4", 0.5f, 10, 10, 4.0f},
        // 3 -> 4 in three frames: the last ten positions average 3.2, so it projects to 4.8.
        {"quick flick 3 -> 4 runs on to 5", 1.0f, 3, 0, 5.0f},
        {"quick flick 3 -> 2 runs on to 1", -1.0f, 3, 0, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiWorld u;
        auto& s = MakeList(10);
        u.Step();
        const Vector2 from{600.0f, 240.0f};
        const Vector2 to{600.0f - c.items * kPitch, 240.0f};
        DragTo(u, from, to, c.frames, c.hold);
        EXPECT_NEAR(s.smoothValue, 3.0f + c.items, 1e-4f);  // held: follows the finger one item per pitch
        EXPECT_FLOAT_EQ(s.currentValue, 3.0f);               // the target moves only at a release
        Release(u, to);
        EXPECT_FLOAT_EQ(s.currentValue, c.target);
        EXPECT_EQ(GameManager::selectLevel, static_cast<int>(c.target));
        // The glide heads for the target without overshooting it and arrives within a second.
        const float side = c.target - s.smoothValue;
        for (int i = 0; i < 60; ++i) {
            u.Step();
            if (side != 0.0f) {
                EXPECT_GE((c.target - s.smoothValue) * side, -1e-6f);
            }
        }
        EXPECT_NEAR(s.smoothValue, c.target, 1e-3f);
    }
}

TEST(Scroll, EndsGiveByFourTenthsWhileDraggedAndTargetsStayInsideTheList) {
    struct Case {
        const char* name;
        float fingerTravel;  // pixels to the right (negative: to the left)
        int frames;
        int hold;
        float heldAt;
        float target;
    } cases[] = {
        {"dragged past the first item", 6.0f * kPitch, 30, 10, -0.4f, 0.0f},
        {"flicked past the first item", 4.0f * kPitch, 2, 0, -0.4f, 0.0f},
        {"dragged past the last item", -5.0f * kPitch, 30, 10, 9.4f, 9.0f},
        {"flicked past the last item", -2.0f * kPitch, 2, 0, 9.4f, 9.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiWorld u;
        auto& s = MakeList(10, c.target == 0.0f ? 2 : 8);
        u.Step();
        const Vector2 from{c.fingerTravel > 0.0f ? 10.0f : 790.0f, 240.0f};
        const Vector2 to{from.x + c.fingerTravel, 240.0f};
        DragTo(u, from, to, c.frames, c.hold);
        EXPECT_NEAR(s.smoothValue, c.heldAt, 1e-5f);
        Release(u, to);
        EXPECT_FLOAT_EQ(s.currentValue, c.target);
        EXPECT_GT(GlideFrames(u, s), 0);
        EXPECT_NEAR(s.smoothValue, c.target, 1e-3f);
    }
}

TEST(Scroll, DragAwayFromTheTargetReportsPressFalseEveryFrameItIsFarther) {
    UiWorld u;
    auto& s = MakeList(10);
    u.Step();
    u.fingers->Down(0, {400.0f, 240.0f});
    u.Step();
    u.fingers->Move(0, {400.0f - 0.1f * kPitch, 240.0f});  // inside the tap tolerance
    u.Step();
    ASSERT_EQ(s.calls.size(), 1u);
    u.fingers->Move(0, {400.0f - 0.5f * kPitch, 240.0f});  // then half an item away, held 3 frames
    u.Step(4);
    ASSERT_EQ(s.calls.size(), 5u);
    for (size_t i = 1; i < s.calls.size(); ++i) {
        EXPECT_FALSE(s.calls[i].isPress);
        EXPECT_NEAR(s.calls[i].smooth, 3.5f, 1e-5f);
    }
}

TEST(Scroll, VerticalListMovesOnWhenTheFingerGoesUp) {
    UiWorld u;
    auto& s = MakeList(10, 3, ScrollDirection::VERTICAL);
    u.Step();
    DragTo(u, {400.0f, 100.0f}, {400.0f, 100.0f + 2.0f * kPitch}, 30, 10);
    EXPECT_NEAR(s.smoothValue, 5.0f, 1e-4f);
    Release(u, {400.0f, 100.0f + 2.0f * kPitch});
    EXPECT_FLOAT_EQ(s.currentValue, 5.0f);
}

TEST(Scroll, OnlyATouchBeginningInsideTheAreaGrabsTheList) {
    // The area is given in reference pixels and scaled: (0, 0, 800, 240) covers the lower half.
    UiWorld u(1600, 960);
    auto& s = MakeList(10, 3, ScrollDirection::HORIZONTAL, {0.0f, 0.0f, 800.0f, 240.0f}, 64.0f);
    u.Step();
    s.isActive = false;  // as a derived list does after a tap
    DragTo(u, {1000.0f, 600.0f}, {600.0f, 600.0f}, 10, 0);  // upper half: not grabbed
    EXPECT_TRUE(s.calls.empty());
    EXPECT_FALSE(s.isActive);
    EXPECT_FLOAT_EQ(s.smoothValue, 3.0f);
    Release(u, {600.0f, 600.0f});
    EXPECT_FLOAT_EQ(s.currentValue, 3.0f);

    DragTo(u, {1000.0f, 300.0f}, {1000.0f - 128.0f, 300.0f}, 20, 10);  // lower half, one pitch on screen
    EXPECT_TRUE(s.isActive);
    ASSERT_FALSE(s.calls.empty());
    EXPECT_TRUE(s.calls[0].isPress);
    EXPECT_NEAR(s.smoothValue, 4.0f, 1e-4f);
    Release(u, {1000.0f - 128.0f, 300.0f});
    EXPECT_FLOAT_EQ(s.currentValue, 4.0f);
}

TEST(Scroll, SelectLevelFollowsTheTargetInEveryFrameOfTheGlide) {
    UiWorld u;
    auto& s = MakeList(12, 2);
    u.Step();
    DragTo(u, {700.0f, 240.0f}, {700.0f - 3.6f * kPitch, 240.0f}, 40, 10);
    EXPECT_EQ(GameManager::selectLevel, 2);  // still the old target while held
    Release(u, {700.0f - 3.6f * kPitch, 240.0f});
    int glidingFrames = 0;
    for (int i = 0; i < 40; ++i) {
        GameManager::selectLevel = -5;  // anything written elsewhere is replaced by the next step
        u.Step();
        EXPECT_EQ(GameManager::selectLevel, 6);
        if (std::fabs(s.smoothValue - s.currentValue) > 0.01f) ++glidingFrames;
    }
    EXPECT_GT(glidingFrames, 0);
}

TEST(Scroll, GlideRunsOnRealTimeWhileTheGameIsPaused) {
    int frames[2] = {0, 0};
    const float scales[2] = {1.0f, 0.00001f};
    for (int k = 0; k < 2; ++k) {
        UiWorld u;
        auto& s = MakeList(10, 0);
        u.Step();
        DragTo(u, {700.0f, 240.0f}, {700.0f - 2.6f * kPitch, 240.0f}, 30, 10);
        Time::SetTimeScale(scales[k]);
        Release(u, {700.0f - 2.6f * kPitch, 240.0f});
        ASSERT_FLOAT_EQ(s.currentValue, 3.0f);
        frames[k] = GlideFrames(u, s);
        Time::SetTimeScale(1.0f);
    }
    ASSERT_GT(frames[0], 10);
    EXPECT_NEAR(frames[1], frames[0], 1);
}

TEST(Scroll, ListsWithoutItemsOrSizeStayInRange) {
    // No items: held at item 0, so the career selection never goes negative.
    {
        UiWorld u;
        auto& s = MakeList(0, 0);
        u.Step();
        DragTo(u, {10.0f, 240.0f}, {10.0f + 3.0f * kPitch, 240.0f}, 3, 0);
        EXPECT_GE(s.smoothValue, -0.4f);
        EXPECT_LE(s.smoothValue, 0.4f);
        Release(u, {10.0f + 3.0f * kPitch, 240.0f});
        EXPECT_FLOAT_EQ(s.currentValue, 0.0f);
        EXPECT_EQ(GameManager::selectLevel, 0);
        DragTo(u, {790.0f, 240.0f}, {790.0f - 5.0f * kPitch, 240.0f}, 3, 0);
        Release(u, {790.0f - 5.0f * kPitch, 240.0f});
        EXPECT_FLOAT_EQ(s.currentValue, 0.0f);
        EXPECT_EQ(GameManager::selectLevel, 0);
    }
    // A selection beyond the list (left from another topic) starts on the nearest end.
    {
        UiWorld u;
        auto& s = MakeList(12, 40);
        u.Step();
        EXPECT_FLOAT_EQ(s.currentValue, 11.0f);
        EXPECT_FLOAT_EQ(s.smoothValue, 11.0f);
        EXPECT_EQ(GameManager::selectLevel, 11);
    }
    // No item size: the list cannot follow the finger (no division by zero), but a tap still reads as one.
    {
        UiWorld u;
        auto& s = MakeList(10, 4, ScrollDirection::HORIZONTAL, {0.0f, 0.0f, 800.0f, 480.0f}, 0.0f);
        u.Step();
        DragTo(u, {600.0f, 240.0f}, {100.0f, 240.0f}, 10, 0);
        EXPECT_FLOAT_EQ(s.smoothValue, 4.0f);
        Release(u, {100.0f, 240.0f});
        ASSERT_EQ(s.calls.size(), 2u);
        EXPECT_TRUE(s.calls[0].isPress);
        EXPECT_FALSE(s.calls[1].isPress);
        EXPECT_FLOAT_EQ(s.currentValue, 4.0f);
    }
}

/*
 * Drives a vertical SpringScroll with a simulated finger, frame by frame, and checks where it is
 * held, how fast it leaves the finger and where it comes to rest. Positions are in items, finger
 * travel in pixels, and the pitch converts between them. smoothValue is what the list shows now,
 * currentValue the target it moves to. The tests release the finger and then keep stepping,
 * because the run-on and the spring back take place over later frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/runtime/Scene.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/SpringScroll.h"

using namespace uitest;

namespace {

using ScrollDirection = SpringScroll::ScrollDirection;

using RecordingSpringScroll = RecordingList<SpringScroll>;

// Vertical items 128 px apart: a finger moving up one pitch moves the list on one item.
constexpr float kPitch = 128.0f;

// `start` is the item shown first; `lower` and `upper` are the limits in items. The default area
// covers the 800 x 480 screen, so a touch anywhere on it can grab the list.
RecordingSpringScroll& MakeList(float start, float lower, float upper, Rect area = {0.0f, 0.0f, 800.0f, 480.0f}) {
    BuildScope scope;
    GameObject& g = GameObject::Create("CardList");
    auto& s = g.AddComponent<RecordingSpringScroll>();
    s.selectDirection = ScrollDirection::VERTICAL;
    s.imgRect = {0.0f, 0.0f, 300.0f, kPitch};
    s.startValue = start;
    s.startSpringPosition = lower;
    s.endSpringPosition = upper;
    s.activeArea = area;
    return s;
}

// Steps until the list rests on currentValue; the frames it took, or -1.
int SettleFrames(UiWorld& u, const SpringScroll& s, int limit = 600) {
    for (int i = 1; i <= limit; ++i) {
        u.Step();
        // Both checks are needed: during a run-on the target follows the shown position, so the
        // two agree while the list is still moving, and only the speed tells that it is not at
        // rest.
        if (std::fabs(s.velocity) <= 1.0f && std::fabs(s.smoothValue - s.currentValue) < 1e-3f) return i;
    }
    return -1;
}

}  // namespace

TEST(SpringScroll, PulledPastALimitStopsAtOnePointFourAndSpringsBack) {
    struct Case {
        const char* name;
        float start;
        float fingerUp;  // pixels
        float heldAt;
        float rest;
    } cases[] = {
        {"pulled to -2 below 0", 0.0f, -2.0f * kPitch, -1.4f, 0.0f},
        {"pulled to 8.5 above 6", 5.0f, 3.5f * kPitch, 7.4f, 6.0f},
        {"pulled to -0.5 below 0", 0.0f, -0.5f * kPitch, -0.5f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiWorld u;
        auto& s = MakeList(c.start, 0.0f, 6.0f);
        u.Step();
        const Vector2 from{400.0f, c.fingerUp > 0.0f ? 10.0f : 470.0f};
        const Vector2 to{400.0f, from.y + c.fingerUp};
        // 30 frames of movement, then 15 with the finger still, so that the release carries no
        // speed.
        DragTo(u, from, to, 30, 15);
        EXPECT_NEAR(s.smoothValue, c.heldAt, 1e-5f);
        Release(u, to);
        EXPECT_FLOAT_EQ(s.currentValue, c.rest);
        EXPECT_FLOAT_EQ(s.velocity, 0.0f);
        EXPECT_GT(SettleFrames(u, s), 0);
        EXPECT_NEAR(s.smoothValue, c.rest, 1e-3f);
    }
}

TEST(SpringScroll, SlowReleaseInsideTheLimitsStaysWhereItWasLetGo) {
    UiWorld u;
    auto& s = MakeList(2.0f, 0.0f, 6.0f);
    u.Step();
    DragTo(u, {400.0f, 100.0f}, {400.0f, 100.0f + 0.37f * kPitch}, 20, 15);
    Release(u, {400.0f, 100.0f + 0.37f * kPitch});
    EXPECT_NEAR(s.currentValue, 2.37f, 1e-4f);
    u.Step(60);
    EXPECT_NEAR(s.smoothValue, 2.37f, 1e-4f);  // no snapping to an item
    EXPECT_NEAR(s.currentValue, 2.37f, 1e-4f);
}

TEST(SpringScroll, ReleaseAtFiveItemsPerSecondRunsOnAboutFourTenths) {
    UiWorld u;
    auto& s = MakeList(2.0f, 0.0f, 10.0f);
    u.Step();
    // 5/3 px up a frame: 6.67 px over the 4 frames the sample ring spans, 5 items per second.
    const Vector2 from{400.0f, 100.0f};
    const Vector2 to{400.0f, 100.0f + 10.0f * 5.0f / 3.0f};
    DragTo(u, from, to, 10, 0);
    Release(u, to);
    ASSERT_NEAR(s.velocity, 5.0f, 0.01f);
    const float releasedAt = s.smoothValue;
    int runOnFrames = 0;
    // Speed falls by 30 items/s per second, 0.5 a frame. From 5 down to 1 takes 4 / 30 = 0.133 s,
    // about 8 frames, and covers (25 - 1) / (2 * 30) = 0.4 items.
    while (std::fabs(s.velocity) > 1.0f && runOnFrames < 100) {
        const float before = s.velocity;
        u.Step();
        ++runOnFrames;
        EXPECT_NEAR(s.velocity, before - 30.0f / 60.0f, 1e-4f);
        EXPECT_FLOAT_EQ(s.currentValue, s.smoothValue);  // the target follows the run-on
    }
    EXPECT_NEAR(runOnFrames / 60.0f, 0.133f, 1.5f / 60.0f);
    const float ranOn = s.smoothValue - releasedAt;
    EXPECT_NEAR(ranOn, 0.4f, 0.05f);
    // Then the glide holds it there: it rests where it slowed down.
    u.Step(60);
    EXPECT_NEAR(s.smoothValue, releasedAt + ranOn, 1e-4f);
}

TEST(SpringScroll, RunOnHittingTheStretchLimitStopsThereAndSpringsBack) {
    UiWorld u;
    auto& s = MakeList(5.0f, 0.0f, 6.0f);
    u.Step();
    const Vector2 from{400.0f, 100.0f};
    const Vector2 to{400.0f, 225.0f};  // 25 px a frame up: the fastest the estimate reports
    DragTo(u, from, to, 5, 0);
    Release(u, to);
    // The speed is pixels per second times 0.05. The finger covers 100 px in four frames but only
    // 25 count: 25 / (4 / 60) = 375, times 0.05 = 18.75 items per second.
    EXPECT_NEAR(s.velocity, 25.0f / (4.0f / 60.0f) * 0.05f, 0.01f);
    EXPECT_FLOAT_EQ(s.currentValue, 5.0f + 125.0f / kPitch);  // the release position, inside the limits
    int frames = 0;
    // Unstopped, this speed would carry the list almost 6 items, far more than the 1.42 left up to
    // 7.4, so the limit ends the run-on and sets the speed to exactly 0.
    while (s.velocity != 0.0f && frames < 100) {
        u.Step();
        ++frames;
        EXPECT_LE(s.smoothValue, 7.4f + 1e-6f);
    }
    ASSERT_LT(frames, 100);
    EXPECT_FLOAT_EQ(s.smoothValue, 7.4f);  // stopped at once on the stretch limit
    EXPECT_GT(frames, 3);
    EXPECT_GT(SettleFrames(u, s), 0);
    EXPECT_FLOAT_EQ(s.currentValue, 6.0f);
    EXPECT_NEAR(s.smoothValue, 6.0f, 1e-3f);
}

TEST(SpringScroll, TapPressesAndReleasesAndOnlyTouchesInTheAreaGrab) {
    UiWorld u;
    auto& s = MakeList(1.0f, 0.0f, 6.0f, {0.0f, 0.0f, 400.0f, 480.0f});  // the left half
    u.Step();
    s.isActive = false;
    DragTo(u, {600.0f, 200.0f}, {600.0f, 200.0f}, 0, 2);
    Release(u, {600.0f, 200.0f});
    EXPECT_TRUE(s.calls.empty());
    EXPECT_FALSE(s.isActive);

    DragTo(u, {200.0f, 200.0f}, {200.0f, 200.0f}, 0, 2);
    EXPECT_TRUE(s.isActive);
    EXPECT_EQ(s.pressIndex, 1);
    EXPECT_EQ(s.originPos, Vector2(200.0f, 200.0f));
    Release(u, {200.0f, 200.0f});
    ASSERT_EQ(s.calls.size(), 2u);
    EXPECT_TRUE(s.calls[0].isPress);
    EXPECT_FALSE(s.calls[1].isPress);
    EXPECT_LT(std::fabs(s.calls[1].current - s.calls[1].smooth), 0.14f);

    // A drag reports Press(false) in every frame it is more than 0.14 items away.
    s.calls.clear();
    // Five calls: the landing, one frame of movement and three of holding. The last four are half
    // an item away from where the finger landed.
    DragTo(u, {200.0f, 200.0f}, {200.0f, 200.0f + 0.5f * kPitch}, 1, 3);
    ASSERT_EQ(s.calls.size(), 5u);
    for (size_t i = 1; i < s.calls.size(); ++i) EXPECT_FALSE(s.calls[i].isPress);
}

TEST(SpringScroll, SpringBackRunsOnRealTimeWhileTheGameIsPaused) {
    int frames[2] = {0, 0};
    const float scales[2] = {1.0f, 0.00001f};
    for (int k = 0; k < 2; ++k) {
        UiWorld u;
        auto& s = MakeList(0.0f, 0.0f, 6.0f);
        u.Step();
        DragTo(u, {400.0f, 400.0f}, {400.0f, 400.0f - kPitch}, 20, 15);
        // Slowed only after the drag, so both passes release from the same position, -1, and
        // differ only in the time scale during the spring back.
        Time::SetTimeScale(scales[k]);
        Release(u, {400.0f, 400.0f - kPitch});
        frames[k] = SettleFrames(u, s);
        Time::SetTimeScale(1.0f);
    }
    ASSERT_GT(frames[0], 10);
    EXPECT_NEAR(frames[1], frames[0], 1);
}

TEST(SpringScroll, LimitsTheWrongWayRoundRestAtTheLowerOne) {
    UiWorld u;
    auto& s = MakeList(2.0f, 2.0f, -1.0f);  // e.g. fewer items than fill the page
    u.Step();
    DragTo(u, {400.0f, 100.0f}, {400.0f, 100.0f + 3.0f * kPitch}, 20, 15);
    // The stretch is measured from the lower limit: 2 + 1.4 = 3.4. Measured from the upper one,
    // -1, it would end at 0.4.
    EXPECT_NEAR(s.smoothValue, 3.4f, 1e-5f);
    Release(u, {400.0f, 100.0f + 3.0f * kPitch});
    EXPECT_FLOAT_EQ(s.currentValue, 2.0f);
    EXPECT_GT(SettleFrames(u, s), 0);
    EXPECT_NEAR(s.smoothValue, 2.0f, 1e-3f);
}

TEST(SpringScroll, FlickWhileGameTimeStandsStillCarriesNoSpeed) {
    // All samples then share one time stamp; the speed is 0 instead of a division by zero.
    UiWorld u;
    auto& s = MakeList(3.0f, 0.0f, 6.0f);
    u.Step();
    Time::SetTimeScale(0.0f);
    DragTo(u, {400.0f, 100.0f}, {400.0f, 200.0f}, 4, 0);
    Release(u, {400.0f, 200.0f});
    EXPECT_FLOAT_EQ(s.velocity, 0.0f);
    u.Step(30);
    Time::SetTimeScale(1.0f);
    EXPECT_TRUE(std::isfinite(s.smoothValue));
    EXPECT_NEAR(s.smoothValue, 3.0f + 100.0f / kPitch, 1e-3f);
}

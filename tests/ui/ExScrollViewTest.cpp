#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/runtime/Scene.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/ExScrollView.h"
#include "ui/ImageScale.h"

using namespace uitest;

namespace {

constexpr float kPitch = 96.0f;
constexpr float kX = 700.0f;  // inside the default area (570 .. 800 from the left)

struct Setup {
    int items = 6;
    float last = 5.0f;
    float start = 0.0f;
    float shownFirst = -1.0f;  // a scene value of currentValue y; -1: the same as start
    float pitch = kPitch;
};

ExScrollView& MakeList(const Setup& setup) {
    ImageScale::init();
    BuildScope scope;
    GameObject& g = GameObject::Create("LevelList");
    auto& s = g.AddComponent<ExScrollView>();
    s.itemsLen = setup.items;
    s.maxValue = {0.0f, setup.last};
    s.startValue = {0.0f, setup.start};
    s.currentValue = {0.0f, setup.shownFirst < 0.0f ? setup.start : setup.shownFirst};
    s.imgRect = {0.0f, 0.0f, setup.pitch, setup.pitch};
    for (int i = 0; i < setup.items; ++i) s.ScrollViewItems.emplace_back(&GameObject::Create("Level" + std::to_string(i)));
    s.ScrollViewItemColum.emplace_back(&MakeImageObject("Picture", {0.5f, 0.5f}, {-30.0f, -20.0f, 60.0f, 40.0f}));
    return s;
}

// Finger down at y, moved `perFrame` px a frame (up when positive) for `frames` frames.
void Move(UiWorld& u, float y, float perFrame, int frames) {
    u.fingers->Down(0, {kX, y});
    u.Step();
    for (int i = 1; i <= frames; ++i) {
        u.fingers->Move(0, {kX, y + perFrame * i});
        u.Step();
    }
}

std::vector<int> ShownItems(const ExScrollView& s) {
    std::vector<int> on;
    for (int k = 0; k < static_cast<int>(s.ScrollViewItems.size()); ++k)
        if (s.ScrollViewItems[k]->activeSelf()) on.push_back(k);
    return on;
}

float ShownAt(float offset) { return kPitch * offset / (480.0f * 0.6f); }

}  // namespace

TEST(ExScrollView, FollowsTheFingerAtHalfSpeedAndShowsTheItemsInRangeLowerForLargerIndexes) {
    UiWorld u;
    auto& s = MakeList({.items = 6, .start = 0.0f});
    u.Step();
    EXPECT_EQ(ShownItems(s), (std::vector<int>{0, 1, 2}));  // no wrapping below 0
    EXPECT_EQ(s.mScale, Rect(-30.0f, -20.0f, 60.0f, 40.0f));
    // Up by three pitches, slowly: the list moves 1.5 items.
    Move(u, 100.0f, 3.0f * kPitch / 60.0f, 60);
    EXPECT_NEAR(s.smoothValue.y, 1.5f, 1e-4f);
    EXPECT_EQ(ShownItems(s), (std::vector<int>{0, 1, 2, 3, 4}));  // 1.5 is drawn around 2
    const std::pair<int, float> places[] = {{2, -0.5f}, {1, 0.5f}, {0, 1.5f}, {3, -1.5f}, {4, -2.5f}};
    for (auto [item, offset] : places) {
        const Vector3 p = s.ScrollViewItems[item]->transform().localPosition();
        EXPECT_FLOAT_EQ(p.x, 0.0f);
        EXPECT_NEAR(p.y, ShownAt(offset), 1e-5f) << item;
        EXPECT_FLOAT_EQ(p.z, -4.0f);
    }
    EXPECT_EQ(s.index, 4);
    // Further up than the end allows: held at 5.4.
    for (int i = 1; i <= 60; ++i) {
        u.fingers->Move(0, {kX, 100.0f + 3.0f * kPitch + 15.0f * i});
        u.Step();
    }
    EXPECT_FLOAT_EQ(s.smoothValue.y, 5.4f);
    EXPECT_EQ(ShownItems(s), (std::vector<int>{3, 4, 5}));
}

TEST(ExScrollView, FlickAtTwelveItemsASecondRunsOnAndGlidesToTheItemItWasHeadingFor) {
    UiWorld u;
    auto& s = MakeList({.items = 6, .start = 2.0f});
    u.Step(5);
    Move(u, 100.0f, 2.0f, 30);  // 8 px over the ring's four frames: 8 / (4 / 60) x 0.1 = 12
    u.fingers->Lift(0, {kX, 160.0f});
    u.Step();
    ASSERT_NEAR(s.yVelocity, 12.0f, 0.05f);
    const float dt = 1.0f / 60.0f;
    float speed = s.yVelocity;
    float at = s.smoothValue.y;
    int runOn = 0;
    while (std::fabs(speed) > 8.0f) {
        u.Step();
        ++runOn;
        EXPECT_NEAR(s.yVelocity, speed * 0.7f, 1e-4f);
        EXPECT_NEAR(s.smoothValue.y, at + s.yVelocity * dt, 1e-4f);
        EXPECT_FLOAT_EQ(s.currentValue.y, std::ceil(s.smoothValue.y));  // rounded in the direction of travel
        EXPECT_FALSE(s.isSelect);
        speed = s.yVelocity;
        at = s.smoothValue.y;
    }
    EXPECT_EQ(runOn, 2);  // 12 -> 8.4 -> 5.88
    EXPECT_FLOAT_EQ(s.currentValue.y, 3.0f);
    u.Step();  // the first glide frame selects the target
    EXPECT_TRUE(s.isSelect);
    EXPECT_EQ(s.pressIndex, 3);
    u.Step(90);
    EXPECT_NEAR(s.smoothValue.y, 3.0f, 1e-3f);
}

TEST(ExScrollView, FlickPastTheLowerEndBouncesAtMinusPointFourAndGlidesToTheFirstItem) {
    UiWorld u;
    auto& s = MakeList({.items = 6, .start = 1.0f});
    u.Step(5);
    Move(u, 300.0f, -6.0f, 10);
    u.fingers->Lift(0, {kX, 240.0f});
    u.Step();
    ASSERT_LT(s.yVelocity, -8.0f);
    bool bounced = false;
    for (int i = 0; i < 30 && !bounced; ++i) {
        const float before = s.yVelocity;
        u.Step();
        EXPECT_GE(s.smoothValue.y, -0.4f);
        if (s.smoothValue.y == -0.4f) {
            bounced = true;
            EXPECT_NEAR(s.yVelocity, 4.0f * std::sin(before * 0.7f), 1e-4f);
            EXPECT_LE(std::fabs(s.yVelocity), 4.0f);
            EXPECT_FLOAT_EQ(s.currentValue.y, 0.0f);
        }
    }
    ASSERT_TRUE(bounced);
    for (int i = 0; i < 90; ++i) {
        u.Step();
        EXPECT_GE(s.smoothValue.y, -0.4f - 1e-5f);
    }
    EXPECT_NEAR(s.smoothValue.y, 0.0f, 1e-3f);
    EXPECT_EQ(s.pressIndex, 0);
}

TEST(ExScrollView, StartsWhereTheSceneShowsItGlidesToTheStartAndReselectsAfterAnyTouch) {
    UiWorld u;
    auto& s = MakeList({.items = 6, .start = 1.0f, .shownFirst = 2.0f});
    u.Step();
    EXPECT_GT(s.smoothValue.y, 1.9f);
    EXPECT_FLOAT_EQ(s.currentValue.y, 1.0f);
    EXPECT_EQ(s.pressIndex, 1);
    u.Step(90);
    EXPECT_NEAR(s.smoothValue.y, 1.0f, 1e-3f);
    // A touch outside the area does not hold the list: the same frame's glide selects again.
    s.pressIndex = -1;
    u.fingers->Down(0, {100.0f, 240.0f});
    u.Step();
    EXPECT_EQ(s.mouseStartArea, -1);
    EXPECT_TRUE(s.isSelect);
    EXPECT_EQ(s.pressIndex, 1);
    u.fingers->Lift(0, {100.0f, 240.0f});
    u.Step();
    // A held touch keeps the selection open until the first frame after its release.
    s.pressIndex = -1;
    u.fingers->Down(0, {kX, 240.0f});
    u.Step(3);
    EXPECT_FALSE(s.isSelect);
    EXPECT_EQ(s.pressIndex, 1);  // written at the grab
    s.pressIndex = -1;
    u.fingers->Lift(0, {kX, 240.0f});
    u.Step();
    EXPECT_FALSE(s.isSelect);
    u.Step();
    EXPECT_TRUE(s.isSelect);
    EXPECT_EQ(s.pressIndex, 1);
}

TEST(ExScrollView, GlideFasterThanEightItemsASecondHandsOverToTheRunOn) {
    // From 4 toward 1 the glide passes 8 items a second; the run-on then takes it and it stops on
    // the whole item it was passing, short of 1.
    UiWorld u;
    auto& s = MakeList({.items = 6, .start = 1.0f, .shownFirst = 4.0f});
    bool ranOn = false;
    for (int i = 0; i < 120; ++i) {
        u.Step();
        ranOn = ranOn || std::fabs(s.yVelocity) > 8.0f;
    }
    EXPECT_TRUE(ranOn);
    EXPECT_GT(s.currentValue.y, 1.0f);
    EXPECT_FLOAT_EQ(s.currentValue.y, std::floor(s.currentValue.y));
    EXPECT_NEAR(s.smoothValue.y, s.currentValue.y, 1e-3f);
    EXPECT_EQ(s.pressIndex, 1);  // selected at the first glide frame, before the hand-over
}

TEST(ExScrollView, NoItemSizeNoItemsAndNoSampleTimeStaySafe) {
    UiWorld u;
    auto& s = MakeList({.items = 0, .pitch = 0.0f});
    u.Step();
    Move(u, 100.0f, 20.0f, 10);
    u.fingers->Lift(0, {kX, 300.0f});
    u.Step(60);
    // The finger does not drag it; the flick's speed (from raw pixels) may run it on, within the ends.
    EXPECT_FLOAT_EQ(s.partFactor.y, 0.0f);
    EXPECT_TRUE(std::isfinite(s.smoothValue.y));
    EXPECT_TRUE(std::isfinite(s.yVelocity));
    EXPECT_GE(s.currentValue.y, 0.0f);
    EXPECT_LE(s.currentValue.y, 5.0f);
    EXPECT_NEAR(s.smoothValue.y, s.currentValue.y, 1e-3f);
    const std::array<float, 3> p{3.0f, 2.0f, 1.0f};
    const std::array<float, 3> none{0.0f, 0.0f, 0.0f};
    const std::array<float, 3> t{0.1f, 0.1f, 0.2f};
    EXPECT_FLOAT_EQ(ExScrollView::GetVelotiy(p, none), 0.0f);
    EXPECT_FLOAT_EQ(ExScrollView::GetVelotiy({}, {}), 0.0f);
    EXPECT_FLOAT_EQ(ExScrollView::GetVelotiy(p, t), 2.0f / 0.4f);
}

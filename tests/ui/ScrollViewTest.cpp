#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/runtime/Scene.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/ImageScale.h"
#include "ui/ScrollView.h"

using namespace uitest;

namespace {

constexpr float kPitch = 128.0f;  // a power of two keeps the drag positions exact

struct Setup {
    int items = 6;
    float last = 5.0f;  // maxValue x: the last index
    float start = 0.0f;
    float pitch = kPitch;
    bool screenScaleSet = true;
};

// Items with one child each (the child is what shrinks).
ScrollView& MakeList(const Setup& setup, const std::string& name = "CarList") {
    if (setup.screenScaleSet) ImageScale::init();
    BuildScope scope;
    GameObject& g = GameObject::Create(name);
    auto& s = g.AddComponent<ScrollView>();
    s.itemsLen = setup.items;
    s.maxValue = {setup.last, 5.0f};
    s.startValue = {setup.start, 0.0f};
    s.imgRect = {0.0f, 0.0f, setup.pitch, setup.pitch};
    for (int i = 0; i < setup.items; ++i) {
        GameObject& item = GameObject::Create(name + "Item" + std::to_string(i));
        GameObject& child = GameObject::Create(name + "Picture" + std::to_string(i));
        child.transform().SetParent(&item.transform(), false);
        s.ScrollViewItems.emplace_back(&item);
    }
    return s;
}

// Finger down at x, moved evenly right by `items` pitches over `frames` frames, then held `hold`
// frames; lifted when `lift` is set.
void Drag(UiWorld& u, float x, float items, int frames, int hold, bool lift = true) {
    u.fingers->Down(0, {x, 240.0f});
    u.Step();
    for (int i = 1; i <= frames; ++i) {
        u.fingers->Move(0, {x + items * kPitch * i / frames, 240.0f});
        u.Step();
    }
    u.Step(hold);
    if (lift) {
        u.fingers->Lift(0, {x + items * kPitch, 240.0f});
        u.Step();
    }
}

std::vector<int> ShownItems(const ScrollView& s) {
    std::vector<int> on;
    for (int k = 0; k < static_cast<int>(s.ScrollViewItems.size()); ++k)
        if (s.ScrollViewItems[k]->activeSelf()) on.push_back(k);
    return on;
}

Vector3 ChildScale(const ScrollView& s, int k) { return s.ScrollViewItems[k]->transform().GetChild(0)->localScale(); }

}  // namespace

TEST(ScrollView, FingerToTheRightBringsHigherItemsToTheCentreAndShrinksTheOthers) {
    UiWorld u;
    auto& s = MakeList({.items = 6});
    u.Step();
    EXPECT_EQ(ShownItems(s), (std::vector<int>{0, 1, 2}));
    Drag(u, 100.0f, 2.3f, 30, 5, false);
    EXPECT_NEAR(s.smoothValue.x, 2.3f, 1e-4f);
    EXPECT_EQ(ShownItems(s), (std::vector<int>{0, 1, 2, 3, 4}));
    struct Place {
        int item;
        float offset;
        float shrink;
    } places[] = {{2, 0.3f, 0.3f}, {1, 1.3f, 1.0f}, {0, 2.3f, 1.0f}, {3, -0.7f, 0.7f}, {4, -1.7f, 1.0f}};
    for (const Place& p : places) {
        SCOPED_TRACE(p.item);
        const Vector3 at = s.ScrollViewItems[p.item]->transform().localPosition();
        EXPECT_NEAR(at.x, kPitch * p.offset / 800.0f, 1e-5f);  // a larger index further left
        EXPECT_FLOAT_EQ(at.y, 0.0f);
        EXPECT_FLOAT_EQ(at.z, -4.0f);
        const Vector3 c = ChildScale(s, p.item);
        EXPECT_NEAR(c.x, -0.1f * p.shrink, 1e-5f);
        EXPECT_NEAR(c.y, -0.1f * p.shrink, 1e-5f);
        EXPECT_FLOAT_EQ(c.z, -3.0f);
        EXPECT_EQ(s.ScrollViewItems[p.item]->transform().localScale(), Vector3(1.0f));  // the item itself keeps its scale
    }
}

TEST(ScrollView, ReleaseSnapsToTheNearestItemOrFurtherAfterAFlickWithinTheEnds) {
    struct Case {
        const char* name;
        float last;
        float start;
        float items;  // finger travel to the right, pitches
        int frames;
        int hold;
        float heldAt;  // position at the release
        float target;
    } cases[] = {
        {"slow drag 1.3 snaps to 1", 5.0f, 0.0f, 1.3f, 40, 12, 1.3f, 1.0f},
        {"slow drag 2.6 snaps to 3", 5.0f, 0.0f, 2.6f, 40, 12, 2.6f, 3.0f},
        {"fast 2.2 projects to 4", 5.0f, 0.0f, 2.2f, 5, 0, 2.2f, 4.0f},
        {"strong flick past the last index stops at 4.4 and targets 4", 4.0f, 0.0f, 6.0f, 6, 0, 4.4f, 4.0f},
        {"drag before the first stops at -0.4 and targets 0", 4.0f, 1.0f, -3.0f, 30, 12, -0.4f, 0.0f},
        {"0.08 of a drag keeps the target", 4.0f, 2.0f, 0.08f, 5, 12, 2.08f, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiWorld u;
        auto& s = MakeList({.items = 6, .last = c.last, .start = c.start});
        u.Step();
        Drag(u, c.items < 0.0f ? 700.0f : 100.0f, c.items, c.frames, c.hold, false);
        EXPECT_NEAR(s.smoothValue.x, c.heldAt, 1e-4f);
        u.fingers->Lift(0, {(c.items < 0.0f ? 700.0f : 100.0f) + c.items * kPitch, 240.0f});
        u.Step();
        EXPECT_FLOAT_EQ(ScrollView::currentValue.x, c.target);
        EXPECT_EQ(s.mouseStartArea, -1);
        u.Step(90);  // 1.5 s of glide on real time
        EXPECT_NEAR(s.smoothValue.x, c.target, 1e-3f);
    }
}

TEST(ScrollView, TouchesOutsideTheAreaDoNotGrabAndTwoListsShareOneTarget) {
    UiWorld u;
    auto& a = MakeList({.items = 6}, "Left");
    auto& b = MakeList({.items = 6}, "Right");
    b.activeArea = {0.0f, 0.0f, 10.0f, 10.0f};  // never grabbed below
    u.Step();
    // The area (0, 90, 800, 300) from the top: a touch 60 px from the top edge is outside it.
    u.fingers->Down(0, {100.0f, 420.0f});
    u.Step();
    u.fingers->Move(0, {400.0f, 420.0f});
    u.Step(3);
    EXPECT_FLOAT_EQ(a.smoothValue.x, 0.0f);
    u.fingers->Lift(0, {400.0f, 420.0f});
    u.Step();
    // Only the left list is dragged, yet both glide to the one shared target.
    Drag(u, 100.0f, 2.0f, 40, 12);
    EXPECT_FLOAT_EQ(ScrollView::currentValue.x, 2.0f);
    EXPECT_EQ(b.mouseStartArea, -1);
    u.Step(90);
    EXPECT_NEAR(a.smoothValue.x, 2.0f, 1e-3f);
    EXPECT_NEAR(b.smoothValue.x, 2.0f, 1e-3f);
}

TEST(ScrollView, ScaledScreenAndMissingSetUpAreHandled) {
    // The screen scale not yet set: the list sets it (with a log line) and lays out at 2x.
    {
        UiWorld u(1600, 960);
        ImageScale::isInit = false;
        ImageScale::screenScale = {0.0f, 0.0f};
        auto& s = MakeList({.screenScaleSet = false});
        u.Step();
        EXPECT_EQ(ImageScale::screenScale, Vector2(2.0f, 2.0f));
        EXPECT_EQ(s.pixel, Rect(0.0f, 0.0f, 256.0f, 256.0f));
        EXPECT_EQ(s.activeArea, Rect(0.0f, 180.0f, 1600.0f, 600.0f));
        EXPECT_FLOAT_EQ(s.partFactor.x, 1.0f / 256.0f);
    }
    // No item size and no items: the finger moves nothing, nothing is placed, nothing is NaN.
    {
        UiWorld u;
        auto& s = MakeList({.items = 0, .pitch = 0.0f});
        u.Step();
        Drag(u, 100.0f, 3.0f, 10, 0);
        u.Step(30);
        EXPECT_FLOAT_EQ(s.partFactor.x, 0.0f);
        EXPECT_FLOAT_EQ(s.smoothValue.x, 0.0f);
        EXPECT_FLOAT_EQ(ScrollView::currentValue.x, 0.0f);
    }
    // More items declared than objects given: only the given ones are shown.
    {
        UiWorld u;
        auto& s = MakeList({.items = 2, .last = 5.0f});
        s.itemsLen = 6;
        u.Step();
        Drag(u, 100.0f, 1.0f, 30, 12);
        u.Step(60);
        EXPECT_EQ(ShownItems(s), (std::vector<int>{0, 1}));
    }
    // A start that is not a number: no item is shown rather than one picked by it.
    {
        UiWorld u;
        auto& s = MakeList({.start = std::numeric_limits<float>::quiet_NaN()});
        u.Step(5);
        EXPECT_TRUE(ShownItems(s).empty());
    }
}

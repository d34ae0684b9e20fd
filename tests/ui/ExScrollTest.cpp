#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/runtime/Scene.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/ExScroll.h"

using namespace uitest;

namespace {

using ScrollDirection = ExScroll::ScrollDirection;

// A list that steps the engine every frame and records each Press.
class RecordingExScroll : public ExScroll {
public:
    struct Call {
        GameObject* object;
        int index;
        bool isPressed;
        int frame;
        float smooth;
    };
    std::vector<Call> calls;
    bool mirrored = false;
    void Press(Ref<GameObject> tweenObject, int pressindex, bool isPressed) override {
        calls.push_back({tweenObject.get(), pressindex, isPressed, Time::frameCount(), smoothValue});
    }
    Vector2 ConverPosition(const Touch& touch) override {
        if (!mirrored) return ExScroll::ConverPosition(touch);
        return {static_cast<float>(Screen::width()) - touch.position.x,
                static_cast<float>(Screen::height()) - touch.position.y};
    }

protected:
    void Update() override { MyUpdate(); }
};

struct ListSetup {
    int items = 10;
    float start = 0.0f;
    float pitch = 128.0f;  // a power of two keeps the positions exact
    ScrollDirection dir = ScrollDirection::HORIZONTAL;
    Rect area{0.0f, 0.0f, 800.0f, 480.0f};
    int columns = -1;  // objects in ScrollViewItemColum; -1: one per item
    bool mirrored = false;
};

RecordingExScroll& MakeList(const ListSetup& setup) {
    BuildScope scope;
    GameObject& g = GameObject::Create("TrackList");
    auto& s = g.AddComponent<RecordingExScroll>();
    s.itemsLen = setup.items;
    s.maxValue = setup.items;
    s.startValue = setup.start;
    s.imgRect = {0.0f, 0.0f, setup.pitch, setup.pitch};
    s.selectDirection = setup.dir;
    s.activeArea = setup.area;
    s.mirrored = setup.mirrored;
    const int columns = setup.columns < 0 ? setup.items : setup.columns;
    for (int i = 0; i < columns; ++i)
        s.ScrollViewItemColum.emplace_back(&GameObject::Create("Item" + std::to_string(i)));
    return s;
}

}  // namespace

TEST(ExScroll, SelectsTheStartItemOnTheFirstStep) {
    struct Case {
        float start;
        int selected;
        float shownAt;
    } cases[] = {{3.0f, 3, 3.0f}, {12.6f, 3, 13.0f}, {-1.0f, 9, -1.0f}, {2.5f, 2, 2.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        UiWorld u;
        auto& s = MakeList({.start = c.start});
        EXPECT_FLOAT_EQ(s.smoothValue, c.shownAt);  // the start rounded, halves to even
        EXPECT_FLOAT_EQ(s.currentValue, c.start);
        u.Step();
        ASSERT_EQ(s.calls.size(), 1u);
        EXPECT_EQ(s.calls[0].index, c.selected);
        EXPECT_EQ(s.calls[0].object, s.ScrollViewItemColum[c.selected].get());
        EXPECT_TRUE(s.calls[0].isPressed);
        EXPECT_EQ(s.pressIndex, c.selected);
        u.Step(5);
        EXPECT_EQ(s.calls.size(), 1u);  // once per rest, not every frame
    }
}

TEST(ExScroll, SlowReleaseDeselectsAtOnceAndSelectsTheNearestItemNextFrame) {
    UiWorld u;
    auto& s = MakeList({.start = 0.0f});
    u.Step();
    ASSERT_EQ(s.calls.size(), 1u);  // item 0 selected
    DragTo(u, {700.0f, 240.0f}, {700.0f - 3.4f * 128.0f, 240.0f}, 30, 5);
    EXPECT_EQ(s.calls.size(), 1u);  // grabbing does not deselect
    EXPECT_FALSE(s.isSelect);
    EXPECT_NEAR(s.smoothValue, 3.4f, 1e-4f);
    Release(u, {700.0f - 3.4f * 128.0f, 240.0f});
    const int releaseFrame = Time::frameCount();
    ASSERT_EQ(s.calls.size(), 2u);
    EXPECT_EQ(s.calls[1].index, 0);
    EXPECT_FALSE(s.calls[1].isPressed);
    EXPECT_EQ(s.calls[1].frame, releaseFrame);
    EXPECT_EQ(s.pressIndex, -1);
    EXPECT_FLOAT_EQ(s.currentValue, 3.0f);
    EXPECT_FLOAT_EQ(s.velocity, 0.0f);  // no vertical finger travel, no run-on
    u.Step();
    ASSERT_EQ(s.calls.size(), 3u);
    EXPECT_EQ(s.calls[2].index, 3);
    EXPECT_TRUE(s.calls[2].isPressed);
    EXPECT_EQ(s.calls[2].frame, releaseFrame + 1);
    EXPECT_GT(s.calls[2].smooth, 3.01f);  // selected before the list arrives
    EXPECT_EQ(s.GetSelectIndex(), 3);
    // The glide (0.3 s smoothing) arrives within a second and a half, without overshooting.
    for (int i = 0; i < 90; ++i) {
        u.Step();
        EXPECT_GE(s.smoothValue, 3.0f - 1e-6f);
    }
    EXPECT_NEAR(s.smoothValue, 3.0f, 1e-3f);
}

TEST(ExScroll, ReleasePositionsWrapIntoItemIndexes) {
    // 32 px items, so ten items fit on the screen several times over.
    struct Case {
        float position;
        float target;
        int item;
    } cases[] = {
        {10.0f, 10.0f, 0}, {-1.0f, -1.0f, 9}, {23.0f, 23.0f, 3}, {-11.4f, -11.0f, 9},
        {2.5f, 2.0f, 2},   {-2.5f, -2.0f, 8}, {9.6f, 10.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        UiWorld u;
        auto& s = MakeList({.start = 0.0f, .pitch = 32.0f});
        u.Step();
        const Vector2 from{c.position > 0.0f ? 780.0f : 20.0f, 240.0f};
        const Vector2 to{from.x - c.position * 32.0f, 240.0f};
        DragTo(u, from, to, 20, 2);
        EXPECT_NEAR(s.smoothValue, c.position, 1e-4f);
        Release(u, to);
        EXPECT_FLOAT_EQ(s.currentValue, c.target);
        u.Step();
        ASSERT_FALSE(s.calls.empty());
        EXPECT_EQ(s.calls.back().index, c.item);
        EXPECT_TRUE(s.calls.back().isPressed);
        EXPECT_EQ(s.calls.back().object, s.ScrollViewItemColum[c.item].get());
        EXPECT_EQ(s.GetSelectIndex(), c.item);
    }
}

TEST(ExScroll, SelectIndexAndModWrapWholeTurns) {
    UiWorld u;
    auto& s = MakeList({.items = 10});
    struct Case {
        int set;
        int get;
    } indexes[] = {{12, 2}, {-1, 9}, {-10, 0}, {0, 0}, {9, 9}, {10, 0}, {1000003, 3}, {-21, 9}};
    for (const Case& c : indexes) {
        s.SetSelectIndex(c.set);
        EXPECT_FLOAT_EQ(s.smoothValue, static_cast<float>(c.set));
        EXPECT_EQ(s.GetSelectIndex(), c.get) << c.set;
    }
    struct ModCase {
        float in;
        float out;
    } mods[] = {{-0.25f, -0.25f}, {9.5f, -0.5f}, {25.25f, 5.25f}, {-13.0f, 7.0f}, {9.0f, 9.0f}, {-1.0f, 9.0f}};
    for (const ModCase& c : mods) EXPECT_NEAR(s.MOD(c.in), c.out, 1e-5f) << c.in;
}

TEST(ExScroll, UpwardFlickRunsOnSlowingBySixteenAndSelectsAtTwoItemsPerSecond) {
    UiWorld u;
    auto& s = MakeList({.start = 0.0f, .dir = ScrollDirection::VERTICAL});
    u.Step();
    s.calls.clear();
    DragTo(u, {400.0f, 40.0f}, {400.0f, 240.0f}, 10, 0);  // 20 px up a frame
    Release(u, {400.0f, 240.0f});
    ASSERT_EQ(s.calls.size(), 1u);  // the deselection
    // Nine frame gaps of 20 px: clamp(180 x 0.5, 20) / 0.15 s x 0.05 = 6.67 items per second.
    EXPECT_NEAR(s.velocity, 20.0f / 0.15f * 0.05f, 0.02f);
    const float dt = 1.0f / 60.0f;
    float speed = s.velocity;
    float position = s.smoothValue;
    int runOnFrames = 0;
    while (s.calls.size() == 1u && runOnFrames < 100) {
        u.Step();
        ++runOnFrames;
        if (s.calls.size() > 1u) break;  // the glide frame
        EXPECT_NEAR(s.velocity, speed - 16.0f * dt, 1e-3f);
        EXPECT_NEAR(s.smoothValue, position + s.velocity * dt, 1e-4f);
        EXPECT_FLOAT_EQ(s.currentValue, std::nearbyint(s.smoothValue));
        EXPECT_GT(speed, 2.0f);  // a run-on frame only follows a speed above 2
        speed = s.velocity;
        position = s.smoothValue;
    }
    ASSERT_EQ(s.calls.size(), 2u);
    EXPECT_LE(std::fabs(s.velocity), 2.0f);
    EXPECT_NEAR(runOnFrames, (6.67f - 2.0f) / 16.0f * 60.0f, 2.0f);
    const float rest = s.currentValue;
    EXPECT_EQ(s.calls[1].index, ((static_cast<int>(rest) % 10) + 10) % 10);
    EXPECT_GT(rest, 2.0f);  // ran on well past the 1.56 items of the drag
    u.Step(90);
    EXPECT_NEAR(s.smoothValue, rest, 1e-3f);
    EXPECT_EQ(s.calls.size(), 2u);
}

TEST(ExScroll, HorizontalFlickWithoutVerticalTravelHasNoRunOn) {
    UiWorld u;
    auto& s = MakeList({.start = 5.0f});
    u.Step();
    DragTo(u, {700.0f, 240.0f}, {300.0f, 240.0f}, 4, 0);  // 100 px a frame, sideways
    Release(u, {300.0f, 240.0f});
    EXPECT_FLOAT_EQ(s.velocity, 0.0f);
    EXPECT_FLOAT_EQ(s.currentValue, std::nearbyint(5.0f + 400.0f / 128.0f));
    u.Step();
    EXPECT_TRUE(s.calls.back().isPressed);
    EXPECT_EQ(s.calls.back().index, 8);
}

TEST(ExScroll, TheAreaAndTheDragUseConverPositionCoordinates) {
    // The area is in reference pixels from the top-left: (0, 0, 800, 240) is the upper half.
    {
        UiWorld u;
        auto& s = MakeList({.start = 2.0f, .area = {0.0f, 0.0f, 800.0f, 240.0f}});
        u.Step();
        DragTo(u, {600.0f, 100.0f}, {344.0f, 100.0f}, 10, 2);  // lower half: not grabbed
        EXPECT_FLOAT_EQ(s.smoothValue, 2.0f);
        EXPECT_EQ(s.mouseStartArea, -1);
        Release(u, {344.0f, 100.0f});
        DragTo(u, {600.0f, 400.0f}, {344.0f, 400.0f}, 10, 2);  // upper half
        EXPECT_NEAR(s.smoothValue, 4.0f, 1e-4f);
        EXPECT_EQ(s.pos, Vector2(344.0f, 80.0f));
        Release(u, {344.0f, 400.0f});
        EXPECT_FLOAT_EQ(s.currentValue, 4.0f);
    }
    // A list that mirrors x (as the shop's view does): the area is tested on the mirrored point, so
    // (0, 0, 400, 480) is the right half of the screen, and the same finger path moves the list back.
    {
        UiWorld u;
        auto& s = MakeList({.start = 2.0f, .area = {0.0f, 0.0f, 400.0f, 480.0f}, .mirrored = true});
        u.Step();
        DragTo(u, {300.0f, 240.0f}, {44.0f, 240.0f}, 10, 2);  // left half: not grabbed
        EXPECT_FLOAT_EQ(s.smoothValue, 2.0f);
        Release(u, {44.0f, 240.0f});
        DragTo(u, {600.0f, 240.0f}, {344.0f, 240.0f}, 10, 2);
        EXPECT_NEAR(s.smoothValue, 0.0f, 1e-4f);
        Release(u, {344.0f, 240.0f});
        EXPECT_FLOAT_EQ(s.currentValue, 0.0f);
    }
}

TEST(ExScroll, ScaledScreenScalesTheAreaAndThePitch) {
    UiWorld u(1600, 960);
    auto& s = MakeList({.start = 0.0f, .pitch = 64.0f, .area = {400.0f, 0.0f, 400.0f, 480.0f}});
    EXPECT_EQ(s.activeArea, Rect(800.0f, 0.0f, 800.0f, 960.0f));
    EXPECT_FLOAT_EQ(s.pxDistBetweenValues, 128.0f);
    u.Step();
    DragTo(u, {700.0f, 480.0f}, {400.0f, 480.0f}, 5, 2);  // left half: outside
    EXPECT_FLOAT_EQ(s.smoothValue, 0.0f);
    Release(u, {400.0f, 480.0f});
    DragTo(u, {1500.0f, 480.0f}, {1500.0f - 256.0f, 480.0f}, 5, 2);
    EXPECT_NEAR(s.smoothValue, 2.0f, 1e-4f);
    Release(u, {1500.0f - 256.0f, 480.0f});
}

TEST(ExScroll, ListsWithoutItemsOrItemObjectsNeverIndexOutOfRange) {
    // No items: stepping and dragging neither hang nor select anything.
    {
        UiWorld u;
        auto& s = MakeList({.items = 0, .start = 4.0f});
        u.Step();
        DragTo(u, {700.0f, 240.0f}, {300.0f, 240.0f}, 5, 0);
        Release(u, {300.0f, 240.0f});
        u.Step(10);
        EXPECT_TRUE(s.calls.empty());
        EXPECT_EQ(s.GetSelectIndex(), 0);
        EXPECT_FLOAT_EQ(s.MOD(7.5f), 0.0f);
    }
    // Fewer item objects than items: the item is still selected, with an empty handle.
    {
        UiWorld u;
        auto& s = MakeList({.items = 10, .start = 7.0f, .columns = 3});
        u.Step();
        ASSERT_EQ(s.calls.size(), 1u);
        EXPECT_EQ(s.calls[0].index, 7);
        EXPECT_EQ(s.calls[0].object, nullptr);
        DragTo(u, {700.0f, 240.0f}, {700.0f - 5.0f * 128.0f, 240.0f}, 20, 2);
        Release(u, {700.0f - 5.0f * 128.0f, 240.0f});
        u.Step();
        ASSERT_EQ(s.calls.size(), 3u);
        EXPECT_EQ(s.calls[1].index, 7);
        EXPECT_FALSE(s.calls[1].isPressed);
        EXPECT_EQ(s.calls[2].index, 2);  // 12 wraps to 2, which has an object
        EXPECT_EQ(s.calls[2].object, s.ScrollViewItemColum[2].get());
    }
}

// The mouse wheel scrolls every list as a drag would: one notch, one item, only with the pointer
// over the list, and down (towards the user) goes on to the next item.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "core/GameManager.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/Time.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/PlayScript.h"
#include "ui/ExScroll.h"
#include "ui/ExScrollView.h"
#include "ui/ImageScale.h"
#include "ui/Scroll.h"
#include "ui/ScrollView.h"
#include "ui/SpringScroll.h"

using namespace engine;

namespace {

template <class Base>
class Stepped : public Base {
protected:
    void Update() override { this->MyUpdate(); }
};

class SteppedExScroll : public ExScroll {
public:
    int selected = -1;
    void Press(Ref<GameObject>, int index, bool isPressed) override {
        if (isPressed) selected = index;
    }

protected:
    void Update() override { MyUpdate(); }
};

// The left half of the screen is the list; the pointer goes to (200, 240) or, outside, (600, 240).
const Rect kLeftHalf{0.0f, 0.0f, 400.0f, 480.0f};

template <class T, class F>
T& Build(F&& setup) {
    BuildScope scope;
    T& s = GameObject::Create("List").AddComponent<T>();
    s.imgRect = {0.0f, 0.0f, 100.0f, 100.0f};
    s.activeArea = kLeftHalf;
    setup(s);
    return s;
}

// Where a list rests (its target) and shows.
struct Probe {
    std::function<float()> target, shown;
};

struct Engine {
    const char* name;
    float start, first, last;  // the start item and the first and last it can rest on
    std::function<Probe()> make;
};

const Engine kEngines[] = {
    {"Scroll (horizontal)", 5, 0, 11,
     [] {
         GameManager::selectLevel = 5;
         auto& s = Build<Stepped<Scroll>>([](auto& x) { x.maxValue = x.itemsLen = 12; });
         return Probe{[&s] { return s.currentValue; }, [&s] { return s.smoothValue; }};
     }},
    {"Scroll (vertical)", 5, 0, 11,
     [] {
         GameManager::selectLevel = 5;
         auto& s = Build<Stepped<Scroll>>([](auto& x) {
             x.maxValue = x.itemsLen = 12;
             x.selectDirection = Scroll::ScrollDirection::VERTICAL;
         });
         return Probe{[&s] { return s.currentValue; }, [&s] { return s.smoothValue; }};
     }},
    {"SpringScroll", 5, 0, 11,
     [] {
         auto& s = Build<Stepped<SpringScroll>>([](auto& x) {
             x.startValue = 5.0f;
             x.startSpringPosition = 0.0f;
             x.endSpringPosition = 11.0f;
             x.selectDirection = SpringScroll::ScrollDirection::VERTICAL;
         });
         return Probe{[&s] { return s.currentValue; }, [&s] { return s.smoothValue; }};
     }},
    {"ExScroll", 5, -1000, 1000,
     [] {
         auto& s = Build<SteppedExScroll>([](auto& x) {
             x.itemsLen = x.maxValue = 12;
             x.startValue = 5.0f;
             x.selectDirection = ExScroll::ScrollDirection::VERTICAL;
             for (int i = 0; i < 12; ++i) x.ScrollViewItemColum.emplace_back(&GameObject::Create("Item"));
         });
         return Probe{[&s] { return s.currentValue; }, [&s] { return s.smoothValue; }};
     }},
    {"ScrollView", 5, 0, 11,
     [] {
         ImageScale::init();
         auto& s = Build<ScrollView>([](auto& x) {
             x.maxValue = {11.0f, 0.0f};
             x.startValue = {5.0f, 0.0f};
         });
         return Probe{[&s] { return s.currentValue.x; }, [&s] { return s.smoothValue.x; }};
     }},
    {"ExScrollView", 5, 0, 11,
     [] {
         ImageScale::init();
         auto& s = Build<ExScrollView>([](auto& x) {
             x.maxValue = {0.0f, 11.0f};
             x.startValue = x.currentValue = {0.0f, 5.0f};
         });
         return Probe{[&s] { return s.currentValue.y; }, [&s] { return s.smoothValue.y; }};
     }},
};

}  // namespace

TEST(ScrollWheel, OneNotchMovesEveryListOneItem) {
    struct Turn {
        const char* script;  // from the next frame on
        float moved;         // items from the start, before the ends
    };
    const Turn turns[] = {
        {"1 mouse 200 240\n2 wheel -1\n", +1},             // down: the next item
        {"1 mouse 200 240\n2 wheel 1\n", -1},              // up: the one before
        {"1 mouse 200 240\n2 wheel -1\n4 wheel -1\n", +2}, // notch by notch
        {"1 mouse 200 240\n2 wheel -3\n", +3},             // three in one frame
        {"1 mouse 200 240\n2 wheel 20\n", -10},            // a wild turn counts as ten notches
        {"1 mouse 600 240\n2 wheel -1\n", 0},              // the pointer is not over the list
        {"1 touch 0 200 240\n3 wheel -1\n6 lift 0\n", 0},  // a finger holds the list
    };
    for (const Engine& e : kEngines) {
        for (const Turn& t : turns) {
            SCOPED_TRACE(std::string(e.name) + ": " + t.script);
            testsupport::HeadlessWorld world;
            Screen::SetSize(800, 480);
            const Probe list = e.make();
            world.Step(2);
            ASSERT_FLOAT_EQ(list.target(), e.start);
            testsupport::PlayScriptFrom(Time::frameCount(), t.script);
            world.StepSeconds(3.0);
            const float expected = std::fmin(std::fmax(e.start + t.moved, e.first), e.last);
            EXPECT_FLOAT_EQ(list.target(), expected);
            EXPECT_NEAR(list.shown(), expected, 1e-3f) << "the list glides to the item";
        }
    }
}

// The wrap-around list selects the item the wheel takes it to, as a release would.
TEST(ScrollWheel, TheWrapAroundListSelectsWhereTheWheelTakesIt) {
    testsupport::HeadlessWorld world;
    Screen::SetSize(800, 480);
    auto& s = Build<SteppedExScroll>([](auto& x) {
        x.itemsLen = x.maxValue = 10;
        x.startValue = 9.0f;
        x.selectDirection = ExScroll::ScrollDirection::VERTICAL;
        for (int i = 0; i < 10; ++i) x.ScrollViewItemColum.emplace_back(&GameObject::Create("Item"));
    });
    world.Step(2);
    EXPECT_EQ(s.selected, 9);
    testsupport::PlayScriptFrom(Time::frameCount(), "1 mouse 100 100\n2 wheel -1\n");
    world.StepSeconds(1.0);
    EXPECT_EQ(s.selected, 0) << "past the last item comes the first";
    EXPECT_EQ(s.GetSelectIndex(), 0);
}

// What every scroll engine shares: a hold whose release the list never saw does not outlive its
// finger, a run-on settles at any frame rate, a flick made while the game is slowed is measured
// at the finger's real speed, and a glide starts from the frame the list starts.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "engine/runtime/Time.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/ExScroll.h"
#include "ui/ExScrollView.h"
#include "ui/ImageScale.h"
#include "ui/Scroll.h"
#include "ui/ScrollView.h"
#include "ui/SpringScroll.h"

using namespace uitest;

namespace {

constexpr float kPitch = 128.0f;
// Every list is grabbed in the left half of the screen only (the same in either y origin).
const Rect kLeftHalf{0.0f, 0.0f, 400.0f, 480.0f};

template <class Base>
class CountingList : public Base {
public:
    int presses = 0;
    int lost = 0;
    int taps = 0;  // releases that a list would take for a tap: Press(false) with the list at rest
    void Press(bool isPress) override {
        ++presses;
        if (!isPress && std::fabs(this->currentValue - this->smoothValue) < 0.14f) ++taps;
    }
    void PressLost() override { ++lost; }

protected:
    void Update() override { this->MyUpdate(); }
};

class SteppedExScroll : public ExScroll {
public:
    int presses = 0;
    void Press(Ref<GameObject>, int, bool) override { ++presses; }

protected:
    void Update() override { MyUpdate(); }
};

// One engine under test: its object, where it shows, and the presses it reported.
struct List {
    GameObject* object = nullptr;
    std::function<float()> position;
    std::function<int()> presses;  // -1 for an engine without Press
    std::function<int()> taps = [] { return 0; };
    std::function<int()> selected = [] { return -1; };  // the item the list selected, where it selects
};

// Builds a list with `setup` applied before it wakes.
template <class T, class F>
T& Common(const char* name, GameObject*& object, F&& setup) {
    BuildScope scope;
    object = &GameObject::Create(name);
    T& s = object->AddComponent<T>();
    s.imgRect = {0.0f, 0.0f, kPitch, kPitch};
    s.activeArea = kLeftHalf;
    setup(s);
    return s;
}

List MakeScroll() {
    List l;
    GameManager::selectLevel = 5;
    auto& s = Common<CountingList<Scroll>>("Scroll", l.object, [&](auto& x) {
        x.maxValue = x.itemsLen = 12;
    });
    l.position = [&s] { return s.smoothValue; };
    l.presses = [&s] { return s.presses; };
    l.taps = [&s] { return s.taps; };
    return l;
}

List MakeSpring() {
    List l;
    auto& s = Common<CountingList<SpringScroll>>("SpringScroll", l.object, [&](auto& x) {
        x.startValue = 5.0f;
        x.startSpringPosition = 0.0f;
        x.endSpringPosition = 12.0f;
    });
    l.position = [&s] { return s.smoothValue; };
    l.presses = [&s] { return s.presses; };
    l.taps = [&s] { return s.taps; };
    return l;
}

List MakeExScroll() {
    List l;
    auto& s = Common<SteppedExScroll>("ExScroll", l.object, [&](auto& x) {
        x.itemsLen = x.maxValue = 12;
        x.startValue = 5.0f;
        for (int i = 0; i < 12; ++i) x.ScrollViewItemColum.emplace_back(&GameObject::Create("Item" + std::to_string(i)));
    });
    l.position = [&s] { return s.smoothValue; };
    l.presses = [] { return -1; };  // it selects whenever it comes to rest: no taps to tell apart
    l.selected = [&s] { return s.pressIndex; };
    return l;
}

List MakeScrollView() {
    ImageScale::init();
    List l;
    auto& s = Common<ScrollView>("ScrollView", l.object, [&](auto& x) {
        x.maxValue = {11.0f, 0.0f};
        x.startValue = {5.0f, 0.0f};
    });
    l.position = [&s] { return s.smoothValue.x; };
    l.presses = [] { return -1; };
    return l;
}

List MakeExScrollView() {
    ImageScale::init();
    List l;
    auto& s = Common<ExScrollView>("ExScrollView", l.object, [&](auto& x) {
        x.maxValue = {0.0f, 11.0f};
        x.startValue = x.currentValue = {0.0f, 5.0f};
    });
    l.position = [&s] { return s.smoothValue.y; };
    l.presses = [] { return -1; };
    l.selected = [&s] { return s.pressIndex; };
    return l;
}

struct Engine {
    const char* name;
    List (*make)();
};
const Engine kEngines[] = {{"Scroll", MakeScroll},
                           {"SpringScroll", MakeSpring},
                           {"ExScroll", MakeExScroll},
                           {"ScrollView", MakeScrollView},
                           {"ExScrollView", MakeExScrollView}};

}  // namespace

// The list is switched off while a finger holds it and the finger lifts meanwhile (the back key
// mid-drag). The next touch with that finger id begins outside the list's area: it must not drag
// the list, nor reach it as a press or a tap.
TEST(ScrollSettle, AHoldEndsWithItsListSwitchedOffAndNeverBecomesATap) {
    for (const Engine& e : kEngines) {
        SCOPED_TRACE(e.name);
        UiWorld u;
        List list = e.make();
        u.Step();
        u.fingers->Down(0, {200.0f, 240.0f});
        u.Step();
        u.fingers->Move(0, {150.0f, 200.0f});  // both axes, for the horizontal and the vertical lists
        u.Step();
        list.object->SetActive(false);
        u.fingers->Lift(0, {150.0f, 200.0f});
        u.Step(2);
        list.object->SetActive(true);
        u.Step(120);  // settles where it was left
        const float rest = list.position();
        const int presses = list.presses();

        u.fingers->Down(0, {600.0f, 240.0f});
        u.Step();
        for (int i = 1; i <= 4; ++i) {
            u.fingers->Move(0, {600.0f - 40.0f * i, 240.0f - 40.0f * i});
            u.Step();
        }
        EXPECT_NEAR(list.position(), rest, 1e-4f) << "a touch outside the list dragged it";
        u.fingers->Lift(0, {440.0f, 80.0f});
        u.Step(60);
        EXPECT_NEAR(list.position(), rest, 1e-4f);
        EXPECT_EQ(list.presses(), presses) << "a touch outside the list pressed it";
    }
}

// The system cancels the touch that holds the list (the window lost the focus with the mouse
// held): a lost hold, not a release. Held still, it is no tap; dragged, it moves no target, so the
// list glides back to the item it rested on and selects nothing new.
TEST(ScrollSettle, ACancelledHoldIsNoTapAndMovesNoTarget) {
    for (const Engine& e : kEngines) {
        for (const float drag : {0.0f, 1.6f}) {
            SCOPED_TRACE(std::string(e.name) + (drag == 0.0f ? " held still" : " dragged"));
            UiWorld u;
            List list = e.make();
            u.Step(60);
            const float rest = list.position();
            const int selected = list.selected();
            u.fingers->Down(0, {200.0f, 240.0f});
            u.Step();
            for (int i = 1; i <= 8; ++i) {
                // Both axes, for the horizontal and the vertical lists.
                u.fingers->Move(0, {200.0f - drag * kPitch * i / 8.0f, 240.0f - drag * kPitch * i / 8.0f});
                u.Step();
            }
            u.fingers->Cancel(0, {200.0f - drag * kPitch, 240.0f - drag * kPitch});
            u.Step(120);
            EXPECT_EQ(list.taps(), 0) << "a cancelled touch tapped the list";
            EXPECT_NEAR(list.position(), rest, 1e-3f) << "the cancelled drag moved the list";
            EXPECT_EQ(list.selected(), selected);
        }
    }
}

namespace {

// A world stepping `fps` frames a second with test fingers.
struct SlowWorld {
    explicit SlowWorld(double fps) : world(1.0 / fps) {
        Screen::SetSize(800, 480);
        auto f = std::make_unique<Fingers>();
        fingers = f.get();
        Input::SetBackend(std::move(f));
    }
    testsupport::HeadlessWorld world;
    Fingers* fingers = nullptr;
};

}  // namespace

// A run-on slows toward zero and stops there: at a low frame rate one frame's slowing outweighs
// the speed, which must not swing the list back and forth for ever.
TEST(ScrollSettle, RunOnsSettleAtAnyFrameRate) {
    struct Case {
        const char* engine;
        double fps;
        float speed;  // items per second at the release
    };
    const Case cases[] = {
        {"SpringScroll", 60, 4.0f}, {"SpringScroll", 14, 1.2f}, {"SpringScroll", 10, 1.4f},
        {"SpringScroll", 4, 3.0f},  {"ExScroll", 60, 6.0f},     {"ExScroll", 3.5, 2.5f},
        {"ExScroll", 3.2, 2.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.engine) + " at " + std::to_string(c.fps) + " fps");
        SlowWorld w(c.fps);
        std::function<float()> speed, position, target;
        if (std::string(c.engine) == "SpringScroll") {
            GameObject* o = nullptr;
            auto& s = Common<CountingList<SpringScroll>>("SpringScroll", o, [&](auto& x) {
                x.startValue = 5.0f;
                x.startSpringPosition = 0.0f;
                x.endSpringPosition = 12.0f;
            });
            w.world.Step();
            s.velocity = c.speed;  // as a release leaves it
            speed = [&s] { return s.velocity; };
            position = [&s] { return s.smoothValue; };
            target = [&s] { return s.currentValue; };
        } else {
            GameObject* o = nullptr;
            auto& s = Common<SteppedExScroll>("ExScroll", o, [&](auto& x) {
                x.itemsLen = x.maxValue = 12;
                x.startValue = 5.0f;
            });
            w.world.Step();
            s.velocity = c.speed;
            speed = [&s] { return s.velocity; };
            position = [&s] { return s.smoothValue; };
            target = [&s] { return s.currentValue; };
        }
        w.world.StepSeconds(6.0);
        EXPECT_LE(std::fabs(speed()), 2.0f) << "still running on";
        const float settled = position();
        w.world.StepSeconds(2.0);
        EXPECT_NEAR(position(), settled, 1e-3f) << "still moving";
        EXPECT_NEAR(position(), target(), 1e-3f);
        EXPECT_GE(position(), 5.0f) << "ran on against the direction it was thrown";
    }
}

// The pause slows the game to a near stand: a flick there is measured at the finger's real speed,
// so it carries the list a little way, not to its end.
TEST(ScrollSettle, AFlickWhileTheGameIsSlowedKeepsItsRealSpeed) {
    UiWorld u;
    GameObject* o = nullptr;
    auto& s = Common<CountingList<SpringScroll>>("SpringScroll", o, [&](auto& x) {
        x.activeArea = {0.0f, 0.0f, 800.0f, 480.0f};
        x.selectDirection = SpringScroll::ScrollDirection::VERTICAL;
        x.startValue = 3.0f;
        x.startSpringPosition = 0.0f;
        x.endSpringPosition = 40.0f;
    });
    u.Step();
    Time::SetTimeScale(0.00001f);
    // 2 px a frame upwards: about 6 items per second in real time.
    DragTo(u, {400.0f, 100.0f}, {400.0f, 116.0f}, 8, 0);
    u.fingers->Lift(0, {400.0f, 116.0f});
    u.Step();
    EXPECT_LT(std::fabs(s.velocity), 10.0f);
    u.Step(300);
    EXPECT_LT(s.smoothValue, 10.0f) << "thrown toward its end";
    EXPECT_GE(s.smoothValue, 0.0f);
}

// A stand-alone vertical list made long after launch glides from its scene value to its start
// instead of jumping there in its first frame.
TEST(ScrollSettle, AListStartedLateGlidesFromItsSceneValue) {
    UiWorld u;
    u.world.StepSeconds(5.0);
    ImageScale::init();
    GameObject* o = nullptr;
    auto& s = Common<ExScrollView>("ExScrollView", o, [&](auto& x) {
        x.activeArea = kLeftHalf;
        x.maxValue = {0.0f, 11.0f};
        x.startValue = {0.0f, 0.0f};
        x.currentValue = {0.0f, 1.0f};
    });
    u.Step(2);
    EXPECT_GT(s.smoothValue.y, 0.9f) << "jumped";
    EXPECT_LE(s.smoothValue.y, 1.0f);
    u.world.StepSeconds(1.5);
    EXPECT_NEAR(s.smoothValue.y, 0.0f, 1e-3f);
}

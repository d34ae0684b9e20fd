/*
 * Checks the order in which the menu and shop messengers tell their listeners about a change of
 * state, and what happens when the listeners change during it. A change goes through the static
 * list and calls the exit and enter methods of each listener with the old and the new state.
 * Recorders write these calls into one shared log, which the tests compare as a whole, so a
 * missing, extra or misplaced call fails. The last test repeats this with real game objects that
 * register through OnEnable and OnDisable. Lists and states are static, so the fixture resets them
 * before each test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Messenger.h"
#include "core/ShopMessenger.h"
#include "engine/object/GameObject.h"
#include "tests/support/HeadlessWorld.h"

namespace {

// Shared by all listeners, so it shows the order between them and not just the calls each one got.
// The number in brackets is the state; 7 is NULL_STATE in both enums.
std::vector<std::string> calls;

// Records every call; an optional action runs inside one of them.
class Recorder : public EventState {
public:
    std::string name;
    // One optional action for each of the four calls, with which a test adds or removes listeners
    // in the middle of a change.
    std::function<void()> onExit, onEnter, onExitShop, onEnterShop;
    void EnterState(STATE s) override { Log("Enter", static_cast<int>(s), onEnter); }
    void ExitState(STATE s) override { Log("Exit", static_cast<int>(s), onExit); }
    void EnterShopState(SHOPSTATE s) override { Log("EnterShop", static_cast<int>(s), onEnterShop); }
    void ExitShopState(SHOPSTATE s) override { Log("ExitShop", static_cast<int>(s), onExitShop); }

private:
    void Log(const char* what, int s, std::function<void()>& action) {
        // Logged before the action runs, so calls set off by the action would come after this one.
        calls.push_back(name + "." + what + "(" + std::to_string(s) + ")");
        if (action) {
            // Moved out and cleared before the call: the action then can't run again if it causes
            // another change, and it may even set a new action without destroying the function
            // being executed.
            auto a = std::move(action); // once
            action = nullptr;
            a();
        }
    }
};

class MessengerTest : public ::testing::Test {
protected:
    void SetUp() override {
        calls.clear();
        // The lists hold raw pointers to recorders that died with the previous test, so they must
        // be emptied before anything is sent.
        Messenger::list = ListenerList();
        ShopMessenger::list = ListenerList();
        Messenger::currentSate = Messenger::preState = STATE::NULL_STATE;
        ShopMessenger::currentSate = ShopMessenger::preState = SHOPSTATE::NULL_STATE;
    }
    Recorder& Make(const std::string& name) {
        owned.push_back(std::make_unique<Recorder>());
        owned.back()->name = name;
        return *owned.back();
    }
    // The messengers keep the address of each recorder. Holding them by unique_ptr keeps those
    // addresses valid when the vector grows.
    std::vector<std::unique_ptr<Recorder>> owned;
};

}  // namespace

TEST_F(MessengerTest, MenuLetsAllLeaveBeforeAnyEnters) {
    auto& a = Make("A");
    auto& b = Make("B");
    Messenger::AddListener(&a);
    Messenger::AddListener(&b);
    Messenger::EnterState(STATE::MAIN_MENU_STATE);
    // Drops the calls of the first change, so the log below holds only the change from 0 to 1.
    calls.clear();
    Messenger::EnterState(STATE::OPTIONS_STATE);
    EXPECT_EQ(calls, (std::vector<std::string>{"A.Exit(0)", "B.Exit(0)", "A.Enter(1)", "B.Enter(1)"}));
    EXPECT_EQ(Messenger::GetCurrentState(), STATE::OPTIONS_STATE);
    EXPECT_EQ(Messenger::GetPreState(), STATE::MAIN_MENU_STATE);
}

// Unlike the menu, the shop finishes both calls for one listener before it turns to the next, so A
// has already entered when B still has to leave.
TEST_F(MessengerTest, ShopLetsEachLeaveAndEnterInTurn) {
    auto& a = Make("A");
    auto& b = Make("B");
    ShopMessenger::AddListener(&a);
    ShopMessenger::AddListener(&b);
    ShopMessenger::EnterState(SHOPSTATE::CAR_MAIN_STATE);
    EXPECT_EQ(calls, (std::vector<std::string>{"A.ExitShop(7)", "A.EnterShop(1)", "B.ExitShop(7)", "B.EnterShop(1)"}));
}

// The current state is replaced only after all listeners were called. During both calls
// GetCurrentState still gives the old state; a listener that needs the new one must use its
// argument.
TEST_F(MessengerTest, FirstChangeExitsNullAndListenersSeeTheOldState) {
    auto& a = Make("A");
    std::vector<STATE> seen;
    a.onExit = [&] { seen.push_back(Messenger::GetCurrentState()); };
    a.onEnter = [&] { seen.push_back(Messenger::GetCurrentState()); };
    Messenger::AddListener(&a);
    Messenger::EnterState(STATE::CAREER_TOPIC_PASS_STATE);
    EXPECT_EQ(calls, (std::vector<std::string>{"A.Exit(7)", "A.Enter(3)"}));
    EXPECT_EQ(seen, (std::vector<STATE>{STATE::NULL_STATE, STATE::NULL_STATE}));
}

// Going back is an ordinary change that also records the state it left. The pair just swaps, so a
// second call returns to the options instead of going further back.
TEST_F(MessengerTest, PreStateGoesBackThenForward) {
    Messenger::EnterState(STATE::MAIN_MENU_STATE);
    Messenger::EnterState(STATE::OPTIONS_STATE);
    Messenger::EnterPreState();
    EXPECT_EQ(Messenger::GetCurrentState(), STATE::MAIN_MENU_STATE);
    Messenger::EnterPreState();
    EXPECT_EQ(Messenger::GetCurrentState(), STATE::OPTIONS_STATE);
    Messenger::SetNullState();
    EXPECT_EQ(Messenger::GetCurrentState(), STATE::NULL_STATE);
    // SetNullState clears only the current state. The previous one remains MAIN_MENU_STATE, as the
    // second step back left it.
    EXPECT_EQ(Messenger::GetPreState(), STATE::MAIN_MENU_STATE);
}

// Entering the state that is already current is not skipped, so a screen can be rebuilt that way.
// Adding a listener twice must not double its calls.
TEST_F(MessengerTest, ReenteringTheCurrentStateCallsBoth) {
    auto& a = Make("A");
    Messenger::AddListener(&a);
    Messenger::AddListener(&a); // twice is once
    Messenger::EnterState(STATE::QUICK_RACE_STATE);
    calls.clear();
    Messenger::EnterState(STATE::QUICK_RACE_STATE);
    EXPECT_EQ(calls, (std::vector<std::string>{"A.Exit(2)", "A.Enter(2)"}));
}

// Removing an entry moves the later ones forward, so a plain walk by index would pass over B. A
// gets no Enter because it left the list during the exit round.
TEST_F(MessengerTest, ListenerSwitchingItselfOffSkipsNobody) {
    auto& a = Make("A");
    auto& b = Make("B");
    auto& c = Make("C");
    a.onExit = [&] { Messenger::RemoveListener(&a); };
    for (auto* l : {&a, &b, &c}) Messenger::AddListener(l);
    Messenger::EnterState(STATE::OPTIONS_STATE);
    EXPECT_EQ(calls, (std::vector<std::string>{"A.Exit(7)", "B.Exit(7)", "C.Exit(7)", "B.Enter(1)", "C.Enter(1)"}));

    calls.clear();
    // B leaves in its enter call, its last one in this change, so the removal shows only in the
    // next change, where C must still be reached.
    b.onEnterShop = [&] { ShopMessenger::RemoveListener(&b); };
    for (auto* l : {&a, &b, &c}) ShopMessenger::AddListener(l);
    ShopMessenger::EnterState(SHOPSTATE::CARD_STATE);
    EXPECT_EQ(calls, (std::vector<std::string>{"A.ExitShop(7)", "A.EnterShop(5)", "B.ExitShop(7)", "B.EnterShop(5)",
                                               "C.ExitShop(7)", "C.EnterShop(5)"}));
    calls.clear();
    ShopMessenger::EnterState(SHOPSTATE::CASH_STATE);
    EXPECT_EQ(calls, (std::vector<std::string>{"A.ExitShop(5)", "A.EnterShop(4)", "C.ExitShop(5)", "C.EnterShop(4)"}));
}

TEST_F(MessengerTest, RemovingAnEarlierOrLaterListenerDuringAChange) {
    auto& a = Make("A");
    auto& b = Make("B");
    auto& c = Make("C");
    auto& d = Make("D");
    // B removes one listener before it and one after it. A has had its exit call but must get no
    // enter call, D must get neither, and C must not be skipped although the list shrinks on both
    // sides.
    b.onExit = [&] {
        Messenger::RemoveListener(&a); // already called
        Messenger::RemoveListener(&d); // not yet called: never is
    };
    for (auto* l : {&a, &b, &c, &d}) Messenger::AddListener(l);
    Messenger::EnterState(STATE::OPTIONS_STATE);
    EXPECT_EQ(calls, (std::vector<std::string>{"A.Exit(7)", "B.Exit(7)", "C.Exit(7)", "B.Enter(1)", "C.Enter(1)"}));
}

// The walk has to look at the live list, not at a copy taken at the start. In the menu the exit
// round is over when Late joins, so it hears only the enter call; in the shop its turn is still to
// come, so it hears both.
TEST_F(MessengerTest, ListenerAddedDuringAChangeHearsIt) {
    auto& a = Make("A");
    auto& late = Make("Late");
    a.onEnter = [&] { Messenger::AddListener(&late); }; // a screen created by the change
    Messenger::AddListener(&a);
    Messenger::EnterState(STATE::CAREER_LEVEL_PASS_STATE);
    EXPECT_EQ(calls, (std::vector<std::string>{"A.Exit(7)", "A.Enter(4)", "Late.Enter(4)"}));

    calls.clear();
    auto& shopLate = Make("ShopLate");
    a.onEnterShop = [&] { ShopMessenger::AddListener(&shopLate); };
    ShopMessenger::AddListener(&a);
    ShopMessenger::EnterState(SHOPSTATE::CAR_UPGRADE_STATE);
    EXPECT_EQ(calls, (std::vector<std::string>{"A.ExitShop(7)", "A.EnterShop(3)", "ShopLate.ExitShop(7)",
                                               "ShopLate.EnterShop(3)"}));
}

// ExitState passes on the state it is given (6), not the current one, and leaves the current state
// alone.
TEST_F(MessengerTest, ExitStateOnlyCallsExits) {
    auto& a = Make("A");
    Messenger::AddListener(&a);
    ShopMessenger::AddListener(&a);
    Messenger::EnterState(STATE::MAIN_MENU_STATE);
    calls.clear();
    Messenger::ExitState(STATE::ONLINE_MENU_STATE);
    ShopMessenger::ExitState(SHOPSTATE::CAR_FULLSCREEN_SHOW_STATE);
    EXPECT_EQ(calls, (std::vector<std::string>{"A.Exit(6)", "A.ExitShop(6)"}));
    EXPECT_EQ(Messenger::GetCurrentState(), STATE::MAIN_MENU_STATE);
    Messenger::RemoveListener(&a);
    // A listener may be switched off more than once, so removing an unknown one must do nothing.
    Messenger::RemoveListener(&a); // not registered: nothing
    EXPECT_EQ(Messenger::list.Count(), 0);
}

namespace {
// A screen that registers while switched on, as the menu screens do, and switches itself off
// when its state is left.
class SelfClosingScreen : public EventState {
public:
    std::string name;
    bool closeOnExit = false;

protected:
    void OnEnable() override { Messenger::AddListener(this); }
    void OnDisable() override { Messenger::RemoveListener(this); }
    void EnterState(STATE s) override { calls.push_back(name + ".Enter(" + std::to_string(static_cast<int>(s)) + ")"); }
    void ExitState(STATE s) override {
        calls.push_back(name + ".Exit(" + std::to_string(static_cast<int>(s)) + ")");
        // Switching the object off runs OnDisable, which removes this listener from the list while
        // the messenger is still walking through it.
        if (closeOnExit) gameObject().SetActive(false);
    }
};
}  // namespace

TEST_F(MessengerTest, ScreenSwitchingItselfOffDuringAChange) {
    testsupport::HeadlessWorld world;
    auto& a = engine::GameObject::Create("A").AddComponent<SelfClosingScreen>();
    auto& b = engine::GameObject::Create("B").AddComponent<SelfClosingScreen>();
    a.name = "A";
    b.name = "B";
    // Names and flag are set before the first step; by its end both screens must be registered,
    // which the count of 2 confirms.
    a.closeOnExit = true;
    world.Step();
    ASSERT_EQ(Messenger::list.Count(), 2);
    Messenger::EnterState(STATE::MAIN_MENU_STATE);
    // A leaves during its exit call: B still gets its exit call, and A gets no enter call.
    EXPECT_EQ(calls, (std::vector<std::string>{"A.Exit(7)", "B.Exit(7)", "B.Enter(0)"}));
    EXPECT_EQ(Messenger::list.Count(), 1);
    calls.clear();
    engine::Destroy(&b.gameObject()); // a destroyed screen leaves the list with its OnDisable
    // The change is sent only after this step, when the destruction has been carried out and B is
    // off the list; a pointer left behind would be called after its object is gone.
    world.Step();
    Messenger::EnterState(STATE::OPTIONS_STATE);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(Messenger::list.Count(), 0);
}

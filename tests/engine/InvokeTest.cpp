/*
 * Checks named delayed and repeating calls on a behaviour by recording the frame on which each
 * handler runs. A Timed behaviour registers handlers by name, a test arms them with Invoke or
 * InvokeRepeating, and stepping the headless world moves time on until they come due. The handlers
 * append to a log, which Count and Frames read back for comparison with exact frame numbers. Some
 * handlers cancel or add timers while the world is still working through the due ones. With the
 * default world a frame lasts 1/60 s, so 0.1 s means six frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/runtime/World.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/ParamName.h"

using namespace engine;

namespace {

// Logs "name@frame" for each call; some handlers change the timers while the pass runs.
struct Timed : Behaviour {
    std::vector<std::string> log;
    // The two flags start at the opposite of the value the tests expect, so a handler that never
    // ran cannot pass for a right answer.
    bool invokingInsideOnce = true;
    bool invokingInsideRepeat = false;
    Timed() {
        OnMessage("Once", &Timed::Once);
        OnMessage("Tick", &Timed::Tick);
        OnMessage("Other", &Timed::Other);
        OnMessage("CancelOther", &Timed::CancelOther);
        OnMessage("CancelAll", &Timed::CancelAll);
        OnMessage("AddMore", &Timed::AddMore);
        OnMessage("Again", &Timed::Again);
    }
    void Mark(const std::string& what) { log.push_back(what + "@" + std::to_string(Time::frameCount())); }
    void Once() {
        invokingInsideOnce = IsInvoking("Once");
        Mark("Once");
    }
    void Tick() {
        invokingInsideRepeat = IsInvoking("Tick");
        Mark("Tick");
    }
    void Other() { Mark("Other"); }
    void CancelOther() {
        Mark("CancelOther");
        CancelInvoke("Other");
    }
    void CancelAll() {
        Mark("CancelAll");
        CancelInvoke();
    }
    void AddMore() {
        Mark("AddMore");
        // A zero delay armed from inside a handler, so that a test can see whether it runs in this
        // pass or the next frame.
        Invoke("Other", 0.0f);
    }
    void Again() {
        Mark("Again");
        // Mark comes first, so Count already includes the current call: calls one and two arm
        // another, the third does not, and the chain ends at three.
        if (Count("Again") < 3) Invoke("Again", 0.1f);
    }
    int Count(const std::string& what) const {
        // rfind from position 0 is a prefix test. The "@" belongs to the prefix so that a name
        // cannot match a longer name that merely begins with it.
        return static_cast<int>(std::count_if(log.begin(), log.end(), [&](auto& e) { return e.rfind(what + "@", 0) == 0; }));
    }
    std::vector<int> Frames(const std::string& what) const {
        std::vector<int> out;
        // Takes the number after "name@", so "Tick@12" gives 12; the frames come back in call
        // order.
        for (auto& e : log)
            if (e.rfind(what + "@", 0) == 0) out.push_back(std::stoi(e.substr(what.size() + 1)));
        return out;
    }
};

class InvokeTest : public testing::Test {
protected:
    Timed& Make() { return GameObject::Create("Timed").AddComponent<Timed>(); }
    testsupport::HeadlessWorld w;
};

struct Delay {
    float delay;
    int frame;  // the frame the call lands on, asked for at frame 0
};

class InvokeDelay : public InvokeTest, public testing::WithParamInterface<Delay> {};

TEST_P(InvokeDelay, LandsOnTheFirstFrameAtOrPastTheDelay) {
    Timed& t = Make();
    t.Invoke("Once", GetParam().delay);
    EXPECT_TRUE(t.IsInvoking("Once"));
    // Ten frames more than needed, so that a call which wrongly repeats would show up as a second
    // entry in Frames.
    w.Step(GetParam().frame + 10);
    EXPECT_EQ(t.Frames("Once"), std::vector<int>{GetParam().frame}) << GetParam().delay;
    EXPECT_FALSE(t.IsInvoking("Once"));
}

// At 1/60 s a frame, 0.01 s is already past on frame 1, and 0.05 s is exactly three frames. As
// floats, values such as 0.1f lie a hair above the decimal, and that rounding must not push the
// call from frame 6 to frame 7.
INSTANTIATE_TEST_SUITE_P(Delays, InvokeDelay,
                         testing::Values(Delay{0.0f, 1}, Delay{0.01f, 1}, Delay{0.05f, 3}, Delay{0.1f, 6},
                                         Delay{0.3f, 18}, Delay{1.0f, 60}, Delay{1.1f, 66}),
                         [](const testing::TestParamInfo<Delay>& info) {
                             return "After" + testsupport::ParamName(info.param.delay) + "s";
                         });

TEST(InvokePhase, ARepeatKeepsItsPhase) {
    // A 1/64 s frame and a 0.0625 s period: every fourth frame exactly, late frames or not.
    testsupport::HeadlessWorld fine(1.0 / 64.0);
    Timed& t = GameObject::Create("Timed").AddComponent<Timed>();
    // In frames of 1/64 s the first call is due at 8/64 and the period is 4/64. Both are exact in
    // binary, so no rounding can blur the expected frames.
    t.InvokeRepeating("Tick", 0.125f, 0.0625f);
    fine.Step(24);
    EXPECT_EQ(t.Frames("Tick"), (std::vector<int>{8, 12, 16, 20, 24}));
    EXPECT_TRUE(t.invokingInsideRepeat);

    // A slow frame (a hitch of 3/64 s) must not shift the later calls.
    fine.clock().Advance(3.0 / 64.0);
    fine.Step(1);  // frame 25 covers up to 28/64 s
    fine.Step(8);
    EXPECT_EQ(t.Frames("Tick"), (std::vector<int>{8, 12, 16, 20, 24, 25, 29, 33}));
}

TEST_F(InvokeTest, ARepeatAtSixtyFramesKeepsItsPhaseToo) {
    Timed& t = Make();
    t.InvokeRepeating("Tick", 0.5f, 0.5f);
    w.Step(121);
    EXPECT_EQ(t.Frames("Tick"), (std::vector<int>{30, 60, 90, 120}));
}

TEST_F(InvokeTest, ANonPositivePeriodCallsOnceWithAWarning) {
    Timed& t = Make();
    testing::internal::CaptureStderr();
    t.InvokeRepeating("Tick", 0.0f, 0.0f);
    // Read before any frame is stepped, so the warning has to come from the InvokeRepeating call
    // itself.
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("period above 0"), std::string::npos) << err;
    w.Step(10);
    EXPECT_EQ(t.Count("Tick"), 1);
}

TEST_F(InvokeTest, IsInvokingReadsFalseInsideAOneShotsOwnCall) {
    Timed& t = Make();
    t.Invoke("Once", 0.05f);
    w.Step(5);
    ASSERT_EQ(t.Count("Once"), 1);
    EXPECT_FALSE(t.invokingInsideOnce);
    EXPECT_FALSE(t.IsInvoking());
}

TEST_F(InvokeTest, InvocationsSurviveASwitchOff) {
    Timed& t = Make();
    t.InvokeRepeating("Tick", 0.1f, 0.1f);
    t.Invoke("Once", 0.3f);
    w.Step(2);
    // Off for frames 3 to 6, which covers the first Tick at frame 6. The test leaves open whether
    // that one runs: six ticks or five both pass, but the last must still fall on frame 36.
    t.gameObject().SetActive(false);
    EXPECT_TRUE(t.IsInvoking("Tick"));
    EXPECT_TRUE(t.IsInvoking("Once"));
    w.Step(4);
    t.gameObject().SetActive(true);
    w.Step(30);
    EXPECT_EQ(t.Frames("Once"), std::vector<int>{18});
    auto ticks = t.Frames("Tick");
    ASSERT_GE(ticks.size(), 5u);
    EXPECT_EQ(ticks.back(), 36);
}

struct Cancel {
    const char* name;
    bool all;
};

class CancelTable : public InvokeTest, public testing::WithParamInterface<Cancel> {};

TEST_P(CancelTable, CancelInvokeByNameOrAll) {
    Timed& t = Make();
    t.InvokeRepeating("Tick", 0.1f, 0.1f);
    t.Invoke("Once", 0.2f);
    // Two timers under one name, due on frames 12 and 24; cancelling by name must remove both. The
    // cancel comes after frame 2, before anything is due.
    t.Invoke("Once", 0.4f);
    w.Step(2);
    if (GetParam().all) t.CancelInvoke();
    else t.CancelInvoke(GetParam().name);
    // "Nothing" matches no armed timer, so that case expects both names to keep running.
    bool tickCancelled = GetParam().all || std::string(GetParam().name) == "Tick";
    bool onceCancelled = GetParam().all || std::string(GetParam().name) == "Once";
    EXPECT_EQ(t.IsInvoking("Tick"), !tickCancelled);
    EXPECT_EQ(t.IsInvoking("Once"), !onceCancelled);
    EXPECT_EQ(t.IsInvoking(), !(tickCancelled && onceCancelled));
    w.Step(40);
    EXPECT_EQ(t.Count("Tick") == 0, tickCancelled);
    EXPECT_EQ(t.Count("Once"), onceCancelled ? 0 : 2);
}

INSTANTIATE_TEST_SUITE_P(Cancels, CancelTable,
                         testing::Values(Cancel{"Tick", false}, Cancel{"Once", false}, Cancel{"Nothing", false},
                                         Cancel{"", true}),
                         [](const testing::TestParamInfo<Cancel>& info) {
                             return info.param.all ? std::string("All") : testsupport::ParamName(info.param.name);
                         });

TEST_F(InvokeTest, AHandlerCancellingADueOneShotOfTheSamePassWins) {
    Timed& t = Make();
    t.Invoke("CancelOther", 0.1f);
    t.Invoke("Other", 0.1f);  // due in the same pass, after the one that cancels it
    w.Step(10);
    EXPECT_EQ(t.Count("CancelOther"), 1);
    EXPECT_EQ(t.Count("Other"), 0);
}

TEST_F(InvokeTest, AHandlerCancellingADueRepeatOfTheSamePassWins) {
    Timed& t = Make();
    t.Invoke("CancelAll", 0.1f);
    t.InvokeRepeating("Other", 0.1f, 0.1f);
    w.Step(20);
    EXPECT_EQ(t.Count("CancelAll"), 1);
    EXPECT_EQ(t.Count("Other"), 0);
    // Also shows that the cancelled repeat did not put itself back for its next period.
    EXPECT_EQ(World::Get().timerCount(), 0u);
}

TEST_F(InvokeTest, AHandlerMayAddTimersDuringThePass) {
    Timed& t = Make();
    t.Invoke("AddMore", 0.05f);
    t.Invoke("Again", 0.05f);
    w.Step(30);
    // Added during the pass with no delay: the next frame, not this one.
    EXPECT_EQ(t.Frames("AddMore"), std::vector<int>{3});
    EXPECT_EQ(t.Frames("Other"), std::vector<int>{4});
    // Each Again arms the next one 0.1 s later, which is six frames: 3, 9, 15.
    EXPECT_EQ(t.Frames("Again"), (std::vector<int>{3, 9, 15}));
}

TEST_F(InvokeTest, InvocationsDieWithTheirOwner) {
    Timed& t = Make();
    t.InvokeRepeating("Tick", 0.1f, 0.1f);
    Timed& other = Make();
    other.InvokeRepeating("Tick", 0.1f, 0.1f);
    // Two owners use the same handler name, so the single timer left after this must be the other
    // behaviour's.
    Destroy(&t.gameObject());
    w.Step(2);
    EXPECT_EQ(World::Get().timerCount(), 1u);
    w.Step(20);
    EXPECT_GE(other.Count("Tick"), 2);

    Destroy(&other);  // the behaviour alone
    w.Step(2);
    EXPECT_EQ(World::Get().timerCount(), 0u);
}

TEST_F(InvokeTest, AMissingHandlerIsSilentlyDropped) {
    Timed& t = Make();
    testing::internal::CaptureStderr();
    // Due on the first frame; after that the timer must be gone, with nothing written to stderr.
    t.Invoke("NoSuchHandler", 0.0f);
    w.Step(3);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(t.IsInvoking());
}

TEST_F(InvokeTest, DelaysAreInScaledTime) {
    Timed& t = Make();
    t.Invoke("Once", 0.1f);
    // Set after the Invoke, yet it still counts: at half speed 0.1 s of scaled time takes 0.2 s,
    // or 12 frames.
    Time::SetTimeScale(0.5f);
    w.Step(20);
    EXPECT_EQ(t.Frames("Once"), std::vector<int>{12});
}

}  // namespace

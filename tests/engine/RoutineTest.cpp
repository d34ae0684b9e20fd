/*
 * Tests how coroutines of a Behaviour start, wait, nest, stop and fail. Host's routines write
 * "name@frame" entries to a log, the tests drive a HeadlessWorld frame by frame, and FrameOf turns
 * the log back into frame numbers to compare. World's routineCount shows whether a finished or
 * stopped routine has really been dropped. Frames last 1/60 s, and the expected numbers rest on
 * that.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/runtime/World.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/ParamName.h"

using namespace engine;

namespace {

// Counts frames in Update so a routine can say on which frame it woke.
struct Host : Behaviour {
    std::vector<std::string> log;
    // Registering by name is what lets StartCoroutine("Ticker") and InvokeRepeating("Ping") find
    // these methods.
    Host() {
        OnRoutine("Ticker", &Host::Ticker);
        OnMessage("Ping", &Host::Ping);
    }
    // Logged without a frame number, so pings are counted, not looked up with FrameOf.
    void Ping() { log.push_back("ping"); }
    void Mark(const std::string& what) { log.push_back(what + "@" + std::to_string(Time::frameCount())); }

    Routine Wait(float seconds) {
        Mark("begin");
        co_await WaitForSeconds{seconds};
        Mark("end");
    }
    Routine WaitReal(float seconds) {
        co_await WaitRealtime{seconds};
        Mark("real");
    }
    // Never ends by itself, so it leaves the world only when something stops it.
    Routine Ticker() {
        for (;;) {
            co_await NextFrame{};
            Mark("tick");
        }
    }
    // The name is taken by value because it is used again after the waits; a reference to the
    // caller's temporary could be dangling by then. With 0 frames the loop never suspends and both
    // marks fall in the same frame.
    Routine Child(std::string name, int frames) {
        Mark(name + ".begin");
        for (int i = 0; i < frames; ++i) co_await NextFrame{};
        Mark(name + ".end");
    }
    Routine Parent() {
        Mark("parent.begin");
        co_await Child("child", 3);
        Mark("parent.after");
        co_await Child("instant", 0);  // ends at once: the parent goes straight on
        Mark("parent.end");
    }
};

class RoutineTest : public testing::Test {
protected:
    Host& MakeHost() {
        auto& g = GameObject::Create("Host");
        Host& h = g.AddComponent<Host>();
        return h;
    }
    // Finds the first entry that starts with what + "@" and returns the number behind it: "end@9"
    // gives 9 for "end". The "@" keeps a name from matching a longer one. A result of -1 means it
    // was never logged.
    int FrameOf(const Host& h, const std::string& what) {
        for (auto& e : h.log)
            if (e.rfind(what + "@", 0) == 0) return std::stoi(e.substr(what.size() + 1));
        return -1;
    }
    testsupport::HeadlessWorld w;
};

TEST_F(RoutineTest, RunsToItsFirstWaitAtOnce) {
    Host& h = MakeHost();
    w.Step();
    h.StartCoroutine(h.Wait(1.0f));
    // "begin" is already in the log although no frame has run since the start.
    ASSERT_EQ(h.log.size(), 1u);  // before StartCoroutine returned
    EXPECT_EQ(h.log[0], "begin@1");
    EXPECT_EQ(World::Get().routineCount(), 1u);
}

struct ScaledWait {
    float seconds;
    // The wait rounded up to whole frames, and at least 1: 0.02 s is 1.2 frames, so 2, while zero
    // and negative waits still resume on the next frame.
    int framesLater;  // at 60 frames per second
};

class WaitForSecondsTable : public RoutineTest, public testing::WithParamInterface<ScaledWait> {};

TEST_P(WaitForSecondsTable, ResumesOnTheFirstFrameAtOrPastItsEnd) {
    Host& h = MakeHost();
    w.Step(3);
    h.StartCoroutine(h.Wait(GetParam().seconds));
    // The 5 spare frames let a late wake-up be logged, so a failure shows how late it was.
    w.Step(GetParam().framesLater + 5);
    EXPECT_EQ(FrameOf(h, "end") - FrameOf(h, "begin"), GetParam().framesLater) << GetParam().seconds;
}

// 0.1 s is exactly 6 frames of 1/60 s; float seconds and summed frame times must not push it to 7.
INSTANTIATE_TEST_SUITE_P(Seconds, WaitForSecondsTable,
                         testing::Values(ScaledWait{0.0f, 1}, ScaledWait{-1.0f, 1}, ScaledWait{0.001f, 1},
                                         ScaledWait{1.0f / 60.0f, 1}, ScaledWait{0.02f, 2}, ScaledWait{0.1f, 6},
                                         ScaledWait{0.5f, 30}, ScaledWait{0.7f, 42}, ScaledWait{1.0f, 60},
                                         ScaledWait{2.3f, 138}),
                         [](const testing::TestParamInfo<ScaledWait>& info) {
                             // gtest allows only letters, digits and underscores in these names,
                             // so a raw "-1.0" or "0.02" would not do.
                             return testsupport::ParamName(info.param.seconds) + "s";
                         });

TEST_F(RoutineTest, ScaledWaitsFreezeUnderThePauseScaleAndRealtimeWaitsDoNot) {
    Host& h = MakeHost();
    w.Step();
    h.StartCoroutine(h.Wait(0.5f));
    h.StartCoroutine(h.WaitReal(0.5f));
    // At this scale the 600 frames below add only 0.0001 s of scaled time.
    Time::SetTimeScale(0.00001f);
    w.Step(600);  // ten seconds of real time
    EXPECT_EQ(FrameOf(h, "end"), -1);
    // Started on frame 1, 0.5 s of real time is 30 frames, which gives 31.
    EXPECT_EQ(FrameOf(h, "real"), 31);
    Time::SetTimeScale(1.0f);
    w.Step(30);
    // The step count stands at 601 when the scale returns, and the scaled wait still needs its 30
    // frames: 601 + 30 = 631.
    EXPECT_EQ(FrameOf(h, "end"), 631);
}

TEST_F(RoutineTest, WaitRealtimeUsesTheClockNotTheScale) {
    Host& h = MakeHost();
    w.Step();
    Time::SetTimeScale(4.0f);
    h.StartCoroutine(h.WaitReal(0.25f));
    w.Step(20);
    // 0.25 s is 15 frames after frame 1. Had the wait followed the scale of 4, it would have ended
    // by frame 5.
    EXPECT_EQ(FrameOf(h, "real"), 16);
}

TEST_F(RoutineTest, AParentWaitsForItsChildRoutine) {
    Host& h = MakeHost();
    w.Step();
    h.StartCoroutine(h.Parent());
    // Starting the parent also runs the child up to its first wait, all within the one call.
    EXPECT_EQ(h.log, (std::vector<std::string>{"parent.begin@1", "child.begin@1"}));
    w.Step(10);
    ASSERT_NE(FrameOf(h, "parent.end"), -1);
    EXPECT_EQ(FrameOf(h, "child.end"), 4);
    // The child's 3 frames end on frame 4. The parent may go on in that same frame or the one
    // after; the test accepts both.
    EXPECT_GE(FrameOf(h, "parent.after"), FrameOf(h, "child.end"));
    EXPECT_LE(FrameOf(h, "parent.after"), FrameOf(h, "child.end") + 1);
    EXPECT_EQ(FrameOf(h, "instant.begin"), FrameOf(h, "parent.after"));
    EXPECT_EQ(FrameOf(h, "parent.end"), FrameOf(h, "parent.after"));
    EXPECT_EQ(World::Get().routineCount(), 0u);
}

TEST_F(RoutineTest, StoppingAParentStopsTheChildItWaitsFor) {
    Host& h = MakeHost();
    w.Step();
    // The child is awaited, not started by name, so stopping "parent" is the only handle on it.
    h.StartCoroutine(h.Parent(), "parent");
    h.StopCoroutine("parent");
    w.Step(10);
    EXPECT_EQ(FrameOf(h, "child.end"), -1);
    EXPECT_EQ(FrameOf(h, "parent.after"), -1);
    EXPECT_EQ(World::Get().routineCount(), 0u);
}

TEST_F(RoutineTest, StopCoroutineByNameStopsOnlyThatOne) {
    Host& h = MakeHost();
    w.Step();
    h.StartCoroutine(h.Wait(0.1f), "first");
    h.StartCoroutine(h.WaitReal(0.1f), "second");
    h.StartCoroutine("Ticker");
    h.StopCoroutine("first");
    // An unknown name must leave the running routines alone.
    h.StopCoroutine("NoSuchRoutine");
    w.Step(10);
    EXPECT_EQ(FrameOf(h, "end"), -1);
    EXPECT_NE(FrameOf(h, "real"), -1);
    EXPECT_NE(FrameOf(h, "tick"), -1);
    h.StopCoroutine("Ticker");
    h.log.clear();
    w.Step(3);
    EXPECT_TRUE(h.log.empty());
}

TEST_F(RoutineTest, SwitchingTheObjectOffStopsItsRoutinesForGood) {
    Host& h = MakeHost();
    w.Step();
    h.StartCoroutine("Ticker");
    w.Step(2);
    h.gameObject().SetActive(false);
    // Cleared after the switch-off, so any later entry would prove that the routine still runs or
    // came back.
    h.log.clear();
    w.Step(3);
    h.gameObject().SetActive(true);
    w.Step(3);
    EXPECT_TRUE(h.log.empty());
    EXPECT_EQ(World::Get().routineCount(), 0u);
}

TEST_F(RoutineTest, DisablingTheBehaviourKeepsItsRoutines) {
    Host& h = MakeHost();
    w.Step();
    h.StartCoroutine("Ticker");
    h.SetEnabled(false);
    w.Step(3);
    EXPECT_NE(FrameOf(h, "tick"), -1);
}

TEST_F(RoutineTest, AnInactiveObjectStartsNoRoutine) {
    Host& h = MakeHost();
    h.gameObject().SetActive(false);
    testing::internal::CaptureStderr();
    h.StartCoroutine("Ticker");
    // Calling h.Wait only creates the routine. Its body must not run until it is started, so a
    // refused start leaves no "begin" in the log.
    h.StartCoroutine(h.Wait(0.1f));
    h.StartCoroutine("NoSuchRoutine");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("is inactive"), std::string::npos) << err;
    EXPECT_NE(err.find("has no routine NoSuchRoutine"), std::string::npos) << err;
    EXPECT_TRUE(h.log.empty());
    EXPECT_EQ(World::Get().routineCount(), 0u);
}

TEST_F(RoutineTest, StopAllCoroutinesLeavesInvocations) {
    Host& h = MakeHost();
    w.Step();
    h.StartCoroutine("Ticker");
    // 0.05 s is 3 frames, so 10 steps leave room for about three pings; asking for 2 leaves some
    // slack.
    h.InvokeRepeating("Ping", 0.05f, 0.05f);
    h.StopAllCoroutines();
    EXPECT_TRUE(h.IsInvoking("Ping"));
    w.Step(10);
    EXPECT_EQ(FrameOf(h, "tick"), -1);
    EXPECT_GE(std::count(h.log.begin(), h.log.end(), "ping"), 2);
}

TEST_F(RoutineTest, DestroyingTheOwnerEndsItsRoutines) {
    Host& h = MakeHost();
    w.Step();
    h.StartCoroutine("Ticker");
    // Adds a routine that is waiting on a child, so the nested one has to go with the owner too.
    // The host is not read again after Destroy.
    h.StartCoroutine(h.Parent());
    Destroy(&h.gameObject());
    w.Step(3);
    EXPECT_EQ(World::Get().routineCount(), 0u);
}

TEST_F(RoutineTest, ARoutineThatThrowsIsLoggedAndEnds) {
    struct Bad : Behaviour {
        Routine Boom() {
            // Waiting first makes the throw happen inside w.Step, not in StartCoroutine. The world
            // must catch it there, or it would escape into the test.
            co_await NextFrame{};
            throw std::runtime_error("kaput");
        }
    };
    auto& b = GameObject::Create("Bad").AddComponent<Bad>();
    b.StartCoroutine(b.Boom());
    testing::internal::CaptureStderr();
    w.Step(2);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("kaput"), std::string::npos) << err;
    EXPECT_EQ(World::Get().routineCount(), 0u);
}

}  // namespace

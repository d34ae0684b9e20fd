/*
 * Drives a headless world frame by frame and checks what the engine's clocks read: scaled,
 * unscaled and real time, the number of physics steps and the smoothed delta. A recording
 * behaviour samples the clocks from inside the physics step and the frame, and the tests compare
 * its lists with the totals read afterwards. The fixture owns the world, whose clock can be moved
 * by hand on top of the normal frame step. The time settings are static, so a changed fixed step
 * has to be put back after each test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/object/Behaviour.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/ParamName.h"

using namespace engine;

namespace {

// Records what the clocks read inside the physics step and the frame.
struct Clocks : Behaviour {
    int fixedSteps = 0;
    std::vector<float> fixedDeltas;
    std::vector<float> fixedTimes;
    std::vector<float> smooth;
    std::vector<float> deltas;
    void FixedUpdate() override {
        ++fixedSteps;
        // Inside a physics step deltaTime reads the fixed step, not the frame's delta; the lists
        // keep both readings apart.
        fixedDeltas.push_back(Time::deltaTime());
        fixedTimes.push_back(Time::time());
        EXPECT_TRUE(Time::inFixedTimeStep());
    }
    void Update() override {
        EXPECT_FALSE(Time::inFixedTimeStep());
        smooth.push_back(Time::smoothDeltaTime());
        deltas.push_back(Time::deltaTime());
    }
};

class TimeTest : public testing::Test {
protected:
    void TearDown() override { Time::SetFixedDeltaTime(0.02f); }  // it outlives a run
    testsupport::HeadlessWorld w;
};

TEST_F(TimeTest, FiftyFixedStepsInASecondOfSixtiethFrames) {
    auto& c = GameObject::Create("Clocks").AddComponent<Clocks>();
    w.Step(60);
    EXPECT_NEAR(Time::time(), 1.0f, 1e-5f);
    EXPECT_EQ(Time::frameCount(), 60);
    // A frame of 1/60 s is shorter than the 0.02 s step, so some frames run no step: one second
    // gives 60 frames but 1 / 0.02 = 50 steps.
    EXPECT_EQ(c.fixedSteps, 50);
    for (float d : c.fixedDeltas) EXPECT_FLOAT_EQ(d, Time::fixedDeltaTime());
    // Each step reads its own time, never ahead of the frame's.
    for (size_t i = 0; i < c.fixedTimes.size(); ++i) EXPECT_NEAR(c.fixedTimes[i], 0.02f * (i + 1), 1e-5f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 60.0f);
}

TEST_F(TimeTest, AFixedStepEqualToTheFrameStepsOncePerFrame) {
    Time::SetFixedDeltaTime(1.0f / 60.0f);
    auto& c = GameObject::Create("Clocks").AddComponent<Clocks>();
    for (int f = 1; f <= 120; ++f) {
        w.Step();
        // Checked on every frame, because a frame without a step followed by one with two would
        // still give the right total at the end.
        ASSERT_EQ(c.fixedSteps, f) << "frame " << f;
    }
}

struct Jump {
    double extra;         // seconds the clock jumps on top of the frame step
    float expectedDelta;  // the frame's deltaTime
};

class ClockJumps : public TimeTest, public testing::WithParamInterface<Jump> {};

TEST_P(ClockJumps, DeltaTimeIsClampedToTheMaximum) {
    auto& c = GameObject::Create("Clocks").AddComponent<Clocks>();
    w.Step(1);
    float before = Time::time();
    int stepsBefore = c.fixedSteps;
    // The jump adds to the 1/60 s of the next Step: 0.1 gives a delta of about 0.1167, while 1.0
    // is cut to 1/3.
    w.clock().Advance(GetParam().extra);
    w.Step(1);
    EXPECT_NEAR(Time::deltaTime(), GetParam().expectedDelta, 1e-6f);
    EXPECT_NEAR(Time::unscaledDeltaTime(), GetParam().expectedDelta, 1e-6f);
    EXPECT_NEAR(Time::time() - before, GetParam().expectedDelta, 1e-5f);
    // 1/3 s holds 16 whole steps of 0.02 s, and time carried over from earlier frames can complete
    // one more.
    EXPECT_LE(c.fixedSteps - stepsBefore, 17);  // at most a third of a second of steps
    EXPECT_LE(Time::deltaTime(), Time::maximumDeltaTime());
}

INSTANTIATE_TEST_SUITE_P(Jumps, ClockJumps,
                         testing::Values(Jump{0.0, 1.0f / 60.0f}, Jump{0.1, 0.1f + 1.0f / 60.0f},
                                         Jump{1.0, 1.0f / 3.0f}, Jump{3600.0, 1.0f / 3.0f}),
                         [](const testing::TestParamInfo<Jump>& info) {
                             return "Plus" + testsupport::ParamName(info.param.extra) + "s";
                         });

TEST_F(TimeTest, ABackwardClockGivesAZeroStepNotANegativeOne) {
    w.Step(2);
    // With the 1/60 s of the next Step the clock still ends about 0.98 s behind the last frame.
    w.clock().Advance(-1.0);
    w.Step();
    EXPECT_GE(Time::deltaTime(), 0.0f);
    EXPECT_GT(Time::smoothDeltaTime(), 0.0f);
}

TEST_F(TimeTest, TheTimeScaleScalesGameTimeOnly) {
    w.Step(1);
    Time::SetTimeScale(0.00001f);
    float t0 = Time::time();
    // Ten real seconds at this scale are only 0.0001 s of game time; the real clocks count these
    // 600 frames plus the first one.
    w.Step(600);
    EXPECT_LT(Time::time() - t0, 0.001f);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 1.0f / 60.0f, 1e-6f);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 601.0f / 60.0f, 1e-4f);
    EXPECT_NEAR(Time::unscaledTime(), 601.0f / 60.0f, 1e-4f);
    Time::SetTimeScale(-2.0f);
    EXPECT_EQ(Time::timeScale(), 0.0f);
}

TEST_F(TimeTest, SmoothDeltaTimeIsNeverZero) {
    auto& c = GameObject::Create("Clocks").AddComponent<Clocks>();
    w.Step(10);
    Time::SetTimeScale(0.0f);
    // A long run of zero deltas would pull a plain running average down to 0, and scripts that
    // divide by the smoothed delta would then break.
    w.Step(2000);
    Time::SetTimeScale(0.00001f);
    w.Step(10);
    for (float s : c.smooth) EXPECT_GT(s, 0.0f);
    EXPECT_GT(Time::smoothDeltaTime(), 0.0f);
    Time::SetTimeScale(1.0f);
    w.Step(100);
    EXPECT_NEAR(Time::smoothDeltaTime(), 1.0f / 60.0f, 1e-4f);
}

TEST_F(TimeTest, RealtimeAdvancesWithinAFrame) {
    w.Step();
    float a = Time::realtimeSinceStartup();
    w.clock().Advance(0.5);
    EXPECT_NEAR(Time::realtimeSinceStartup() - a, 0.5f, 1e-5f);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 1.0f / 60.0f, 1e-6f);  // the frame's step is unchanged
}

TEST_F(TimeTest, AFreshStartBeginsAtZero) {
    w.Step(30);
    // Built while the first world is still alive and thirty frames in, so construction itself has
    // to restart the shared clock.
    testsupport::HeadlessWorld again;
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_EQ(Time::time(), 0.0f);
    again.Step();
    EXPECT_NEAR(Time::time(), 1.0f / 60.0f, 1e-6f);
}

}  // namespace

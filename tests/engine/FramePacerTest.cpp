/*
 * Runs the pacer against a made-up clock, so no test really sleeps. Drive adds the work time,
 * passes the moment of the present to the pacer and moves the clock on by the sleep it gets back.
 */
#include <gtest/gtest.h>

#include "engine/runtime/FramePacer.h"

using engine::FramePacer;

namespace {
// Runs frames that take `work` seconds to draw and present, sleeping as told; returns the
// frames per second and the share of the time slept.
struct Paced {
    double fps, sleptShare;
};
Paced Drive(FramePacer& pacer, double work, int frames) {
    double now = 100.0, slept = 0.0;
    for (int i = 0; i < frames; ++i) {
        now += work;
        const double s = pacer.SleepAfterPresent(now);
        EXPECT_GE(s, 0.0);
        now += s;
        slept += s;
    }
    return {frames / (now - 100.0), slept / (now - 100.0)};
}
}  // namespace

TEST(FramePacerTest, AFreeRunningWindowIsHeldToTheRefreshRate) {
    struct Case {
        const char* name;
        double hz, work, fps;  // expected frames per second
        bool sleeps;
    } cases[] = {
        {"present returns at once, 60 Hz", 60.0, 0.001, 60.0, true},
        {"present returns at once, 144 Hz", 144.0, 0.002, 144.0, true},
        {"unknown refresh counts as 60", 0.0, 0.001, 60.0, true},
        {"vsync holds the present", 60.0, 1.0 / 60.0, 60.0, false},
        {"slow frames are not paced further", 60.0, 0.05, 20.0, false},
    };
    // At 60 Hz a frame of 0.001 s sleeps about 0.0157 of 0.0167 s, a share of 0.94. A frame of
    // 0.05 s is already past the period, so it gets no sleep and runs at 1 / 0.05 = 20 per second.
    for (const Case& c : cases) {
        FramePacer pacer(c.hz);
        const Paced r = Drive(pacer, c.work, 600);
        EXPECT_NEAR(r.fps, c.fps, c.fps * 0.02) << c.name;
        EXPECT_EQ(r.sleptShare > 0.5, c.sleeps) << c.name;
    }
}

TEST(FramePacerTest, ASlowFrameIsNotMadeUpWithABurst) {
    FramePacer pacer(60.0);
    double now = 0.0;
    for (int i = 0; i < 10; ++i) {
        now += 0.001;
        now += pacer.SleepAfterPresent(now);
    }
    now += 0.5;  // one long stall
    EXPECT_EQ(pacer.SleepAfterPresent(now), 0.0);
    now += 0.001;
    // The wait counts from the stalled present. Deadlines kept from before the stall would let
    // about 30 frames through unpaced.
    EXPECT_NEAR(pacer.SleepAfterPresent(now), pacer.period() - 0.001, 1e-9) << "the next frame waits a whole period";
}

/*
 * Captures stderr around log calls and compares the text exactly. The minimum level is shared
 * static state, so the first test puts it back to 0.
 */
#include "engine/runtime/Debug.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

TEST(Debug, LevelFilterDropsLowerLines) {
    engine::Debug::minimumLevel = 3;
    testing::internal::CaptureStderr();
    engine::Debug::Log("quiet");
    engine::Debug::LogError("quiet too");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    engine::Debug::minimumLevel = 0;
    testing::internal::CaptureStderr();
    engine::Debug::LogWarning("loud");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "warning: loud\n");
}

TEST(Debug, AThrottledWarningWritesOncePerPeriodAndCountsWhatItHeldBack) {
    engine::ThrottledWarning warning(std::chrono::milliseconds(200));
    testing::internal::CaptureStderr();
    for (int i = 0; i < 100; ++i) warning.Log("spoofed");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "warning: spoofed\n");
    EXPECT_EQ(warning.held(), 99);
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    testing::internal::CaptureStderr();
    warning.Log("spoofed");
    warning.Log("spoofed");
    // The first call after the 200 ms period writes and reports the 99 held lines. The second
    // falls in the new period, so held() restarts at 1.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "warning: spoofed (and 99 more like it)\n");
    EXPECT_EQ(warning.held(), 1);
}

/*
 * Checks that a minimumLevel of 3 silences even errors, while 0 lets a warning reach stderr with
 * its prefix and a newline.
 */
#include "engine/runtime/Debug.h"

#include <gtest/gtest.h>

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

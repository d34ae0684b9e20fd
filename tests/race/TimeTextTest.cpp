/*
 * Checks how race times turn into text and how whole seconds split into minutes and a remainder.
 * Tables pair inputs with the expected result, and negative, infinite or not-a-number times must
 * end at zero or at one fixed upper limit.
 */
#include <gtest/gtest.h>

#include <limits>

#include "race/TimeText.h"

namespace {

struct TimeCase {
    float time;
    const char* text;
};

TEST(TimeTextTest, FormatsMinutesSecondsAndHundredths) {
    // Hundredths are cut off, not rounded: 59.999 gives 59:99 and 0.005 gives 00, so no time shows
    // before it is reached.
    const TimeCase cases[] = {
        {0.0f, "00:00:00"},     {0.005f, "00:00:00"},  {52.0f, "00:52:00"},
        {59.999f, "00:59:99"},  {60.0f, "01:00:00"},   {70.5f, "01:10:50"},
        {75.5f, "01:15:50"},    {119.75f, "01:59:75"}, {120.0f, "02:00:00"},
        {3599.5f, "59:59:50"},  {3600.0f, "60:00:00"}, {6000.25f, "100:00:25"},
        {754.5f, "12:34:50"},
    };
    for (const TimeCase& c : cases) EXPECT_EQ(TimeText::StyleTime(c.time), c.text) << c.time;
}

TEST(TimeTextTest, MinutesAreNotLimitedToTwoDigits) {
    // 1000 minutes and 1 second.
    EXPECT_EQ(TimeText::StyleTime(60001.0f), "1000:01:00");
}

TEST(TimeTextTest, BadTimesShowZeroOrTheLargestTime) {
    EXPECT_EQ(TimeText::StyleTime(-3.0f), "00:00:00");
    EXPECT_EQ(TimeText::StyleTime(-0.0f), "00:00:00");
    EXPECT_EQ(TimeText::StyleTime(std::numeric_limits<float>::quiet_NaN()), "00:00:00");
    EXPECT_EQ(TimeText::StyleTime(-std::numeric_limits<float>::infinity()), "00:00:00");
    const std::string largest = TimeText::StyleTime(TimeText::MAX_SECONDS);
    EXPECT_EQ(TimeText::StyleTime(std::numeric_limits<float>::infinity()), largest);
    EXPECT_EQ(TimeText::StyleTime(1e30f), largest);
    // 1666666 minutes and 40 seconds make 100,000,000 seconds; infinity and 1e30 give this same
    // text.
    EXPECT_EQ(largest, "1666666:40:00");
}

TEST(TimeTextTest, SecondToMinuteSplitsOnlyFromOneMinute) {
    struct SplitCase {
        int seconds, minutes, rest;
    };
    const SplitCase cases[] = {{0, 0, 0}, {59, 0, 59}, {60, 1, 0}, {61, 1, 1}, {119, 1, 59}, {120, 2, 0}, {3725, 62, 5}};
    for (const SplitCase& c : cases) {
        int s = c.seconds;
        // The argument is changed in place: 3725 returns 62 and leaves 5 in s.
        EXPECT_EQ(TimeText::SecondToMinute(s), c.minutes) << c.seconds;
        EXPECT_EQ(s, c.rest) << c.seconds;
    }
}

}  // namespace

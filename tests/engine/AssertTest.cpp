/*
 * Exercises the assertion macros in an active form, an inactive form and one that follows
 * TORVANE_ASSERTS. A counting helper shows whether a macro evaluated its condition, and death
 * tests match the message printed before the abort. The last test makes bad calls to the engine's
 * World and Physics, expecting an abort in a checked build and a stated outcome otherwise.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/physics/Physics.h"
#include "engine/runtime/Assert.h"
#include "engine/runtime/Routine.h"
#include "engine/runtime/World.h"
#include "tests/support/HeadlessWorld.h"

namespace {

// The side effect is the measurement: calls rises by one per evaluation, while result decides
// whether the check holds.
bool Counted(int& calls, bool result) {
    ++calls;
    return result;
}

engine::Routine Idle() { co_return; }

}  // namespace

TEST(AssertDeathTest, AFailedCheckLogsItsExpressionFileAndLineAndAborts) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const int wheels = 4;
    // The assertion has to stay on the very next line, since the expected message is built from
    // this number.
    const int line = __LINE__ + 1;
    EXPECT_DEATH(TORVANE_ASSERT_ACTIVE(wheels == 3),
                 "error: \\[assert\\] wheels == 3 failed at .*AssertTest\\.cpp:" + std::to_string(line));
}

TEST(Assert, AHeldCheckEvaluatesItsConditionOnceAndGoesOn) {
    int calls = 0;
    TORVANE_ASSERT_ACTIVE(Counted(calls, true));
    EXPECT_EQ(calls, 1);
}

TEST(Assert, TheReleaseFormEvaluatesNothing) {
    int calls = 0;
    TORVANE_ASSERT_INACTIVE(Counted(calls, false));
    EXPECT_EQ(calls, 0);
}

TEST(AssertDeathTest, ChecksRunInTheDebugSanitizerAndFuzzBuildsOnly) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    int calls = 0;
#if TORVANE_ASSERTS
    // The condition runs in the death test's child process, so calls stays 0 in this one and is
    // not compared here.
    EXPECT_DEATH(TORVANE_ASSERT(Counted(calls, false)), "\\[assert\\] Counted\\(calls, false\\) failed");
#else
    TORVANE_ASSERT(Counted(calls, false));
    EXPECT_EQ(calls, 0);
#endif
}

// The engine's own misuses: a checked build stops at the mistake; the release build ignores it.
TEST(AssertDeathTest, EngineMisuseStopsACheckedBuild) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* what;
        std::function<void()> misuse;
        const char* check;
        std::function<void()> releaseOutcome;
    };
    const Case cases[] = {
        {"a build ended that never began", [] { engine::World::Get().EndBuild(); }, "buildDepth_ > 0",
         [] { EXPECT_FALSE(engine::World::Get().building()); }},
        {"a child routine awaited outside any routine",
         [] { engine::World::Get().AdoptChild(Idle().release()); }, "currentRoutine_ != nullptr",
         [] { EXPECT_EQ(engine::World::Get().AdoptChild(Idle().release()), 0); }},
        {"a layer beyond the 32", [] { engine::Physics::IgnoreLayerCollision(8, 32); }, "a >= 0 && a <= 31",
         [] { EXPECT_FALSE(engine::Physics::GetIgnoreLayerCollision(8, 0)); }},  // the bit a shift by 32 wraps to
        {"a negative layer read", [] { engine::Physics::GetIgnoreLayerCollision(-1, 8); }, "a >= 0 && a <= 31",
         [] { EXPECT_FALSE(engine::Physics::GetIgnoreLayerCollision(-1, 8)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::HeadlessWorld world;
#if TORVANE_ASSERTS
        // The check text enters the pattern unescaped, so an expression with parentheses or a star
        // would need escaping in the table.
        EXPECT_DEATH(c.misuse(), std::string("\\[assert\\] ") + c.check);
#else
        c.misuse();
        c.releaseOutcome();
#endif
    }
}
